// The page's keyboard and mouse, applied to the machine at the program's
// input calls: keys through the window's key map, the host pointer's
// picture pixel as the motion that brings the program's pointer there, a
// locked pointer's mickeys, and the buttons.
#include "host/web/web.h"
#include "host/window.h"
#include "pointer/pointer.h"

namespace web {

namespace {

// A press is held for at least this many keyboard polls (editor passes),
// so that a click shorter than a pass still reaches the program.
constexpr uint64_t kShortestClickPasses = 2;
// A press waits until the program has made this many passes since the host
// pointer last moved, so that it sees the pointer at its place first (as
// after a tap, which moves and presses at once).
constexpr uint64_t kSettlePasses = 2;

int bit_index(uint16_t bit) {
    return bit == 1 ? 0 : bit == 2 ? 1 : 2;
}

} // namespace

bool Input::take_events(platform::Machine& m, bool polling) {
    bool news = false;
    if (has_held_) {
        if (!settled(m, polling)) return false;
        has_held_ = false;
        news |= apply(m, held_);
    }
    Event e;
    while (next_event(&e)) {
        if (e.type == EventType::button && e.b != 0 && !settled(m, polling)) {
            held_ = e;
            has_held_ = true;
            break;
        }
        news |= apply(m, e);
    }
    return news;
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
        const bool moved = !has_target_ || target_x_ != e.a || target_y_ != e.b;
        has_target_ = true;
        target_x_ = e.a;
        target_y_ = e.b;
        if (moved) moved_at_ = passes_;
        return moved;
    }
    case EventType::button:
        if (e.a == 1 || e.a == 2 || e.a == 4)
            return button(m, static_cast<uint16_t>(e.a), e.b != 0);
        return false;
    case EventType::motion:
        m.mouse.move(e.a, e.b);
        return true;
    case EventType::release: {
        const bool news = m.mouse.buttons != 0;
        m.mouse.buttons = 0;
        late_release_ = 0;
        return news;
    }
    case EventType::none:
        break;
    }
    return false;
}

bool Input::key(platform::Machine& m, const Event& e) const {
    const host::KeyDown down = host::map_key_down(
        static_cast<SDL_Scancode>(e.a), static_cast<SDL_Keycode>(e.b), static_cast<uint16_t>(e.c));
    uint16_t word = down.word;
    if (down.awaits_text)
        word = e.d > 0 ? host::typed_key_word(static_cast<uint32_t>(e.d),
                                              static_cast<uint8_t>(down.word >> 8))
                       : 0;
    if (word == 0) return false;
    return m.keyboard.store(word);
}

bool Input::button(platform::Machine& m, uint16_t bit, bool down) {
    if (down) {
        m.mouse.buttons |= bit;
        pressed_at_[bit_index(bit)] = passes_;
        late_release_ &= static_cast<uint16_t>(~bit);
        return true;
    }
    if (!(m.mouse.buttons & bit)) return false;
    if (passes_ - pressed_at_[bit_index(bit)] < kShortestClickPasses) {
        late_release_ |= bit;
        return false;
    }
    m.mouse.buttons &= static_cast<uint16_t>(~bit);
    return true;
}

bool Input::pass(platform::Machine& m) {
    ++passes_;
    bool news = false;
    for (uint16_t bit = 1; bit <= 4; bit <<= 1)
        if ((late_release_ & bit) &&
            passes_ - pressed_at_[bit_index(bit)] >= kShortestClickPasses) {
            late_release_ &= static_cast<uint16_t>(~bit);
            m.mouse.buttons &= static_cast<uint16_t>(~bit);
            news = true;
        }
    return news;
}

// The program reads relative motion and places its pointer anew now and
// then, dropping what was counted; so the motion given is always the
// difference between the host pointer's pixel and the program's pointer.
void Input::follow_host_pointer(platform::Machine& m) const {
    if (!has_target_ || m.vga.display != platform::Display::graphics) return;
    m.mouse.motion_x = static_cast<int16_t>(target_x_ - pointer_state.pos_x);
    m.mouse.motion_y = static_cast<int16_t>(target_y_ - pointer_state.pos_y);
}

} // namespace web
