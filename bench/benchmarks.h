// The suite's benchmarks and the figures the report makes of them.
#pragma once

#include <cstddef>

namespace bench {

// A figure is either the ratio of a benchmark to its baseline, held to at
// most `limit`, or a benchmark's own time per iteration, held under `limit`
// seconds (its baseline, if any, is shown beside it).
enum class Target { ratio, seconds };

// A figure of a forced conversion (`path`, as VELLUMARK_PRESENT names it)
// is judged only on a CPU whose own path that is; elsewhere it is shown
// without a verdict, since that CPU never takes it.
struct Figure {
    const char* benchmark;
    const char* title;
    const char* baseline; // a benchmark name, or null
    const char* baseline_title;
    Target target;
    double limit;
    const char* path = nullptr; // null: judged on every CPU
};

// The conversion the present takes on this CPU (or as VELLUMARK_PRESENT
// forces it): "plain", "avx2" or "vbmi".
const char* path_taken();

struct Comparison {
    const char* title;
    const char* benchmark;
    const char* against;
};

extern const Figure figures[];
extern const size_t figure_count;
extern const Comparison comparisons[];
extern const size_t comparison_count;

// Registers every benchmark with Google Benchmark, baselines first.
void register_benchmarks();

} // namespace bench
