// The editor screen after the first pass, as a digest of the run's VRAM and
// DAC dumps. To take a new one when the data files or the screen change on
// purpose, see tests/app/README.md.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/script_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kDigestFile = VELLUMARK_SOURCE_DIR "/tests/app/golden/editor_screen.digest";

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// The stored digests: "vram <hex>" and "dac <hex>" lines; '#' starts a comment.
bool read_digests(std::string* vram, std::string* dac) {
    std::ifstream in(kDigestFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        if (name == "vram") *vram = value;
        if (name == "dac") *dac = value;
    }
    return !vram->empty() && !dac->empty();
}

// Where the reference dumps of the last update and the actual dumps of a
// mismatch go: the build tree, never the sources.
fs::path golden_dir() {
    return fs::path(app_test::build_root()) / "tests" / "golden";
}

// The first byte in which two dumps differ, as a pixel or a DAC entry.
void report_first_difference(const std::vector<uint8_t>& want, const std::vector<uint8_t>& got,
                             bool vram) {
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
        if (want[i] == got[i]) continue;
        if (vram) {
            const int plane = static_cast<int>(i >> 16), offset = static_cast<int>(i & 0xFFFF);
            ADD_FAILURE() << "first differing pixel: (" << (offset % 160) * 4 + plane << ", "
                          << offset / 160 << "), plane " << plane << " offset " << offset << ": "
                          << int(got[i]) << ", reference " << int(want[i]);
        } else {
            ADD_FAILURE() << "first differing DAC entry: " << i / 3 << " component " << i % 3
                          << ": " << int(got[i]) << ", reference " << int(want[i]);
        }
        return;
    }
}

TEST(Golden, EditorScreenAfterTheFirstPass) {
    app_test::Script script;
    script.line("key enter").passes(1).line("dump-vram editor.vram").line("dump-dac editor.dac");
    script.line("key esc");
    const app_test::ScriptRun run = app_test::run_script("golden", script);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<uint8_t> vram = app_test::read_file(run.path("editor.vram"));
    const std::vector<uint8_t> dac = app_test::read_file(run.path("editor.dac"));
    ASSERT_EQ(vram.size(), 4u * 65536u);
    ASSERT_EQ(dac.size(), 768u);
    const std::string vram_digest = hex(app_test::fnv1a64(vram));
    const std::string dac_digest = hex(app_test::fnv1a64(dac));
    fs::create_directories(golden_dir());

    const char* update = std::getenv("VELLUMARK_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream out(kDigestFile);
        out << "# FNV-1a 64 of the dumps of: key enter, passes 1, dump-vram, dump-dac.\n"
            << "# Regenerate with VELLUMARK_UPDATE_GOLDEN=1 (tests/app/README.md).\n"
            << "vram " << vram_digest << "\n"
            << "dac " << dac_digest << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << kDigestFile;
        app_test::write_file((golden_dir() / "editor_screen.vram").string(), vram);
        app_test::write_file((golden_dir() / "editor_screen.dac").string(), dac);
        std::printf("wrote %s\n", kDigestFile.c_str());
        app_test::discard(run, false);
        return;
    }

    std::string want_vram, want_dac;
    ASSERT_TRUE(read_digests(&want_vram, &want_dac)) << "no digests in " << kDigestFile;
    if (vram_digest == want_vram && dac_digest == want_dac) {
        app_test::discard(run, false);
        return;
    }
    const fs::path actual_vram = golden_dir() / "editor_screen.actual.vram";
    const fs::path actual_dac = golden_dir() / "editor_screen.actual.dac";
    app_test::write_file(actual_vram.string(), vram);
    app_test::write_file(actual_dac.string(), dac);
    EXPECT_EQ(vram_digest, want_vram) << "VRAM dump saved as " << actual_vram.string();
    EXPECT_EQ(dac_digest, want_dac) << "DAC dump saved as " << actual_dac.string();
    // A reference dump kept by the last update on this machine names the
    // first pixel that differs.
    const std::vector<uint8_t> ref_vram =
        app_test::read_file((golden_dir() / "editor_screen.vram").string());
    const std::vector<uint8_t> ref_dac =
        app_test::read_file((golden_dir() / "editor_screen.dac").string());
    if (!ref_vram.empty() && hex(app_test::fnv1a64(ref_vram)) == want_vram)
        report_first_difference(ref_vram, vram, true);
    if (!ref_dac.empty() && hex(app_test::fnv1a64(ref_dac)) == want_dac)
        report_first_difference(ref_dac, dac, false);
    app_test::discard(run, true);
}

} // namespace
