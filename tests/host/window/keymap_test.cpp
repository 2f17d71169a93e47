// The window's key map: host keys to the BIOS key words a PC keyboard gives.
#include <gtest/gtest.h>

#include "host/window/window.h"

namespace {

// Checks how a host key becomes a BIOS key word, with the scan code in the high byte and the
// character in the low one. map_key_down() settles the keys whose word is fixed; for a typing key
// it gives the scan code and asks to wait for the text, and typed_key_word() makes the word from
// both: the A key gives 0x1E00, and with the character 'a' the word is 0x1E61. The last test walks
// the scan codes themselves for gaps and doubles.
struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    uint16_t mods;
    // Zero means that the key gives no word. A zero low byte alone does not: 0x4800 is the Up key.
    uint16_t word;
    // Tells equal words apart: the A key and Alt+A both give 0x1E00, but the first is unfinished
    // until its character comes.
    bool awaits_text;
    SDL_Keycode keycode = 0; // 0: the US layout's
};

// SDL's keycode for a letter is its lower-case ASCII code, so scancode C, two after A, gives 'c'.
// Other keys get the scancode with SDL's mask bit, digits and punctuation too, so Ctrl+[ is
// matched here without its character.
SDL_Keycode us_keycode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'a' + (sc - SDL_SCANCODE_A);
    return SDL_SCANCODE_TO_KEYCODE(sc);
}

// The right Alt key stands for AltGr and has its own name because it types characters: with Q it
// waits for text, where the left Alt with A gives a finished word.
constexpr uint16_t kNone = KMOD_NONE, kShift = KMOD_LSHIFT, kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT,
                   kAltGr = KMOD_RALT, kNum = KMOD_NUM;

