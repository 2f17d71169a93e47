// One data file from the fuzzer's input, the other four the project's own,
// through the program's start-up: the run must keep the contract (the
// editor, or one message and status 1 or 2) and end as the loaders' rules
// say it ends. VELLUMARK_FUZZ_FILE picks the file (a robustness::DataFile).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/startup_run.h"

#ifndef VELLUMARK_FUZZ_FILE
#error "VELLUMARK_FUZZ_FILE names the data file that the input replaces"
#endif

namespace {

using robustness::Bytes;
using robustness::DataFile;

std::string describe(const robustness::StartupOutcome& o) {
    return o.reached_editor ? "the editor" : "status " + std::to_string(o.status);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static robustness::StartupBench bench;
    constexpr auto file = static_cast<DataFile>(VELLUMARK_FUZZ_FILE);

    const robustness::StartupOutcome got = bench.run(file, data, size);
    std::string fault = robustness::contract_fault(got, file);
    if (fault.empty()) {
        Bytes files[robustness::kDataFiles];
        for (int i = 0; i < robustness::kDataFiles; ++i)
            files[i] = bench.good(static_cast<DataFile>(i));
        files[static_cast<int>(file)].assign(data, data + size);
        const robustness::StartupOutcome want = robustness::expected_outcome(files);
        if (got.reached_editor != want.reached_editor ||
            (!got.reached_editor && got.status != want.status))
            fault = "ended with " + describe(got) + ", the loaders' rules give " + describe(want);
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "%s of %zu bytes: %s\n", robustness::data_file_name(file), size,
                     fault.c_str());
        std::abort();
    }
    return 0;
}
