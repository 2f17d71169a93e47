// vellumark_bench: the suite, as Google Benchmark runs it, or with --report
// a run of every benchmark (nine repetitions in random order by default) followed by the
// table of figures: each benchmark's median with its baseline's median, the
// ratio, the target and whether it is met.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmarks.h"

namespace {

struct Result {
    double seconds = 0; // per iteration
    bool median = false;
    std::string error;
};

// The console output as usual, and each benchmark's median kept for the table.
class CollectingReporter final : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, Result> results;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Result& r = results[run.run_name.function_name];
            if (run.error_occurred) {
                r.error = run.error_message;
                continue;
            }
            const double s =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    r.seconds = s;
                    r.median = true;
                }
            } else if (!r.median) {
                r.seconds = s; // no repetitions: the single run
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string time_text(double s) {
    char text[32];
    if (s < 1e-6)
        std::snprintf(text, sizeof text, "%.1f ns", s * 1e9);
    else if (s < 1e-3)
        std::snprintf(text, sizeof text, "%.2f us", s * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3f ms", s * 1e3);
    return text;
}

std::string cpu_model() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos) return line.substr(colon + 2);
        }
    return "unknown CPU";
}

const Result* find(const CollectingReporter& rep, const char* name) {
    if (!name) return nullptr;
    const auto it = rep.results.find(name);
    return it == rep.results.end() ? nullptr : &it->second;
}

// Prints the table; gives the number of figures that miss their target or
// have no measurement.
int print_table(const CollectingReporter& rep) {
    std::printf("\nVellumark benchmark figures (medians; %s, %u logical CPUs)\n\n",
                cpu_model().c_str(), std::thread::hardware_concurrency());
    std::printf("| figure | time | baseline | baseline time | ratio | target | result |\n");
    std::printf("|---|---:|---|---:|---:|---|---|\n");
    int misses = 0;
    std::vector<std::string> missed;
    for (size_t i = 0; i < bench::figure_count; ++i) {
        const bench::Figure& f = bench::figures[i];
        const Result* r = find(rep, f.benchmark);
        const Result* b = find(rep, f.baseline);
        std::string time = "-", base = "-", ratio = "-", target, result;
        bool measured = r && r->error.empty() && r->seconds > 0;
        if (measured) time = time_text(r->seconds);
        const bool base_measured = b && b->error.empty() && b->seconds > 0;
        if (base_measured) base = time_text(b->seconds);
        double q = 0;
        if (measured && base_measured) {
            q = r->seconds / b->seconds;
            char text[32];
            std::snprintf(text, sizeof text, "%.2fx", q);
            ratio = text;
        }
        bool met = false;
        if (f.target == bench::Target::ratio) {
            char text[32];
            std::snprintf(text, sizeof text, "at most %.1fx", f.limit);
            target = text;
            measured = measured && base_measured;
            met = measured && q <= f.limit;
        } else {
            target = "under " + time_text(f.limit);
            met = measured && r->seconds < f.limit;
        }
        if (!measured) {
            const std::string why = r && !r->error.empty()   ? r->error
                                    : b && !b->error.empty() ? b->error
                                                             : "not run";
            result = "NO FIGURE (" + why + ")";
        } else {
            result = met ? "met" : "MISSED";
        }
        if (!met) {
            ++misses;
            missed.push_back(f.title);
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", f.title, time.c_str(),
                    f.baseline_title ? f.baseline_title : "-", base.c_str(), ratio.c_str(),
                    target.c_str(), result.c_str());
    }
    std::printf("\nAlso, without a target:\n");
    for (size_t i = 0; i < bench::comparison_count; ++i) {
        const bench::Comparison& c = bench::comparisons[i];
        const Result* r = find(rep, c.benchmark);
        const Result* b = find(rep, c.against);
        if (r && b && r->seconds > 0 && b->seconds > 0)
            std::printf("- %s: %s against %s, %.2fx\n", c.title, time_text(r->seconds).c_str(),
                        time_text(b->seconds).c_str(), r->seconds / b->seconds);
        else
            std::printf("- %s: not measured\n", c.title);
    }
    if (misses == 0) {
        std::printf("\nEvery figure meets its target.\n");
    } else {
        std::printf("\n%d of %zu figures miss their target:\n", misses, bench::figure_count);
        for (const std::string& m : missed) std::printf("- %s\n", m.c_str());
    }
    return misses;
}

} // namespace

int main(int argc, char** argv) {
    // --report: repetitions and medians unless the command line says otherwise.
    bool report = false;
    std::vector<char*> args;
    args.push_back(argv[0]);
    // Repetitions in random order, so that a figure and its baseline see the
    // machine's other load alike.
    static char reps[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char min_time[] = "--benchmark_min_time=0.1";
    static char warmup[] = "--benchmark_min_warmup_time=0.02";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") == 0) report = true;
    if (report) {
        args.push_back(reps);
        args.push_back(interleave);
        args.push_back(aggregates);
        args.push_back(min_time);
        args.push_back(warmup);
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") != 0) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    bench::register_benchmarks();
    if (!report) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return print_table(reporter) == 0 ? 0 : 1;
}
