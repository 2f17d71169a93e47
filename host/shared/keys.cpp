// The keys of the PC keyboard and the BIOS key words they give: ASCII in the
// low byte, the scan code in the high byte, and ASCII 0 for the extended
// keys. Combinations that only the enhanced services 10h/11h report (Alt
// with the cursor keys, Ctrl+Up and the like) give nothing, as the
// compatible services drop them.
#include "host/shared/keys.h"

#include <strings.h>

#include <cstring>

#include "host/shared/cp437.h"
#include "platform/keys.h"

namespace host {

namespace {

using namespace platform;

// The letters are in alphabetical order, as USB numbers them; the keypad's
// digit keys and the grey keys report the compatible codes of the keys they
// copy.
constexpr PcKey kPcKeys[] = {
    {4, "KeyA", 0x1E, 0, nullptr},
    {5, "KeyB", 0x30, 0, nullptr},
    {6, "KeyC", 0x2E, 0, nullptr},
    {7, "KeyD", 0x20, 0, nullptr},
    {8, "KeyE", 0x12, 0, nullptr},
    {9, "KeyF", 0x21, 0, nullptr},
    {10, "KeyG", 0x22, 0, nullptr},
    {11, "KeyH", 0x23, 0, nullptr},
    {12, "KeyI", 0x17, 0, nullptr},
    {13, "KeyJ", 0x24, 0, nullptr},
    {14, "KeyK", 0x25, 0, nullptr},
    {15, "KeyL", 0x26, 0, nullptr},
    {16, "KeyM", 0x32, 0, nullptr},
    {17, "KeyN", 0x31, 0, nullptr},
    {18, "KeyO", 0x18, 0, nullptr},
    {19, "KeyP", 0x19, 0, nullptr},
    {20, "KeyQ", 0x10, 0, nullptr},
    {21, "KeyR", 0x13, 0, nullptr},
    {22, "KeyS", 0x1F, 0, nullptr},
    {23, "KeyT", 0x14, 0, nullptr},
    {24, "KeyU", 0x16, 0, nullptr},
    {25, "KeyV", 0x2F, 0, nullptr},
    {26, "KeyW", 0x11, 0, nullptr},
    {27, "KeyX", 0x2D, 0, nullptr},
    {28, "KeyY", 0x15, 0, nullptr},
    {29, "KeyZ", 0x2C, 0, nullptr},
    {30, "Digit1", 0x02, 0, nullptr},
    {31, "Digit2", 0x03, 0, nullptr},
    {32, "Digit3", 0x04, 0, nullptr},
    {33, "Digit4", 0x05, 0, nullptr},
    {34, "Digit5", 0x06, 0, nullptr},
    {35, "Digit6", 0x07, 0, nullptr},
    {36, "Digit7", 0x08, 0, nullptr},
    {37, "Digit8", 0x09, 0, nullptr},
    {38, "Digit9", 0x0A, 0, nullptr},
    {39, "Digit0", 0x0B, 0, nullptr},
    {40, "Enter", 0x1C, 0, "enter"},
    {41, "Escape", 0x01, 0, "esc"},
    {42, "Backspace", 0x0E, 0, "backspace"},
    {43, "Tab", 0x0F, 0, "tab"},
    {44, "Space", 0x39, 0, "space"},
    {45, "Minus", 0x0C, 0, nullptr},
    {46, "Equal", 0x0D, 0, nullptr},
    {47, "BracketLeft", 0x1A, 0, nullptr},
    {48, "BracketRight", 0x1B, 0, nullptr},
    {49, "Backslash", 0x2B, 0, nullptr},
    {50, nullptr, 0x2B, 0, nullptr}, // left of Enter on ISO keyboards; browsers call it Backslash
    {51, "Semicolon", 0x27, 0, nullptr},
    {52, "Quote", 0x28, 0, nullptr},
    {53, "Backquote", 0x29, 0, nullptr},
    {54, "Comma", 0x33, 0, nullptr},
    {55, "Period", 0x34, 0, nullptr},
    {56, "Slash", 0x35, 0, nullptr},
    {57, "CapsLock", 0x3A, 0, nullptr},
    {58, "F1", 0x3B, 0, "f1"},
    {59, "F2", 0x3C, 0, "f2"},
    {60, "F3", 0x3D, 0, "f3"},
    {61, "F4", 0x3E, 0, "f4"},
    {62, "F5", 0x3F, 0, "f5"},
    {63, "F6", 0x40, 0, "f6"},
    {64, "F7", 0x41, 0, "f7"},
    {65, "F8", 0x42, 0, "f8"},
    {66, "F9", 0x43, 0, "f9"},
    {67, "F10", 0x44, 0, "f10"},
    {68, "F11", 0x57, 0, nullptr},
    {69, "F12", 0x58, 0, nullptr},
    {70, "PrintScreen", 0x37, 0, nullptr},
    {71, "ScrollLock", 0x46, 0, nullptr},
    {73, "Insert", kScanIns, 0, "ins"},
    {74, "Home", kScanHome, 0, "home"},
    {75, "PageUp", kScanPgUp, 0, "pgup"},
    {76, "Delete", kScanDel, 0, "del"},
    {77, "End", kScanEnd, 0, "end"},
    {78, "PageDown", kScanPgDn, 0, "pgdn"},
    {79, "ArrowRight", kScanRight, 0, "right"},
    {80, "ArrowLeft", kScanLeft, 0, "left"},
    {81, "ArrowDown", kScanDown, 0, "down"},
    {82, "ArrowUp", kScanUp, 0, "up"},
    {83, "NumLock", 0x45, 0, nullptr},
    {84, "NumpadDivide", 0x35, '/', nullptr},
    {85, "NumpadMultiply", 0x37, '*', nullptr},
    {86, "NumpadSubtract", 0x4A, '-', nullptr},
    {87, "NumpadAdd", 0x4E, '+', nullptr},
    {88, "NumpadEnter", 0x1C, 0, nullptr},
    {89, "Numpad1", kScanEnd, '1', nullptr},
    {90, "Numpad2", kScanDown, '2', nullptr},
    {91, "Numpad3", kScanPgDn, '3', nullptr},
    {92, "Numpad4", kScanLeft, '4', nullptr},
    {93, "Numpad5", 0x4C, '5', nullptr},
    {94, "Numpad6", kScanRight, '6', nullptr},
    {95, "Numpad7", kScanHome, '7', nullptr},
    {96, "Numpad8", kScanUp, '8', nullptr},
    {97, "Numpad9", kScanPgUp, '9', nullptr},
    {98, "Numpad0", kScanIns, '0', nullptr},
    {99, "NumpadDecimal", kScanDel, '.', nullptr},
    {100, "IntlBackslash", 0x56, 0, nullptr},
    {224, "ControlLeft", 0x1D, 0, nullptr},
    {225, "ShiftLeft", 0x2A, 0, nullptr},
    {226, "AltLeft", 0x38, 0, nullptr},
    {228, "ControlRight", 0x1D, 0, nullptr},
    {229, "ShiftRight", 0x36, 0, nullptr},
    {230, "AltRight", 0x38, 0, nullptr},
};

constexpr uint8_t kScanEsc = 0x01, kScanBackspace = 0x0E, kScanTab = 0x0F, kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39, kScanF1 = 0x3B, kScanF10 = 0x44, kScanIsoBackslash = 0x56;

// The main block of a US keyboard: the characters of its keys, by scan code.
struct KeyRow {
    uint8_t first;
    const char* plain;
    const char* shifted;
};
constexpr KeyRow kUsRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {kScanSpace, " ", " "},
};

// The character the US main-block key with this scan code types without
// Shift, or 0.
char us_character(uint8_t scan) {
    for (const KeyRow& r : kUsRows)
        for (int i = 0; r.plain[i]; ++i)
            if (r.first + i == scan) return r.plain[i];
    return 0;
}

// The scan code of the US main-block key that types `c`, or 0.
uint8_t us_scan_code(char c) {
    for (const KeyRow& r : kUsRows)
        for (int i = 0; r.plain[i]; ++i)
            if (r.plain[i] == c || r.shifted[i] == c) return static_cast<uint8_t>(r.first + i);
    return 0;
}

uint16_t word(uint8_t scan, uint8_t ascii) {
    return static_cast<uint16_t>(scan << 8 | ascii);
}

uint16_t extended(uint8_t scan) {
    return word(scan, 0);
}

// The cursor block (the keypad's keys without Num Lock share its codes).
bool is_navigation(const PcKey& k) {
    if (k.keypad) return false;
    switch (k.scan) {
    case kScanIns:
    case kScanDel:
    case kScanHome:
    case kScanEnd:
    case kScanPgUp:
    case kScanPgDn:
    case kScanUp:
    case kScanDown:
    case kScanLeft:
    case kScanRight:
        return true;
    default:
        return false;
    }
}

// Ctrl with a cursor-block key, by scan code.
uint16_t ctrl_navigation(uint8_t scan) {
    switch (scan) {
    case kScanLeft:
        return extended(0x73);
    case kScanRight:
        return extended(0x74);
    case kScanEnd:
        return extended(0x75);
    case kScanPgDn:
        return extended(0x76);
    case kScanHome:
        return extended(0x77);
    case kScanPgUp:
        return extended(0x84);
    default:
        return 0;
    }
}

// The keypad's digit keys and full stop: the character they type with Num
// Lock, 0 for the others.
char keypad_digit(const PcKey& k) {
    return (k.keypad >= '0' && k.keypad <= '9') || k.keypad == '.' ? k.keypad : 0;
}

// Alt with a key of the main block's top row (1 to 0, minus, equals): the
// BIOS's own codes, 78h on.
uint16_t alt_top_row(uint8_t scan) {
    if (scan >= 0x02 && scan <= 0x0D) return extended(static_cast<uint8_t>(0x78 + scan - 0x02));
    return 0;
}

// Ctrl with the punctuation and digit keys that give a control character.
uint16_t ctrl_punctuation(uint8_t scan) {
    switch (us_character(scan)) {
    case '2':
        return extended(scan); // NUL
    case '6':
        return word(scan, 0x1E);
    case '-':
        return word(scan, 0x1F);
    case '[':
        return word(scan, 0x1B);
    case ']':
        return word(scan, 0x1D);
    case '\\':
        return word(scan, 0x1C);
    default:
        return 0;
    }
}

// The keys that give their word at once, whatever else is held.
uint16_t fixed_key(uint8_t scan, bool shift, bool ctrl, bool alt, bool* fixed) {
    *fixed = true;
    switch (scan) {
    case kScanEsc:
        return alt ? 0 : word(kScanEsc, kKeyEsc);
    case kScanEnter:
        return alt ? 0 : ctrl ? word(kScanEnter, 0x0A) : word(kScanEnter, kKeyEnter);
    case kScanBackspace:
        return alt ? 0 : ctrl ? word(kScanBackspace, 0x7F) : word(kScanBackspace, kKeyBackspace);
    case kScanTab:
        return alt || ctrl ? 0 : shift ? extended(kScanTab) : word(kScanTab, kKeyTab);
    case kScanSpace:
        if (alt || ctrl) return word(kScanSpace, ' ');
        break;
    default:
        break;
    }
    *fixed = false;
    return 0;
}

} // namespace

