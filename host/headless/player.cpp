// The script's commands applied at the program's input calls.
#include "host/headless/player.h"

#include <cstdio>

namespace host {

bool ScriptPlayer::counts(const platform::Machine& m, platform::InputCall call) {
    // A key wait that found no key calls again and again until one comes:
    // those calls are one wait, and only the first counts.
    const bool key_wait = call == platform::InputCall::key_wait;
    const bool repeat =
        key_wait && last_was_key_wait_ && m.keyboard.empty() && m.keyboard.reads == reads_at_last_;
    last_was_key_wait_ = key_wait;
    reads_at_last_ = m.keyboard.reads;
    return !repeat;
}

ScriptPlayer::Step ScriptPlayer::input(platform::Machine& m, platform::InputCall call) {
    using platform::InputCall;
    const bool counted = counts(m, call);
    if (call == InputCall::key_status && passes_left_ > 0) --passes_left_;
    if (counted && calls_left_ > 0) --calls_left_;
    // A program waiting for a key makes no passes and no more calls: go on
    // with the script.
    const bool waits = call == InputCall::key_wait && m.keyboard.empty();
    if (waits) passes_left_ = 0;
    if (waits && !counted) calls_left_ = 0;
    bool applied = false;
    for (;;) {
        feed_keys(m);
        if (waiting_for_keys(m) || passes_left_ > 0 || calls_left_ > 0) return Step::playing;
        Command command;
        if (out_of_commands_ || !front_->next_command(m, &command)) {
            // Out of commands: the program goes on to its next input call
            // while it has input to read, or something was applied here.
            out_of_commands_ = true;
            if (unread_input(m)) return Step::playing;
            if (applied && !(call == InputCall::key_wait && m.keyboard.empty()))
                return Step::playing;
            return Step::ended;
        }
        apply(m, command);
        applied = true;
    }
}

void ScriptPlayer::feed_keys(platform::Machine& m) {
    // Keys of `key` and `type` go into the BIOS buffer as it has room.
    while (keys_pending() && !m.keyboard.full()) m.keyboard.store(pending_keys_[next_key_++]);
    if (!keys_pending()) {
        pending_keys_.clear();
        next_key_ = 0;
    }
}

bool ScriptPlayer::waiting_for_keys(const platform::Machine& m) const {
    // An extended key is read when DOS has handed over its second code too.
    return keys_pending() || m.keyboard.reads < keys_target_ || m.dos.pending_scan >= 0;
}

bool ScriptPlayer::unread_input(const platform::Machine& m) const {
    return !m.keyboard.empty() || m.dos.pending_scan >= 0;
}

void ScriptPlayer::apply(platform::Machine& m, const Command& cmd) {
    switch (cmd.op) {
    case Op::key:
    case Op::type:
        pending_keys_.insert(pending_keys_.end(), cmd.keys.begin(), cmd.keys.end());
        keys_target_ = m.keyboard.reads + (pending_keys_.size() - next_key_) +
                       static_cast<uint32_t>((m.keyboard.tail - m.keyboard.head) & 15);
        break;
    case Op::stroke:
        stroke(m, cmd);
        break;
    case Op::move:
        move(m, cmd);
        break;
    case Op::press:
        m.mouse.buttons |= cmd.button;
        break;
    case Op::release:
        m.mouse.buttons &= static_cast<uint16_t>(~cmd.button);
        break;
    case Op::passes:
        passes_left_ = cmd.count;
        break;
    case Op::calls:
        calls_left_ = cmd.count;
        break;
    case Op::at:
        front_->pace(m, cmd.count);
        break;
    case Op::capture:
    case Op::dump_vram:
    case Op::dump_dac:
    case Op::dump_text:
    case Op::gif_start:
    case Op::gif_stop:
        front_->write_file(m, cmd);
        break;
    case Op::ended:
    case Op::may_end:
        break;
    }
}

void ScriptPlayer::stroke(platform::Machine& m, const Command& cmd) {
    // Keys typed ahead wait for the program behind those of `key`.
    if (!keys_pending() && m.keyboard.store(cmd.keys[0])) return;
    std::fprintf(stderr, "vellumark: script line %d: the BIOS key buffer is full\n", cmd.line);
    front_->fail(m, 4);
}

// The driver's counters hold what moved since the program last read them,
// in 16 bits: a sum they cannot hold would wrap.
void ScriptPlayer::move(platform::Machine& m, const Command& cmd) {
    const long x = long{m.mouse.motion_x} + cmd.dx, y = long{m.mouse.motion_y} + cmd.dy;
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767) {
        std::fprintf(stderr,
                     "vellumark: script line %d: the mouse driver's counters cannot hold "
                     "%ld %ld (the motion since the program last read them)\n",
                     cmd.line, x, y);
        front_->fail(m, 4);
    }
    m.mouse.move(cmd.dx, cmd.dy);
}

} // namespace host
