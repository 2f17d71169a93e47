#include "tests/app/script_run.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace app_test {

namespace fs = std::filesystem;

std::string build_root() {
    const char* root = std::getenv("VELLUMARK_BUILD");
    return root ? root : VELLUMARK_BUILD_DIR;
}

Script& Script::line(const std::string& text) {
    text_ += text + "\n";
    return *this;
}

Script& Script::passes(int n) {
    return line("passes " + std::to_string(n));
}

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
    ScriptRun run;
    std::string pattern = (fs::temp_directory_path() / ("vellumark-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return run;
    run.dir = pattern;
    fs::create_directory_symlink(fs::path(build_root()) / "DATA", fs::path(run.dir) / "DATA");
    std::ofstream(run.path("run.script")) << script.text();
    const std::string command = "cd '" + run.dir + "' && '" + build_root() +
                                "/vellumark' --headless --script run.script >output.txt 2>&1";
    const int result = std::system(command.c_str());
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    const std::vector<uint8_t> output = read_file(run.path("output.txt"));
    run.output.assign(output.begin(), output.end());
    return run;
}

void discard(const ScriptRun& run, bool failed) {
    if (run.dir.empty()) return;
    if (failed) {
        std::fprintf(stderr, "the run's files are kept in %s\n", run.dir.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(run.dir, ignored);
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
    if (f.bytes.size() < 5u + static_cast<size_t>(f.count) * f.width * f.height) f.count = 0;
    return f;
}

} // namespace app_test
