// The table of figures, made from the medians that a run reports.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// A benchmark's median time per iteration (or its single run's time when
// there were no repetitions), or the error that stopped it.
struct Result {
    double seconds = 0;
    bool median = false;
    std::string error;
};
using Results = std::map<std::string, Result>; // by the name it was registered under

// The library's console output, and each benchmark's result kept for the table.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    const Results& results() const { return results_; }

  private:
    Results results_;
};

// The figures' and comparisons' benchmarks that are not in the suite's
// list, each named on standard error; gives their number.
int unknown_benchmarks();

// Prints the table: each figure's median with its baseline's, the ratio,
// the target and whether it is met. Gives 0 when every figure meets its
// target, 1 when one misses it or has no measurement where it is judged,
// and 2 when a figure's benchmark or baseline did not run at all.
int print_report(const Results& results);

} // namespace bench