const PcKey* key_for_usb(uint16_t usb) {
    for (const PcKey& k : kPcKeys)
        if (k.usb == usb) return &k;
    return nullptr;
}

const PcKey* key_for_code(std::string_view code) {
    for (const PcKey& k : kPcKeys)
        if (k.code && code == k.code) return &k;
    return nullptr;
}

bool key_code_at(int index, const char** code) {
    for (const PcKey& k : kPcKeys)
        if (k.code && index-- == 0) {
            *code = k.code;
            return true;
        }
    return false;
}

KeyDown key_down(const PcKey& key, char letter, uint8_t mods) {
    const bool shift = (mods & kModShift) != 0;
    const bool altgr = (mods & kModAltGr) != 0;
    const bool alt = (mods & kModAlt) != 0 && !altgr;
    const bool ctrl = (mods & kModCtrl) != 0 && !altgr;
    const uint8_t scan = key.scan;
    auto at_once = [](uint16_t w) { return KeyDown{w, false}; };

    if (!key.keypad && scan >= kScanF1 && scan <= kScanF10) {
        const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : kScanF1;
        return at_once(extended(static_cast<uint8_t>(base + scan - kScanF1)));
    }
    if (is_navigation(key)) {
        if (alt) return {};
        return at_once(ctrl ? ctrl_navigation(scan) : extended(scan));
    }
    if (const char c = keypad_digit(key)) {
        if (alt) return {}; // Alt with keypad digits composes a code: not modelled
        if (ctrl) return at_once(ctrl_navigation(scan));
        // Shift turns Num Lock's meaning round, as on a PC.
        const bool digits = ((mods & kModNumLock) != 0) != shift;
        if (digits) return at_once(word(scan, static_cast<uint8_t>(c)));
        return at_once(c == '5' ? 0 : extended(scan));
    }
    // The grey keypad keys type their character whatever Num Lock says.
    if (key.keypad) return at_once(alt || ctrl ? 0 : word(scan, static_cast<uint8_t>(key.keypad)));
    bool fixed = false;
    const uint16_t fixed_word = fixed_key(scan, shift, ctrl, alt, &fixed);
    if (fixed) return at_once(fixed_word);
    const char us = us_character(scan);
    if (us >= 'a' && us <= 'z') {
        if (alt) return at_once(extended(scan));
        // The letter the layout puts on the key, where it has one.
        if (ctrl)
            return at_once(word(scan, static_cast<uint8_t>((letter ? letter : us) - 'a' + 1)));
        return {word(scan, 0), true};
    }
    if (!us && scan != kScanIsoBackslash) return {}; // modifiers, locks, F11, F12 and the like
    if (alt) return at_once(alt_top_row(scan));
    if (ctrl) return at_once(ctrl_punctuation(scan));
    return {word(scan, 0), true};
}

