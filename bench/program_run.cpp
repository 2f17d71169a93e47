#include "bench/program_run.h"

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "font/font.h"
#include "tests/support/build_root.h"
#include "ui/ui.h"

namespace bench {

namespace {

constexpr uint16_t kEnterKey = 0x1C0D;
bool run_live = false;

} // namespace

void EnterHost::input(platform::Machine& m, platform::InputCall call) {
    if (call != platform::InputCall::key_wait || !m.keyboard.empty()) return;
    if (entered) {
        std::fputs("vellumark_bench: the program waits for a second key\n", stderr);
        std::abort();
    }
    entered = true;
    m.keyboard.store(kEnterKey);
    enter_given = Clock::now();
}

void EnterHost::exit(platform::Machine&, int status) {
    std::fprintf(stderr,
                 "vellumark_bench: the program ended with status %d during start-up "
                 "(are the data files in %s/DATA?)\n",
                 status, testing_support::build_root().c_str());
    std::_Exit(1);
}

ProgramRun::ProgramRun() : machine_(std::make_unique<platform::Machine>(&host_)) {
    if (run_live) {
        std::fputs("vellumark_bench: two program runs at once\n", stderr);
        std::abort();
    }
    run_live = true;
    // The build tree whose DATA folder the program reads.
    machine_->dos.current_directory = testing_support::build_root().string();
    machine_->dos.stdout_is_console = true;
}

Clock::duration ProgramRun::start() {
    platform::attach(*machine_);
    start_up();
    editor_pass();
    const Clock::time_point done = Clock::now();
    started_ = true;
    return done - host_.enter_given;
}

ProgramRun::~ProgramRun() {
    platform::attach(*machine_);
    if (started_) {
        button_remove_all(0);
        free_image_sets();
        platform::far_free(head_picture.image);
        platform::near_free(system_font_data);
        platform::near_free(system_font);
        head_picture.image = nullptr;
        system_font = nullptr;
        system_font_data = nullptr;
        font_select(nullptr);
    }
    run_live = false;
}

uint64_t screen_digest(const platform::Machine& m) {
    // FNV-1a over the four planes and the DAC.
    uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&h](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    };
    add(m.vga.vram.data(), m.vga.vram.size());
    add(m.vga.dac.rgb, sizeof m.vga.dac.rgb);
    return h;
}

} // namespace bench