// Ctrl with a letter gives the letter's number: Ctrl+Z ends in 0x1A, 26. The letter comes from the
// keycode and the scan code from the key's place, hence 0x2C19 when the key at Z's place types y.
// The shifted function keys run in tens: F1 gives 0x54, 0x5E and 0x68, and Alt+F10 is 0x68 + 9 =
// 0x71. On the keypad, Num Lock and Shift cancel out: one of them gives 0x4838, the digit 8; both
// or neither give the cursor key, 0x4800.
const KeyCase kKeys[] = {
    // Keys with a fixed word.
    {"Enter", SDL_SCANCODE_RETURN, kNone, 0x1C0D, false},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, kNone, 0x1C0D, false},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, kCtrl, 0x1C0A, false},
    {"Esc", SDL_SCANCODE_ESCAPE, kNone, 0x011B, false},
    {"Tab", SDL_SCANCODE_TAB, kNone, 0x0F09, false},
    {"Shift+Tab", SDL_SCANCODE_TAB, kShift, 0x0F00, false},
    {"Backspace", SDL_SCANCODE_BACKSPACE, kNone, 0x0E08, false},
    {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, kCtrl, 0x0E7F, false},
    // The cursor block: extended keys, whatever Num Lock says.
    {"Up", SDL_SCANCODE_UP, kNone, 0x4800, false},
    {"Down", SDL_SCANCODE_DOWN, kNum, 0x5000, false},
    {"Left", SDL_SCANCODE_LEFT, kNone, 0x4B00, false},
    {"Right", SDL_SCANCODE_RIGHT, kShift, 0x4D00, false},
    {"PgUp", SDL_SCANCODE_PAGEUP, kNone, 0x4900, false},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, kNone, 0x5100, false},
    {"Home", SDL_SCANCODE_HOME, kNone, 0x4700, false},
    {"End", SDL_SCANCODE_END, kNone, 0x4F00, false},
    {"Insert", SDL_SCANCODE_INSERT, kNone, 0x5200, false},
    {"Delete", SDL_SCANCODE_DELETE, kNone, 0x5300, false},
    {"Ctrl+Left", SDL_SCANCODE_LEFT, kCtrl, 0x7300, false},
    {"Ctrl+Right", SDL_SCANCODE_RIGHT, kCtrl, 0x7400, false},
    {"Ctrl+End", SDL_SCANCODE_END, kCtrl, 0x7500, false},
    {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, kCtrl, 0x7600, false},
    {"Ctrl+Home", SDL_SCANCODE_HOME, kCtrl, 0x7700, false},
    {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, kCtrl, 0x8400, false},
    {"Ctrl+Up, enhanced only", SDL_SCANCODE_UP, kCtrl, 0, false},
    {"Alt+Left, enhanced only", SDL_SCANCODE_LEFT, kAlt, 0, false},
    // Function keys and their shifted planes.
    {"F1", SDL_SCANCODE_F1, kNone, 0x3B00, false},
    {"F10", SDL_SCANCODE_F10, kNone, 0x4400, false},
    {"Shift+F1", SDL_SCANCODE_F1, kShift, 0x5400, false},
    {"Ctrl+F1", SDL_SCANCODE_F1, kCtrl, 0x5E00, false},
    {"Alt+F1", SDL_SCANCODE_F1, kAlt, 0x6800, false},
    {"Alt+F10", SDL_SCANCODE_F10, kAlt, 0x7100, false},
    {"F11", SDL_SCANCODE_F11, kNone, 0, false},
    {"F12", SDL_SCANCODE_F12, kNone, 0, false},
    // Typing keys wait for their character; the key gives the scan code.
    {"a", SDL_SCANCODE_A, kNone, 0x1E00, true},
    {"Shift+a", SDL_SCANCODE_A, kShift, 0x1E00, true},
    {"z", SDL_SCANCODE_Z, kNone, 0x2C00, true},
    {"1", SDL_SCANCODE_1, kNone, 0x0200, true},
    {"0", SDL_SCANCODE_0, kNone, 0x0B00, true},
    {"space", SDL_SCANCODE_SPACE, kNone, 0x3900, true},
    {"slash", SDL_SCANCODE_SLASH, kNone, 0x3500, true},
    {"grave", SDL_SCANCODE_GRAVE, kNone, 0x2900, true},
    {"ISO backslash", SDL_SCANCODE_NONUSBACKSLASH, kNone, 0x5600, true},
    {"AltGr+q types a character", SDL_SCANCODE_Q, kAltGr, 0x1000, true},
    // Ctrl and Alt combinations.
    {"Ctrl+A", SDL_SCANCODE_A, kCtrl, 0x1E01, false},
    {"Ctrl+Z", SDL_SCANCODE_Z, kCtrl, 0x2C1A, false},
    {"Ctrl+Y on a German layout's Z key", SDL_SCANCODE_Z, kCtrl, 0x2C19, false, 'y'},
    {"Alt+A", SDL_SCANCODE_A, kAlt, 0x1E00, false},
    {"Alt+1", SDL_SCANCODE_1, kAlt, 0x7800, false},
    {"Alt+0", SDL_SCANCODE_0, kAlt, 0x8100, false},
    {"Alt+minus", SDL_SCANCODE_MINUS, kAlt, 0x8200, false},
    {"Alt+equals", SDL_SCANCODE_EQUALS, kAlt, 0x8300, false},
    {"Alt+comma, enhanced only", SDL_SCANCODE_COMMA, kAlt, 0, false},
    {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, kCtrl, 0x1A1B, false},
    {"Ctrl+]", SDL_SCANCODE_RIGHTBRACKET, kCtrl, 0x1B1D, false},
    {"Ctrl+backslash", SDL_SCANCODE_BACKSLASH, kCtrl, 0x2B1C, false},
    {"Ctrl+2", SDL_SCANCODE_2, kCtrl, 0x0300, false},
    {"Ctrl+6", SDL_SCANCODE_6, kCtrl, 0x071E, false},
    {"Ctrl+minus", SDL_SCANCODE_MINUS, kCtrl, 0x0C1F, false},
    {"Ctrl+comma gives nothing", SDL_SCANCODE_COMMA, kCtrl, 0, false},
    {"Ctrl+space", SDL_SCANCODE_SPACE, kCtrl, 0x3920, false},
    // The keypad: digits with Num Lock, cursor keys without; Shift swaps.
    {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, kNum, 0x4838, false},
    {"keypad 8 without", SDL_SCANCODE_KP_8, kNone, 0x4800, false},
    {"Shift+keypad 8 with Num Lock", SDL_SCANCODE_KP_8, kNum | kShift, 0x4800, false},
    {"Shift+keypad 8 without", SDL_SCANCODE_KP_8, kShift, 0x4838, false},
    {"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, kNone, 0, false},
    {"keypad 0 without Num Lock", SDL_SCANCODE_KP_0, kNone, 0x5200, false},
    {"keypad . with Num Lock", SDL_SCANCODE_KP_PERIOD, kNum, 0x532E, false},
    {"keypad . without", SDL_SCANCODE_KP_PERIOD, kNone, 0x5300, false},
    {"keypad /", SDL_SCANCODE_KP_DIVIDE, kNone, 0x352F, false},
    {"keypad *", SDL_SCANCODE_KP_MULTIPLY, kNum, 0x372A, false},
    {"keypad -", SDL_SCANCODE_KP_MINUS, kNone, 0x4A2D, false},
    {"keypad +", SDL_SCANCODE_KP_PLUS, kNone, 0x4E2B, false},
    // Keys that give no word of their own.
    {"Shift alone", SDL_SCANCODE_LSHIFT, kShift, 0, false},
    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, kNone, 0, false},
    {"a media key", SDL_SCANCODE_AUDIOPLAY, kNone, 0, false},
};

