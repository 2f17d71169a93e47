// The page's keyboard and mouse, applied to the machine at the program's
// input calls: keys through the table of PC keys, the host pointer's
// picture pixel as the motion that brings the program's pointer there, a
// locked pointer's mickeys, and the buttons.
#include "host/shared/keys.h"
#include "host/shared/program_pointer.h"
#include "host/web/web.h"

namespace web {

namespace {

// A press waits until the program has made this many passes since the host
// pointer last moved, so that it sees the pointer at its place first (as
// after a tap, which moves and presses at once).
constexpr uint64_t kSettlePasses = 2;

} // namespace

bool Input::take_events(platform::Machine& m, bool polling) {
    bool reached_model = false;
    if (has_held_) {
        if (!settled(m, polling)) return false;
        has_held_ = false;
        reached_model |= apply(m, held_);
    }
    Event e;
    while (next_event(&e)) {
        if (e.type == EventType::record) {
            ++record_presses_;
            break;
        }
        if (e.type == EventType::button && e.down && !settled(m, polling)) {
            held_ = e;
            has_held_ = true;
            break;
        }
        reached_model |= apply(m, e);
    }
    return reached_model;
}

bool Input::settled(const platform::Machine& m, bool polling) const {
    return !polling || m.vga.display != platform::Display::graphics ||
           passes_ - moved_at_ >= kSettlePasses;
}

bool Input::apply(platform::Machine& m, const Event& e) {
    switch (e.type) {
    case EventType::key:
        return key(m, e);
    case EventType::pointer: {
        const bool moved = !has_target_ || target_x_ != e.x || target_y_ != e.y;
        has_target_ = true;
        target_x_ = e.x;
        target_y_ = e.y;
        if (moved) moved_at_ = passes_;
        return moved;
    }
    case EventType::button:
        if (e.button == 1 || e.button == 2 || e.button == 4) return button(m, e.button, e.down);
        return false;
    case EventType::motion:
        // A locked pointer moves by mickeys alone: a place the host pointer
        // hovered before the lock is no target to steer back to.
        has_target_ = false;
        m.mouse.move(e.x, e.y);
        return true;
    case EventType::release: {
        const bool reached_model = m.mouse.buttons != 0;
        clicks_.drop(m);
        return reached_model;
    }
    case EventType::none:
    case EventType::record: // taken by take_events
        break;
    }
    return false;
}

bool Input::key(platform::Machine& m, const Event& e) const {
    const host::PcKey* pc_key = host::key_for_code(e.code);
    if (!pc_key) return false;
    const host::KeyDown down = host::key_down(*pc_key, e.letter, e.mods);
    uint16_t word = down.word;
    if (down.awaits_text)
        word =
            e.typed > 0 ? host::typed_key_word(e.typed, static_cast<uint8_t>(down.word >> 8)) : 0;
    if (word == 0) return false;
    return m.keyboard.store(word);
}

bool Input::button(platform::Machine& m, uint16_t bit, bool down) {
    if (!down) return clicks_.release(m, bit, passes_);
    clicks_.press(m, bit, passes_);
    return true;
}

bool Input::pass(platform::Machine& m) {
    ++passes_;
    return clicks_.release_due(m, passes_);
}

// The program reads relative motion and places its pointer anew now and
// then, dropping what was counted; so the motion given is always the
// difference between the host pointer's pixel and the program's pointer.
void Input::follow_host_pointer(platform::Machine& m) const {
    if (has_target_) host::steer_program_pointer(m, target_x_, target_y_);
}

} // namespace web
