// Google Benchmark's own main, compiled under the name run_google_benchmark:
// it takes the library's flags from the command line and runs the
// benchmarks they select, with the console output and the output file they
// name.
#include <benchmark/benchmark.h>

#define main run_google_benchmark
BENCHMARK_MAIN();
