// vellumark_bench: the suite, as Google Benchmark runs it, or with --report
// a run of every benchmark (nine repetitions in random order by default)
// followed by the table of figures: each benchmark's median with its
// baseline's median, the ratio, the target and whether it is met.
#include <cstring>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/report.h"

int run_google_benchmark(int argc, char** argv);

int main(int argc, char** argv) {
    bench::register_benchmarks();
    bool report = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") == 0) report = true;
    if (!report) return run_google_benchmark(argc, argv);

    // Repetitions in random order, so that a figure and its baseline see the
    // machine's other load alike; options given on the command line come
    // later and win.
    std::vector<std::string> options = {
        "--benchmark_repetitions=9",
        "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true",
        "--benchmark_min_time=0.1",
        "--benchmark_min_warmup_time=0.02",
    };
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") != 0) options.push_back(argv[i]);
    std::vector<char*> args;
    args.push_back(argv[0]);
    for (std::string& o : options) args.push_back(o.data());
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

    if (bench::unknown_benchmarks() != 0) return 2;
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return bench::print_report(reporter.results());
}
