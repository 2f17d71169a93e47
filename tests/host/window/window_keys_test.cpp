// The window's own keys while the program runs: each asks the window for
// its request, once however long it is held, and none reaches the program;
// the same keys without their modifiers are the program's.
#include <gtest/gtest.h>

#include <string>

#include "host/window/events.h"
#include "host/window/title_texts.h"
#include "tests/support/test_machine.h"

namespace {

using host::Request;

// Each case pairs one key press with the request that handle must return for it. The same field
// also picks the branch in the loop below, since Request::input means the key buffer must grow and
// any other value means it must not.
struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    uint16_t mods;
    Request request; // Request::input: the program's key
};

// The modifiers vary on purpose: left and right variants both count, and an extra Shift changes
// nothing for Ctrl+F5 or F11. The wrong modifier is no substitute, so Alt+F5 and Ctrl+Enter stay
// with the program.
const KeyCase kKeys[] = {
    {"Ctrl+F5", SDL_SCANCODE_F5, KMOD_LCTRL, Request::screenshot},
    {"right Ctrl+Shift+F5", SDL_SCANCODE_F5, KMOD_RCTRL | KMOD_LSHIFT, Request::screenshot},
    {"Ctrl+F6", SDL_SCANCODE_F6, KMOD_LCTRL, Request::record},
    {"Ctrl+F7", SDL_SCANCODE_F7, KMOD_LCTRL, Request::gif},
    {"Ctrl+F10", SDL_SCANCODE_F10, KMOD_RCTRL, Request::release_mouse},
    {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, Request::fullscreen},
    {"AltGr+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, Request::fullscreen},
    {"F11", SDL_SCANCODE_F11, KMOD_NONE, Request::fullscreen},
    {"Shift+F11", SDL_SCANCODE_F11, KMOD_LSHIFT, Request::fullscreen},
    {"F12", SDL_SCANCODE_F12, KMOD_NONE, Request::aspect},
    // Without the modifiers they need, the program's keys.
    {"F5", SDL_SCANCODE_F5, KMOD_NONE, Request::input},
    {"Alt+F5", SDL_SCANCODE_F5, KMOD_LALT, Request::input},
    {"F6", SDL_SCANCODE_F6, KMOD_NONE, Request::input},
    {"F7", SDL_SCANCODE_F7, KMOD_NONE, Request::input},
    {"F10", SDL_SCANCODE_F10, KMOD_NONE, Request::input},
    {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, Request::input},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, Request::input},
};

SDL_Event key(SDL_Scancode scancode, uint16_t mods, uint8_t repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    // For Return this gives the masked scancode, not SDLK_RETURN, so a handler that matched Enter
    // by keycode would miss these events.
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
    e.key.keysym.mod = mods;
    e.key.repeat = repeat;
    return e;
}

class WindowKeys : public testing_support::MachineTest {};

TEST_F(WindowKeys, EachAsksTheWindowOnceAndNeverReachesTheProgram) {
    for (const KeyCase& c : kKeys) {
        // A new Events for each case keeps a key held in one case from affecting the next; the
        // machine is shared, so its tail is read afresh below.
        host::Events events;
        events.attach(nullptr, host::MouseMode::capture, nullptr);
        const uint8_t tail = machine.keyboard.tail;
        EXPECT_EQ(events.handle(machine, key(c.scancode, c.mods, 0)), c.request) << c.what;
        if (c.request == Request::input) {
            EXPECT_NE(machine.keyboard.tail, tail) << c.what << " is the program's";
            // Moving the head up to the tail empties the ring, so keys from earlier cases do not
            // pile up in it.
            machine.keyboard.head = machine.keyboard.tail;
            continue;
        }
        EXPECT_EQ(machine.keyboard.tail, tail) << c.what << " reached the program";
        EXPECT_EQ(events.handle(machine, key(c.scancode, c.mods, 1)), Request::none)
            << c.what << ", held: its repeats ask nothing";
        EXPECT_EQ(machine.keyboard.tail, tail) << c.what << "'s repeat reached the program";
    }
}

TEST(WindowKeyTable, TheReleaseHintNamesTheKeyThatReleases) {
    const std::string hint = host::kReleaseHint;
    ASSERT_EQ(hint.rfind("Ctrl+F10 ", 0), 0u) << hint;
    // The table presses F10 with the right Ctrl; the left one is covered here.
    EXPECT_EQ(host::window_key(SDL_SCANCODE_F10, KMOD_LCTRL), Request::release_mouse);
}

} // namespace
