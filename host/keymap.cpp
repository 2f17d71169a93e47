// Host keys as the BIOS of a PC with an enhanced keyboard stores them:
// ASCII in the low byte, the scan code in the high byte, and ASCII 0 for
// the extended keys. Combinations that only the enhanced services 10h/11h
// report (Alt with the cursor keys, Ctrl+Up and the like) give nothing, as
// the compatible services drop them.
#include "host/cp437.h"
#include "host/pc_keys.h"
#include "host/script.h"
#include "host/window.h"

namespace host {

namespace {

uint16_t word(uint8_t scan, uint8_t ascii) {
    return static_cast<uint16_t>(scan << 8 | ascii);
}

uint16_t extended(uint8_t scan) {
    return word(scan, 0);
}

bool is_letter(SDL_Scancode sc) {
    return sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z;
}

// The cursor block and the keypad's keys without Num Lock.
bool is_navigation(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
        return true;
    default:
        return false;
    }
}

// Ctrl with a cursor-block key, by scan code.
uint16_t ctrl_navigation(uint8_t scan) {
    switch (scan) {
    case 0x4B:
        return extended(0x73); // Left
    case 0x4D:
        return extended(0x74); // Right
    case 0x4F:
        return extended(0x75); // End
    case 0x51:
        return extended(0x76); // PgDn
    case 0x47:
        return extended(0x77); // Home
    case 0x49:
        return extended(0x84); // PgUp
    default:
        return 0;
    }
}

// The keypad's digit keys and full stop: the character they type with Num
// Lock, 0 for the others.
char keypad_digit(const PcKey& k) {
    return (k.keypad >= '0' && k.keypad <= '9') || k.keypad == '.' ? k.keypad : 0;
}

// Alt with a key of the main block's top row: the BIOS's own codes.
uint16_t alt_top_row(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return extended(static_cast<uint8_t>(0x78 + (sc - SDL_SCANCODE_1)));
    if (sc == SDL_SCANCODE_MINUS) return extended(0x82);
    if (sc == SDL_SCANCODE_EQUALS) return extended(0x83);
    return 0;
}

// Ctrl with the punctuation and digit keys that give a control character.
uint16_t ctrl_punctuation(SDL_Scancode sc, uint8_t scan) {
    switch (sc) {
    case SDL_SCANCODE_2:
        return extended(scan); // NUL
    case SDL_SCANCODE_6:
        return word(scan, 0x1E);
    case SDL_SCANCODE_MINUS:
        return word(scan, 0x1F);
    case SDL_SCANCODE_LEFTBRACKET:
        return word(scan, 0x1B);
    case SDL_SCANCODE_RIGHTBRACKET:
        return word(scan, 0x1D);
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return word(scan, 0x1C);
    default:
        return 0;
    }
}

} // namespace

uint8_t pc_scan_code(SDL_Scancode sc) {
    const PcKey* k = find_key(sc);
    return k ? k->scan : 0;
}

KeyDown map_key_down(SDL_Scancode sc, SDL_Keycode keycode, uint16_t mods) {
    const bool shift = (mods & KMOD_SHIFT) != 0;
    // Right Alt is taken as AltGr, which types characters; Ctrl with it too.
    const bool altgr = (mods & (KMOD_RALT | KMOD_MODE)) != 0;
    const bool alt = (mods & KMOD_LALT) != 0 && !altgr;
    const bool ctrl = (mods & KMOD_CTRL) != 0 && !altgr;
    const PcKey* key = find_key(sc);
    if (!key) return {};
    const uint8_t scan = key->scan;
    auto at_once = [](uint16_t w) { return KeyDown{w, false}; };

    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
        const int i = sc - SDL_SCANCODE_F1;
        const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
        return at_once(extended(static_cast<uint8_t>(base + i)));
    }
    if (is_navigation(sc)) {
        if (alt) return {};
        return at_once(ctrl ? ctrl_navigation(scan) : extended(scan));
    }
    if (const char c = keypad_digit(*key)) {
        if (alt) return {}; // Alt with keypad digits composes a code: not modelled
        if (ctrl) return at_once(ctrl_navigation(scan));
        // Shift turns Num Lock's meaning round, as on a PC.
        const bool digits = ((mods & KMOD_NUM) != 0) != shift;
        if (digits) return at_once(word(scan, static_cast<uint8_t>(c)));
        return at_once(c == '5' ? 0 : extended(scan));
    }
    // The grey keypad keys type their character whatever Num Lock says.
    if (key->keypad)
        return at_once(alt || ctrl ? 0 : word(scan, static_cast<uint8_t>(key->keypad)));
    switch (sc) {
    case SDL_SCANCODE_ESCAPE:
        return at_once(alt ? 0 : 0x011B);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return at_once(alt ? 0 : ctrl ? 0x1C0A : 0x1C0D);
    case SDL_SCANCODE_BACKSPACE:
        return at_once(alt ? 0 : ctrl ? 0x0E7F : 0x0E08);
    case SDL_SCANCODE_TAB:
        return at_once(alt || ctrl ? 0 : shift ? 0x0F00 : 0x0F09);
    case SDL_SCANCODE_SPACE:
        if (alt || ctrl) return at_once(0x3920);
        break;
    default:
        break;
    }
    if (is_letter(sc)) {
        if (alt) return at_once(extended(scan));
        if (ctrl) {
            // The letter the layout puts on the key, where it has one.
            const int letter =
                keycode >= 'a' && keycode <= 'z' ? keycode - 'a' : sc - SDL_SCANCODE_A;
            return at_once(word(scan, static_cast<uint8_t>(letter + 1)));
        }
        return {word(scan, 0), true};
    }
    const bool types = (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) ||
                       (sc >= SDL_SCANCODE_SPACE && sc <= SDL_SCANCODE_SLASH) ||
                       sc == SDL_SCANCODE_NONUSBACKSLASH;
    if (!types) return {}; // modifiers, locks, F11, F12 and the like
    if (alt) return at_once(alt_top_row(sc));
    if (ctrl) return at_once(ctrl_punctuation(sc, scan));
    return {word(scan, 0), true};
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
    if (scan == 0 && code < 0x80)
        scan = static_cast<uint8_t>(char_key_word(static_cast<char>(code)) >> 8);
    // With a scan code, E0h in the low byte marks a grey key: the character
    // E0h comes as the keypad's Alt entry gives it, without one.
    if (code == 0xE0) scan = 0;
    return word(scan, static_cast<uint8_t>(code));
}

} // namespace host
