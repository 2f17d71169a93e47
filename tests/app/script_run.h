// Runs of the vellumark binary under the headless harness: a script built
// line by line, a fresh folder with DATA linked in, and the dumps it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace app_test {

// The build tree as a string, for the machine's current directory.
inline std::string build_root() {
    return testing_support::build_root().string();
}

// A harness script. The pointer starts at (100, 100); the script keeps
// track of where the moves take it, clamped to the screen as the pointer is.
class Script {
  public:
    Script& line(const std::string& text);
    Script& passes(int n);
    Script& move(int dx, int dy);
    Script& move_to(int x, int y) { return move(x - x_, y - y_); }
    // Press and release the left button, two passes each.
    Script& click();
    Script& dump_vram(const std::string& path) { return line("dump-vram " + path); }
    const std::string& text() const { return text_; }
    int x() const { return x_; }
    int y() const { return y_; }

  private:
    std::string text_;
    int x_ = 100, y_ = 100;
};

// A run's folder stays when the test fails, for a look at its dumps.
struct ScriptRun {
    testing_support::ProgramRun program;
    int status = -1;
    std::string output; // standard output and error
    std::string path(const std::string& name) const { return (program.dir() / name).string(); }
};

// Runs `vellumark --headless --script` in a new folder named after `name`,
// with the build's DATA files.
ScriptRun run_script(const std::string& name, const Script& script);

std::vector<uint8_t> read_file(const std::string& path);

// A dump-vram file: the four planes of 65,536 bytes, plane 0 first.
struct VramDump {
    std::vector<uint8_t> bytes;
    bool complete() const { return bytes.size() == 4u * 65536u; }
    uint8_t byte(int plane, uint32_t offset) const { return bytes[plane * 65536u + offset]; }
    uint8_t pixel(int x, int y) const {
        return byte(x & 3, static_cast<uint32_t>(y * 160 + (x >> 2)) & 0xFFFF);
    }
};
VramDump read_vram(const std::string& path);

// An image set file: width and height (16-bit little-endian), the count
// byte, then the images one after another.
struct ImageFile {
    int width = 0, height = 0, count = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* image(int i) const { return bytes.data() + 5 + i * width * height; }
};
ImageFile read_image_file(const std::string& path);

} // namespace app_test
