// The suite's benchmarks and the figures the report makes of them.
#pragma once

#include <cstddef>

namespace benchmark {
class State;
}

namespace bench {

// A benchmark: the name it is registered and reported under, what it times
// as the table shows it, and who times its iterations.
enum class Timing {
    automatic, // the library
    manual,    // the benchmark itself (SetIterationTime)
    manual_ms, // the same, shown in milliseconds
};
struct Benchmark {
    const char* name;
    const char* title;
    void (*run)(benchmark::State&);
    Timing timing = Timing::automatic;
};

// A figure is either the ratio of a benchmark to its baseline, held to at
// most `limit`, or a benchmark's own time per iteration, held under `limit`
// seconds (its baseline, if any, is shown beside it).
enum class Target { ratio, seconds };

// A figure of a forced conversion (`path`, as VELLUMARK_PRESENT names it)
// is judged only on a CPU whose own path that is; elsewhere it is shown
// without a verdict, since that CPU never takes it.
struct Figure {
    const Benchmark* benchmark;
    const Benchmark* baseline = nullptr;
    Target target = Target::ratio;
    double limit = 0;
    const char* path = nullptr; // null: judged on every CPU
};

// The conversion the present takes on this CPU (or as VELLUMARK_PRESENT
// forces it): "plain", "avx2" or "vbmi".
const char* path_taken();

// A benchmark beside another, shown without a target.
struct Comparison {
    const Benchmark* benchmark;
    const Benchmark* against;
};

// Every benchmark, in the order they run.
extern const Benchmark* const benchmarks[];
extern const size_t benchmark_count;

extern const Figure figures[];
extern const size_t figure_count;
extern const Comparison comparisons[];
extern const size_t comparison_count;

// Registers every benchmark with Google Benchmark, baselines first.
void register_benchmarks();

} // namespace bench
