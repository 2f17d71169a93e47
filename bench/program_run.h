// The program started in-process on a machine of its own, as the editor
// benchmarks and the start-up benchmark need it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/model/machine.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Answers the menu's wait for a key with Enter and notes when it did; any
// other input call is left as the model answers it.
struct EnterHost final : platform::Host {
    Clock::time_point enter_given{};
    bool entered = false;
    void input(platform::Machine& m, platform::InputCall call) override;
    [[noreturn]] void exit(platform::Machine& m, int status) override;
};

// One run of the program: start() goes through the menu (Enter), start_up()
// and the first editor pass; the destructor gives back what start-up took
// (the 86 buttons, the image sets, the font and the head picture), so that
// the next run starts from the same globals. One run at a time.
class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // From Enter in the menu to the end of the first editor pass.
    Clock::duration start();
    platform::Machine& machine() { return *machine_; }

  private:
    EnterHost host_;
    std::unique_ptr<platform::Machine> machine_;
    bool started_ = false;
};

// A digest of the planes and the DAC, to check that runs repeat.
uint64_t screen_digest(const platform::Machine& m);

} // namespace bench
