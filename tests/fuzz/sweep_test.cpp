// The truncation and corruption sweep: prefixes of each of the five data
// files, and single-byte changes of each header byte, through the program's
// start-up in-process. Each run must reach the editor with nothing printed,
// or print one message and end with status 1 or 2, exactly as the loaders'
// rules give for that file; under ASan and UBSan none may touch memory it
// should not, and none may hang.
//
// By default the prefixes are sampled: every length through the header and a
// little beyond, then 64 lengths spread over the rest, and the last two.
// VELLUMARK_SWEEP=full takes every length.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/startup_run.h"

namespace {

using robustness::Bytes;
using robustness::DataFile;

constexpr unsigned kCaseSeconds = 20; // far beyond any start-up, even under ASan
constexpr int kReportedFaults = 10;

// The bytes that the loaders read before the images or glyphs.
size_t header_bytes(DataFile file) {
    switch (file) {
    case DataFile::font:
        return 261;
    case DataFile::anger:
        return 4;
    default:
        return 5;
    }
}

bool full_sweep() {
    const char* mode = std::getenv("VELLUMARK_SWEEP");
    return mode && std::strcmp(mode, "full") == 0;
}

std::vector<size_t> prefix_lengths(size_t size, size_t header, bool full) {
    std::set<size_t> lengths;
    if (full) {
        for (size_t n = 0; n <= size; ++n) lengths.insert(n);
    } else {
        for (size_t n = 0; n <= std::min(size, header + 16); ++n) lengths.insert(n);
        constexpr size_t kSpread = 64;
        for (size_t k = 1; k <= kSpread; ++k) lengths.insert(size * k / kSpread);
        lengths.insert(size > 0 ? size - 1 : 0);
    }
    return {lengths.begin(), lengths.end()};
}

// A run that hangs ends the test binary with the case it was on.
char running_case[160];
extern "C" void on_alarm(int) {
    const char prefix[] = "sweep: no end after the time limit: ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, running_case, std::strlen(running_case));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(70);
}

// Without ASan (which reports faults itself) a crash names its case too.
extern "C" void on_fatal_signal(int signal) {
    const char prefix[] = "sweep: crashed on ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, running_case, std::strlen(running_case));
    (void)!write(STDERR_FILENO, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void name_the_case_on_crashes() {
#if !defined(__SANITIZE_ADDRESS__)
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, on_fatal_signal);
#endif
}

std::string describe(const robustness::StartupOutcome& o) {
    return o.reached_editor ? "the editor" : "status " + std::to_string(o.status);
}

class SweepTest : public ::testing::TestWithParam<DataFile> {
  protected:
    static void SetUpTestSuite() {
        bench = new robustness::StartupBench();
        std::signal(SIGALRM, on_alarm);
        name_the_case_on_crashes();
    }
    static void TearDownTestSuite() {
        delete bench;
        bench = nullptr;
    }

    DataFile file() const { return GetParam(); }
    const Bytes& good() const { return bench->good(file()); }

    // Runs one variant of the file; false (with a failure reported while
    // there are not too many) when it breaks the contract or ends otherwise
    // than the rules say.
    bool check(const Bytes& bytes, const std::string& what) {
        std::snprintf(running_case, sizeof running_case, "%s, %s",
                      robustness::data_file_name(file()), what.c_str());
        alarm(kCaseSeconds);
        const robustness::StartupOutcome got = bench->run(file(), bytes);
        alarm(0);
        ++runs;
        std::string fault = robustness::contract_fault(got, file());
        if (fault.empty()) {
            Bytes files[robustness::kDataFiles];
            for (int i = 0; i < robustness::kDataFiles; ++i)
                files[i] = bench->good(static_cast<DataFile>(i));
            files[static_cast<int>(file())] = bytes;
            const robustness::StartupOutcome want = robustness::expected_outcome(files);
            if (got.reached_editor != want.reached_editor ||
                (!got.reached_editor && got.status != want.status))
                fault = "ended with " + describe(got) + ", the rules give " + describe(want);
        }
        if (fault.empty()) return true;
        if (++faults <= kReportedFaults) ADD_FAILURE() << running_case << ": " << fault;
        return false;
    }

    static robustness::StartupBench* bench;
    int runs = 0;
    int faults = 0;
};

robustness::StartupBench* SweepTest::bench = nullptr;

TEST_P(SweepTest, EveryPrefixStartsOrEndsWithOneMessage) {
    const Bytes& whole = good();
    const std::vector<size_t> lengths =
        prefix_lengths(whole.size(), header_bytes(file()), full_sweep());
    // The good file itself must reach the editor, or the sweep says nothing.
    ASSERT_TRUE(check(whole, "the whole file"));
    for (size_t n : lengths)
        check(Bytes(whole.begin(), whole.begin() + n), "the first " + std::to_string(n) + " bytes");
    EXPECT_EQ(faults, 0) << "of " << runs << " runs";
    RecordProperty("runs", runs);
}

TEST_P(SweepTest, EveryHeaderByteChangedStartsOrEndsWithOneMessage) {
    const Bytes& whole = good();
    const size_t header = std::min(header_bytes(file()), whole.size());
    for (size_t at = 0; at < header; ++at) {
        const uint8_t was = whole[at];
        // Both neighbours of the value, so that every limit the file sits
        // on is crossed.
        const std::set<uint8_t> values = {0x00,
                                          0x01,
                                          0x7F,
                                          0x80,
                                          0xFF,
                                          static_cast<uint8_t>(was + 1),
                                          static_cast<uint8_t>(was - 1)};
        for (uint8_t v : values) {
            if (v == was) continue;
            Bytes changed = whole;
            changed[at] = v;
            char what[64];
            std::snprintf(what, sizeof what, "byte %zu from 0x%02X to 0x%02X", at, was, v);
            check(changed, what);
        }
    }
    EXPECT_EQ(faults, 0) << "of " << runs << " runs";
    RecordProperty("runs", runs);
}

std::string file_name(const ::testing::TestParamInfo<DataFile>& info) {
    std::string name = robustness::data_file_name(info.param);
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, SweepTest,
                         ::testing::Values(DataFile::font, DataFile::anger, DataFile::mouse,
                                           DataFile::button3s, DataFile::button3m),
                         file_name);

} // namespace
