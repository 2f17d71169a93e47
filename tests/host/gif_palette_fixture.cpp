// A GIF of a screen whose DAC changes while the picture in video memory
// stays: first one entry, then all of them. Writes palette.gif and the
// screen as the harness captures it at each step (step-0.png .. step-2.png)
// into the folder named, for gif_test.py to compare.
//   gif_palette_fixture FOLDER
#include <cstdio>
#include <string>

#include "host/shared/gif.h"
#include "host/shared/host.h"
#include "platform/model/machine.h"

namespace {

struct QuietHost : platform::Host {
    [[noreturn]] void exit(platform::Machine&, int status) override { std::_Exit(status); }
    void write_stdout(const char*, size_t) override {}
};

// Entry `index` through the DAC's ports, as a program sets it.
void set_dac(platform::Machine& m, int index, int r, int g, int b) {
    platform::vga_port_write(m.vga, 0x3C8, static_cast<uint8_t>(index));
    platform::vga_port_write(m.vga, 0x3C9, static_cast<uint8_t>(r));
    platform::vga_port_write(m.vga, 0x3C9, static_cast<uint8_t>(g));
    platform::vga_port_write(m.vga, 0x3C9, static_cast<uint8_t>(b));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif_palette_fixture FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    QuietHost host;
    static platform::Machine m(&host);
    platform::Regs r;
    r.ax = 0x4F02;
    r.bx = 0x0100;
    platform::video_bios(m, r);
    // Bands of 16 colours across, 16 rows each; index 1 only in a block in
    // the middle.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool block = x >= 300 && x < 340 && y >= 180 && y < 220;
            m.vga.vram[static_cast<size_t>(y) * 640 + x] =
                block ? 1 : static_cast<uint8_t>(16 + (y / 16) * 16 % 240 + x / 40);
        }
    for (int i = 0; i < 256; ++i) set_dac(m, i, i % 64, i / 4, (i * 7) % 64);
    host::GifRecorder gif;
    if (!gif.open(folder + "/palette.gif")) return 1;
    host::Frame frame;
    const long long times[] = {0, 400, 800};
    for (int step = 0; step < 3; ++step) {
        if (step == 1) set_dac(m, 1, 63, 0, 0);
        if (step == 2)
            for (int i = 0; i < 256; ++i) set_dac(m, i, i / 4, 63 - i % 64, (i * 5) % 64);
        host::render(m, host::TextLook{}, &frame);
        if (!host::write_png(folder + "/step-" + std::to_string(step) + ".png", frame)) return 1;
        if (!gif.add(frame, times[step])) return 1;
    }
    return gif.close(1200) ? 0 : 1;
}