uint16_t char_key_word(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return 0;
    return word(us_scan_code(c), u);
}

uint16_t typed_key_word(uint32_t code_point, uint8_t scan) {
    int code = -1;
    if (code_point >= 0x20 && code_point < 0x7F) {
        code = static_cast<int>(code_point);
    } else if (code_point >= 0x80) {
        for (int c = 0x80; c < 0x100 && code < 0; ++c)
            if (cp437_unicode[c] == code_point) code = c;
    }
    if (code < 0) return 0;
    if (scan == 0 && code < 0x80) scan = us_scan_code(static_cast<char>(code));
    // With a scan code, E0h in the low byte marks a grey key: the character
    // E0h comes as the keypad's Alt entry gives it, without one.
    if (code == 0xE0) scan = 0;
    return word(scan, static_cast<uint8_t>(code));
}

namespace {

// Key names ignore case; a single character is the character itself.
bool same_name(std::string_view name, const char* known) {
    return name.size() > 1 && name.size() == std::strlen(known) &&
           strncasecmp(name.data(), known, name.size()) == 0;
}

} // namespace

uint16_t named_key_word(std::string_view name) {
    for (const PcKey& k : kPcKeys)
        if (k.name && same_name(name, k.name)) {
            const KeyDown d = key_down(k, 0, 0);
            return d.awaits_text ? char_key_word(us_character(k.scan)) : d.word;
        }
    if (same_name(name, "ctrl+c")) return key_down(*key_for_code("KeyC"), 'c', kModCtrl).word;
    return name.size() == 1 ? char_key_word(name[0]) : 0;
}

std::string key_word_name(uint16_t word) {
    // Ctrl+Break: the BIOS stores a key word of 0.
    if (word == 0) return "ctrl+break";
    for (const PcKey& k : kPcKeys)
        if (k.name && named_key_word(k.name) == word) return k.name;
    if (named_key_word("ctrl+c") == word) return "ctrl+c";
    const char c = static_cast<char>(word & 0xFF);
    // '#' would start a comment.
    if (c > ' ' && c != '#' && char_key_word(c) == word) return std::string(1, c);
    return {};
}

std::string script_key_names() {
    std::string names;
    for (const PcKey& k : kPcKeys) {
        if (!k.name || std::strlen(k.name) < 2) continue;
        if (!names.empty()) names += ", ";
        names += k.name;
    }
    return names + ", ctrl+c";
}

} // namespace host
