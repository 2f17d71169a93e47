// The medians a run reports, and the table of figures made of them.
#include "bench/report.h"

#include <cstdio>
#include <fstream>
#include <thread>

#include "bench/benchmarks.h"

namespace bench {

namespace {

// The name a benchmark was registered under: the run's, less the suffix
// the library adds for its kind of timing.
std::string registered_name(const benchmark::BenchmarkReporter::Run& run) {
    std::string name = run.run_name.str();
    for (const char* suffix : {"/manual_time", "/real_time"}) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
            name.resize(name.size() - s.size());
    }
    return name;
}

// ---- the table --------------------------------------------------------------------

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

// The first value of /proc/cpuinfo's field `key`, or "?".
std::string cpu_field(const char* key) {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    const std::string k = key;
    while (std::getline(info, line))
        if (line.rfind(k, 0) == 0 && line.find_first_not_of(" \t", k.size()) == line.find(':')) {
            const size_t colon = line.find(':');
            return colon + 2 <= line.size() ? line.substr(colon + 2) : "?";
        }
    return "?";
}

std::string cpu_model() {
    return cpu_field("model name") + " (family " + cpu_field("cpu family") + ", model " +
           cpu_field("model") + ")";
}

const Result* find(const Results& results, const Benchmark* b) {
    if (!b) return nullptr;
    const auto it = results.find(b->name);
    return it == results.end() ? nullptr : &it->second;
}

bool in_suite(const Benchmark* b) {
    for (size_t i = 0; i < benchmark_count; ++i)
        if (benchmarks[i] == b) return true;
    return false;
}

// Whether a benchmark of the table ran at all (with a time or an error).
bool ran(const Results& results, const Benchmark* b) {
    return !b || find(results, b) != nullptr;
}

bool measured(const Result* r) {
    return r && r->error.empty() && r->seconds > 0;
}

} // namespace

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        Result& r = results_[registered_name(run)];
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
            r.seconds = s;
        }
    }
}

int unknown_benchmarks() {
    int unknown = 0;
    const auto check = [&unknown](const Benchmark* b, const char* role) {
        if (!b || in_suite(b)) return;
        std::fprintf(stderr, "vellumark_bench: %s %s is not in the suite's list\n", role, b->name);
        ++unknown;
    };
    for (size_t i = 0; i < figure_count; ++i) {
        check(figures[i].benchmark, "the figure's benchmark");
        check(figures[i].baseline, "the figure's baseline");
    }
    for (size_t i = 0; i < comparison_count; ++i) {
        check(comparisons[i].benchmark, "the comparison's benchmark");
        check(comparisons[i].against, "the comparison's baseline");
    }
    return unknown;
}

int print_report(const Results& results) {
    const std::string path = path_taken();
    std::printf("\nVellumark benchmark figures (medians; %s, %u logical CPUs; the present's "
                "conversion on this CPU: %s)\n\n",
                cpu_model().c_str(), std::thread::hardware_concurrency(), path.c_str());
    std::printf("| figure | time | baseline | baseline time | ratio | target | result |\n");
    std::printf("|---|---:|---|---:|---:|---|---|\n");
    std::vector<std::string> missed, not_run;
    for (size_t i = 0; i < figure_count; ++i) {
        const Figure& f = figures[i];
        const Result* r = find(results, f.benchmark);
        const Result* b = find(results, f.baseline);
        const bool has_time = measured(r), has_base = measured(b);
        std::string time = has_time ? time_text(r->seconds) : "-";
        std::string base = has_base ? time_text(b->seconds) : "-";
        std::string ratio = "-", target, result;
        double q = 0;
        if (has_time && has_base) {
            q = r->seconds / b->seconds;
            char text[32];
            std::snprintf(text, sizeof text, q < 0.1 ? "%.4fx" : "%.2fx", q);
            ratio = text;
        }
        bool complete = has_time, met = false;
        if (f.target == Target::ratio) {
            char text[32];
            std::snprintf(text, sizeof text, f.limit < 0.1 ? "at most %.2fx" : "at most %.3gx",
                          f.limit);
            target = text;
            complete = has_time && has_base;
            met = complete && q <= f.limit;
        } else {
            target = "under " + time_text(f.limit);
            met = complete && r->seconds < f.limit;
        }
        const bool judged = !f.path || path == f.path;
        if (!complete) {
            const std::string why = r && !r->error.empty()   ? r->error
                                    : b && !b->error.empty() ? b->error
                                                             : "not run";
            result = "NO FIGURE (" + why + ")";
        } else if (!judged) {
            result = std::string("no verdict: this CPU takes ") + path;
        } else {
            result = met ? "met" : "MISSED";
        }
        // A path the CPU lacks has no figure; one it does not take needs none.
        // A benchmark that did not run at all is a fault of the run.
        if (!ran(results, f.benchmark) || !ran(results, f.baseline))
            not_run.push_back(f.benchmark->title);
        else if (!met && judged)
            missed.push_back(f.benchmark->title);
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", f.benchmark->title, time.c_str(),
                    f.baseline ? f.baseline->title : "-", base.c_str(), ratio.c_str(),
                    target.c_str(), result.c_str());
    }
    std::printf("\nAlso, without a target:\n");
    for (size_t i = 0; i < comparison_count; ++i) {
        const Comparison& c = comparisons[i];
        const Result* r = find(results, c.benchmark);
        const Result* b = find(results, c.against);
        const std::string title = std::string(c.benchmark->title) + " against " + c.against->title;
        if (measured(r) && measured(b))
            std::printf("- %s: %s against %s, %.2fx\n", title.c_str(),
                        time_text(r->seconds).c_str(), time_text(b->seconds).c_str(),
                        r->seconds / b->seconds);
        else
            std::printf("- %s: not measured\n", title.c_str());
    }
    if (!not_run.empty()) {
        std::printf("\n%zu of %zu figures have a benchmark that did not run:\n", not_run.size(),
                    figure_count);
        for (const std::string& m : not_run) std::printf("- %s\n", m.c_str());
        return 2;
    }
    if (missed.empty()) {
        std::printf("\nEvery figure meets its target.\n");
        return 0;
    }
    std::printf("\n%zu of %zu figures miss their target:\n", missed.size(), figure_count);
    for (const std::string& m : missed) std::printf("- %s\n", m.c_str());
    return 1;
}

} // namespace bench
