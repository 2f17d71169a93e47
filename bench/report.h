// The table of figures, made from the JSON file of a run.
#pragma once

#include <string>

namespace bench {

// Reads the run's results from `json_path` and prints the table: each
// figure's median with its baseline's, the ratio, the target and whether it
// is met. Gives the number of figures that miss their target or have no
// measurement, or -1 when the file cannot be read.
int print_report(const std::string& json_path);

} // namespace bench
