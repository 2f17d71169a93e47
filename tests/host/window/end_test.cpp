// The window after the program's end: which events close it and which
// stay the front end's.
#include <gtest/gtest.h>

#include "host/window/events.h"

namespace {

// Sends hand-made SDL events to the handler used once the program has ended and checks the Request
// for each. A new key press, a click or closing the window asks for power off; the window's own
// combinations keep their meaning, and modifiers, repeats and releases do nothing. The builders
// leave the other fields zero, so a key is known here by its scancode, modifiers and repeat count.
SDL_Event key(SDL_Scancode scancode, uint16_t mods = KMOD_NONE, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mods;
    e.key.repeat = repeat;
    return e;
}

// The rest stays zero, so the click in the table has no button number and lies at (0, 0), and
// still closes the window.
SDL_Event of_type(uint32_t type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event window_event(uint8_t event) {
    SDL_Event e = of_type(SDL_WINDOWEVENT);
    e.window.event = event;
    return e;
}

TEST(WindowAfterTheEnd, AKeyOrAClickClosesTheFrontEndsKeysStay) {
    using host::Request;
    struct Case {
        const char* what;
        SDL_Event event;
        Request request;
    };
    // Enter and Alt+Enter share a scancode and differ in the modifiers, so the window's
    // combinations have to win over the rule that a key closes the window.
    const Case cases[] = {
        {"Space", key(SDL_SCANCODE_SPACE), Request::power_off},
        {"Esc", key(SDL_SCANCODE_ESCAPE), Request::power_off},
        {"Enter", key(SDL_SCANCODE_RETURN), Request::power_off},
        {"a letter", key(SDL_SCANCODE_Q), Request::power_off},
        {"a click", of_type(SDL_MOUSEBUTTONDOWN), Request::power_off},
        {"closing the window", window_event(SDL_WINDOWEVENT_CLOSE), Request::power_off},
        {"quit", of_type(SDL_QUIT), Request::power_off},
        // The key that ended the program, held down, repeats: not a new key.
        {"a repeat", key(SDL_SCANCODE_ESCAPE, KMOD_NONE, 1), Request::none},
        // Pressed on their own, modifiers start a combination.
        {"Ctrl", key(SDL_SCANCODE_LCTRL, KMOD_LCTRL), Request::none},
        {"AltGr", key(SDL_SCANCODE_RALT, KMOD_RALT), Request::none},
        {"Shift", key(SDL_SCANCODE_RSHIFT, KMOD_RSHIFT), Request::none},
        {"Ctrl+F5", key(SDL_SCANCODE_F5, KMOD_LCTRL), Request::screenshot},
        {"F11", key(SDL_SCANCODE_F11), Request::fullscreen},
        {"Alt+Enter", key(SDL_SCANCODE_RETURN, KMOD_LALT), Request::fullscreen},
        {"F12", key(SDL_SCANCODE_F12), Request::aspect},
        {"Ctrl+F10", key(SDL_SCANCODE_F10, KMOD_RCTRL), Request::release_mouse},
        {"a key let go", of_type(SDL_KEYUP), Request::none},
        {"a button let go", of_type(SDL_MOUSEBUTTONUP), Request::none},
        {"motion", of_type(SDL_MOUSEMOTION), Request::none},
        {"text", of_type(SDL_TEXTINPUT), Request::none},
        {"exposed", window_event(SDL_WINDOWEVENT_EXPOSED), Request::geometry},
        {"lost textures", of_type(SDL_RENDER_DEVICE_RESET), Request::lost_textures},
    };
    platform::Machine m;
    for (const Case& c : cases) {
        // A new object for each case, so nothing held over from one event can sway the next.
        host::Events events;
        // The cases share the machine, so the check is that the event changed nothing, not that
        // the values are zero.
        const uint16_t buttons = m.mouse.buttons;
        const uint8_t keys = m.keyboard.tail;
        EXPECT_EQ(events.handle_after_end(m, c.event), c.request) << c.what;
        EXPECT_EQ(m.mouse.buttons, buttons) << c.what << ": nothing reaches the model";
        EXPECT_EQ(m.keyboard.tail, keys) << c.what << ": nothing reaches the model";
    }
}

} // namespace
