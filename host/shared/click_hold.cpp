// The rule that holds a quick click's release until the program saw it.
#include "host/shared/click_hold.h"

namespace host {

namespace {

int index_of(uint16_t bit) {
    return bit >> 1; // 1, 2, 4 at 0, 1, 2
}

} // namespace

void ClickHold::program_called(platform::InputCall call) {
    if (call == platform::InputCall::mouse)
        ++calls_.mouse;
    else
        ++calls_.keyboard;
}

void ClickHold::press(platform::Machine& m, uint16_t bit, uint64_t now) {
    m.mouse.buttons |= bit;
    m.mouse.seen_down &= static_cast<uint16_t>(~bit);
    pressed_at_[index_of(bit)] = now;
    calls_at_press_[index_of(bit)] = calls_;
    held_ &= static_cast<uint16_t>(~bit);
}

bool ClickHold::release(platform::Machine& m, uint16_t bit, uint64_t now) {
    if (!(m.mouse.buttons & bit)) return false;
    if (!may_go(m, bit, now)) {
        held_ |= bit;
        return false;
    }
    m.mouse.buttons &= static_cast<uint16_t>(~bit);
    return true;
}

bool ClickHold::release_due(platform::Machine& m, uint64_t now) {
    bool released = false;
    for (uint16_t bit = 1; bit <= 4; bit <<= 1)
        if ((held_ & bit) && may_go(m, bit, now)) {
            held_ &= static_cast<uint16_t>(~bit);
            m.mouse.buttons &= static_cast<uint16_t>(~bit);
            released = true;
        }
    return released;
}

uint64_t ClickHold::next_due(const platform::Machine& m) const {
    uint64_t at = kNever;
    for (uint16_t bit = 1; bit <= 4; bit <<= 1)
        if ((held_ & bit) && seen(m, bit)) {
            const uint64_t due = pressed_at_[index_of(bit)] + shortest_;
            if (due < at) at = due;
        }
    return at;
}

void ClickHold::drop(platform::Machine& m) {
    m.mouse.buttons = 0;
    held_ = 0;
}

bool ClickHold::seen(const platform::Machine& m, uint16_t bit) const {
    const Calls& at = calls_at_press_[index_of(bit)];
    const bool reads_no_mouse = calls_.mouse == at.mouse && calls_.keyboard >= at.keyboard + 2;
    return (m.mouse.seen_down & bit) || reads_no_mouse;
}

bool ClickHold::may_go(const platform::Machine& m, uint16_t bit, uint64_t now) const {
    return seen(m, bit) && now - pressed_at_[index_of(bit)] >= shortest_;
}

} // namespace host