TEST(WindowKeymap, KeysGiveTheBiosWordsOfAPcKeyboard) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.what);
        const SDL_Keycode keycode = k.keycode ? k.keycode : us_keycode(k.scancode);
        const host::KeyDown down = host::map_key_down(k.scancode, keycode, k.mods);
        EXPECT_EQ(down.word, k.word) << std::hex << down.word;
        EXPECT_EQ(down.awaits_text, k.awaits_text);
    }
}

struct TypedCase {
    const char* what;
    uint32_t code_point;
    // Zero when no key is known for the character; the US layout's key is then used if it has one.
    uint8_t scan;
    uint16_t word;
};

// The low byte is the code page 437 character, not the Unicode one: e acute, U+00E9, is 0x82
// there. The scan code passed in goes before the US layout's, so z keeps 0x15. With none passed, ~
// takes 0x29 from its US key, while the pound sign has no US key and leaves the high byte zero.
// DEL gives nothing here; Ctrl+Backspace gets its 0x7F from map_key_down().
const TypedCase kTyped[] = {
    {"a on its key", 'a', 0x1E, 0x1E61},
    {"A on its key", 'A', 0x1E, 0x1E41},
    {"a with no key: the US key's code", 'a', 0, 0x1E61},
    {"! on the 1 key", '!', 0x02, 0x0221},
    {"space", ' ', 0x39, 0x3920},
    {"~ with no key", '~', 0, 0x297E},
    {"z on a German layout's Y key", 'z', 0x15, 0x157A},
    {"e acute on its key", 0x00E9, 0x03, 0x0382},
    {"pound sign with no key", 0x00A3, 0, 0x009C},
    {"alpha drops the scan code, which would mark a grey key", 0x03B1, 0x1E, 0x00E0},
    {"the euro sign is not in code page 437", 0x20AC, 0x12, 0},
    {"a control character", 0x0007, 0x22, 0},
    {"DEL", 0x007F, 0x0E, 0},
};

TEST(WindowKeymap, TypedCharactersTakeTheKeysScanCode) {
    for (const TypedCase& t : kTyped) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(host::typed_key_word(t.code_point, t.scan), t.word)
            << std::hex << host::typed_key_word(t.code_point, t.scan);
    }
}

TEST(WindowKeymap, EveryTypingKeyOfTheMainBlockHasAScanCode) {
    // The scan codes of the typing keys are all different, as on a PC.
    bool seen[256] = {};
    // SDL numbers these keys in one run, from the letters through the digits, Enter, Esc,
    // Backspace, Tab and the space bar to the slash. The ISO backslash key lies outside it.
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_SLASH; ++sc) {
        if (sc == SDL_SCANCODE_NONUSHASH) continue; // shares the backslash key's code
        const uint8_t scan = host::pc_scan_code(static_cast<SDL_Scancode>(sc));
        SCOPED_TRACE(sc);
        // Zero stands for no code, so the test stops there instead of marking it as a code seen.
        ASSERT_NE(scan, 0);
        EXPECT_FALSE(seen[scan]);
        seen[scan] = true;
    }
}

} // namespace
