/*
 * Builds a harness script as text, runs the program on it and reads back the files it dumps. The
 * Script methods chain and all add their text through line(), while move() also tracks the
 * pointer, on which later absolute moves depend. The readers report no errors themselves: a
 * missing file comes back as empty bytes, which the caller has to check for.
 */
#include "tests/app/script_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace app_test {

namespace fs = std::filesystem;

Script& Script::line(const std::string& text) {
    text_ += text + "\n";
    return *this;
}

Script& Script::passes(int n) {
    return line("passes " + std::to_string(n));
}

// The command keeps the full distance while the tracked place is clamped: from (100, 100),
// move(-1000, 0) writes -1000 and leaves x_ at 0.
Script& Script::move(int dx, int dy) {
    auto clamp = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    x_ = clamp(x_ + dx, 639);
    y_ = clamp(y_ + dy, 399);
    return line("move " + std::to_string(dx) + " " + std::to_string(dy));
}

Script& Script::click() {
    return line("press left").passes(2).line("release left").passes(2);
}

ScriptRun run_script(const std::string& name, const Script& script) {
    ScriptRun run{testing_support::ProgramRun("vellumark-" + name), -1, {}};
    const testing_support::RunResult r =
        run.program.run(script.text(), {}, testing_support::Data::all);
    run.status = r.status;
    run.output = r.stdout_bytes + r.stderr_text;
    return run;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

VramDump read_vram(const std::string& path) {
    return VramDump{read_file(path)};
}

ImageFile read_image_file(const std::string& path) {
    ImageFile f;
    f.bytes = read_file(path);
    if (f.bytes.size() < 5) return f;
    f.width = f.bytes[0] | f.bytes[1] << 8;
    f.height = f.bytes[2] | f.bytes[3] << 8;
    f.count = f.bytes[4];
    // A file shorter than its header promises gets count 0, so test count before calling image().
    if (f.bytes.size() < 5u + static_cast<size_t>(f.count) * f.width * f.height) f.count = 0;
    return f;
}

} // namespace app_test
