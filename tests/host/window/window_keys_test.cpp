// The window's own keys while the program runs: each asks the window for
// its request, once however long it is held, and none reaches the program;
// the same keys without their modifiers are the program's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/shared/help.h"
#include "host/shared/keys.h"
#include "host/shared/window_keys.h"
#include "host/window/events.h"
#include "host/window/title_texts.h"
#include "tests/support/test_machine.h"

namespace {

using host::Request;

struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    uint16_t mods;
    Request request; // Request::input: the program's key
};

const KeyCase kKeys[] = {
    {"Ctrl+F5", SDL_SCANCODE_F5, KMOD_LCTRL, Request::screenshot},
    {"right Ctrl+Shift+F5", SDL_SCANCODE_F5, KMOD_RCTRL | KMOD_LSHIFT, Request::screenshot},
    {"Ctrl+F10", SDL_SCANCODE_F10, KMOD_RCTRL, Request::release_mouse},
    {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, Request::fullscreen},
    {"AltGr+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, Request::fullscreen},
    {"F11", SDL_SCANCODE_F11, KMOD_NONE, Request::fullscreen},
    {"Shift+F11", SDL_SCANCODE_F11, KMOD_LSHIFT, Request::fullscreen},
    {"F12", SDL_SCANCODE_F12, KMOD_NONE, Request::aspect},
    // Without the modifiers they need, the program's keys.
    {"F5", SDL_SCANCODE_F5, KMOD_NONE, Request::input},
    {"Alt+F5", SDL_SCANCODE_F5, KMOD_LALT, Request::input},
    {"F10", SDL_SCANCODE_F10, KMOD_NONE, Request::input},
    {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, Request::input},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, Request::input},
};

SDL_Event key(SDL_Scancode scancode, uint16_t mods, uint8_t repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
    e.key.keysym.mod = mods;
    e.key.repeat = repeat;
    return e;
}

class WindowKeys : public testing_support::MachineTest {};

TEST_F(WindowKeys, EachAsksTheWindowOnceAndNeverReachesTheProgram) {
    for (const KeyCase& c : kKeys) {
        host::Events events;
        events.attach(nullptr, host::MouseMode::capture, nullptr);
        const uint8_t tail = machine.keyboard.tail;
        EXPECT_EQ(events.handle(machine, key(c.scancode, c.mods, 0)), c.request) << c.what;
        if (c.request == Request::input) {
            EXPECT_NE(machine.keyboard.tail, tail) << c.what << " is the program's";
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
    EXPECT_EQ(host::window_key(SDL_SCANCODE_F10, KMOD_LCTRL), Request::release_mouse);
}

// --help as one text.
std::string help_text() {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    host::write_help(out);
    std::fclose(out);
    std::string help(text, size);
    std::free(text);
    return help;
}

// The key as a label writes it: "KeyG" as "G", "Digit1" as "1".
std::string key_name(const std::string& code) {
    for (const char* prefix : {"Key", "Digit"})
        if (code.rfind(prefix, 0) == 0) return code.substr(std::string(prefix).size());
    return code;
}

// A row whose key no PC key has would never match; a label that names
// another key, or a row --help leaves out, would tell the user wrong.
TEST(WindowKeyTable, EveryRowIsAPcKeyThatHelpNamesRightly) {
    const std::string help = help_text();
    const auto rows = host::window_key_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows[0].help, nullptr) << rows[0].code << " has no row above to join";
    for (const host::WindowKey& k : rows) {
        const host::PcKey* key = host::key_for_code(k.code);
        ASSERT_NE(key, nullptr) << k.code << " is no KeyboardEvent.code of a PC key";
        EXPECT_EQ(host::window_key(key->usb, k.held), k.request) << k.code;
        EXPECT_TRUE(k.label || !k.help) << k.code << " has a sentence but no label";
        if (!k.label) continue;
        const std::string label = k.label;
        std::string named = key_name(k.code);
        if (k.held & host::kAlt) named = "Alt+" + named;
        if (k.held & host::kCtrl) named = "Ctrl+" + named;
        EXPECT_EQ(label.rfind(named, 0), 0u) << label << " for " << named;
        EXPECT_NE(help.find(label), std::string::npos) << label << " missing from --help";
    }
}

} // namespace
