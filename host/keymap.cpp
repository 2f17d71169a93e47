// Host keys as the BIOS of a PC with an enhanced keyboard stores them:
// ASCII in the low byte, the scan code in the high byte, and ASCII 0 for
// the extended keys. Combinations that only the enhanced services 10h/11h
// report (Alt with the cursor keys, Ctrl+Up and the like) give nothing, as
// the compatible services drop them.
#include "host/script.h"
#include "host/window.h"

extern const uint16_t cp437_unicode[256];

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
char keypad_character(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_KP_0:
        return '0';
    case SDL_SCANCODE_KP_1:
        return '1';
    case SDL_SCANCODE_KP_2:
        return '2';
    case SDL_SCANCODE_KP_3:
        return '3';
    case SDL_SCANCODE_KP_4:
        return '4';
    case SDL_SCANCODE_KP_5:
        return '5';
    case SDL_SCANCODE_KP_6:
        return '6';
    case SDL_SCANCODE_KP_7:
        return '7';
    case SDL_SCANCODE_KP_8:
        return '8';
    case SDL_SCANCODE_KP_9:
        return '9';
    case SDL_SCANCODE_KP_PERIOD:
        return '.';
    default:
        return 0;
    }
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
    // The letters in SDL's (alphabetical) order.
    static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (is_letter(sc)) return letters[sc - SDL_SCANCODE_A];
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return static_cast<uint8_t>(0x02 + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return static_cast<uint8_t>(0x3B + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_RETURN:
        return 0x1C;
    case SDL_SCANCODE_ESCAPE:
        return 0x01;
    case SDL_SCANCODE_BACKSPACE:
        return 0x0E;
    case SDL_SCANCODE_TAB:
        return 0x0F;
    case SDL_SCANCODE_SPACE:
        return 0x39;
    case SDL_SCANCODE_MINUS:
        return 0x0C;
    case SDL_SCANCODE_EQUALS:
        return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0x1B;
    case SDL_SCANCODE_BACKSLASH:
        return 0x2B;
    case SDL_SCANCODE_NONUSHASH:
        return 0x2B; // the key left of Enter on ISO keyboards
    case SDL_SCANCODE_SEMICOLON:
        return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
        return 0x28;
    case SDL_SCANCODE_GRAVE:
        return 0x29;
    case SDL_SCANCODE_COMMA:
        return 0x33;
    case SDL_SCANCODE_PERIOD:
        return 0x34;
    case SDL_SCANCODE_SLASH:
        return 0x35;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return 0x56;
    case SDL_SCANCODE_CAPSLOCK:
        return 0x3A;
    case SDL_SCANCODE_F11:
        return 0x57;
    case SDL_SCANCODE_F12:
        return 0x58;
    case SDL_SCANCODE_PRINTSCREEN:
        return 0x37;
    case SDL_SCANCODE_SCROLLLOCK:
        return 0x46;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return 0x45;
    case SDL_SCANCODE_INSERT:
        return 0x52;
    case SDL_SCANCODE_HOME:
        return 0x47;
    case SDL_SCANCODE_PAGEUP:
        return 0x49;
    case SDL_SCANCODE_DELETE:
        return 0x53;
    case SDL_SCANCODE_END:
        return 0x4F;
    case SDL_SCANCODE_PAGEDOWN:
        return 0x51;
    case SDL_SCANCODE_RIGHT:
        return 0x4D;
    case SDL_SCANCODE_LEFT:
        return 0x4B;
    case SDL_SCANCODE_DOWN:
        return 0x50;
    case SDL_SCANCODE_UP:
        return 0x48;
    // The grey keypad keys report the compatible codes of the keys they copy.
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x35;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x37;
    case SDL_SCANCODE_KP_MINUS:
        return 0x4A;
    case SDL_SCANCODE_KP_PLUS:
        return 0x4E;
    case SDL_SCANCODE_KP_ENTER:
        return 0x1C;
    case SDL_SCANCODE_KP_1:
        return 0x4F;
    case SDL_SCANCODE_KP_2:
        return 0x50;
    case SDL_SCANCODE_KP_3:
        return 0x51;
    case SDL_SCANCODE_KP_4:
        return 0x4B;
    case SDL_SCANCODE_KP_5:
        return 0x4C;
    case SDL_SCANCODE_KP_6:
        return 0x4D;
    case SDL_SCANCODE_KP_7:
        return 0x47;
    case SDL_SCANCODE_KP_8:
        return 0x48;
    case SDL_SCANCODE_KP_9:
        return 0x49;
    case SDL_SCANCODE_KP_0:
        return 0x52;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x53;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return 0x1D;
    case SDL_SCANCODE_LSHIFT:
        return 0x2A;
    case SDL_SCANCODE_RSHIFT:
        return 0x36;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return 0x38;
    default:
        return 0;
    }
}

KeyDown map_key_down(SDL_Scancode sc, SDL_Keycode keycode, uint16_t mods) {
    const bool shift = (mods & KMOD_SHIFT) != 0;
    // Right Alt is taken as AltGr, which types characters; Ctrl with it too.
    const bool altgr = (mods & (KMOD_RALT | KMOD_MODE)) != 0;
    const bool alt = (mods & KMOD_LALT) != 0 && !altgr;
    const bool ctrl = (mods & KMOD_CTRL) != 0 && !altgr;
    const uint8_t scan = pc_scan_code(sc);
    if (scan == 0) return {};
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
    if (const char c = keypad_character(sc)) {
        if (alt) return {}; // Alt with keypad digits composes a code: not modelled
        if (ctrl) return at_once(ctrl_navigation(scan));
        // Shift turns Num Lock's meaning round, as on a PC.
        const bool digits = ((mods & KMOD_NUM) != 0) != shift;
        if (digits) return at_once(word(scan, static_cast<uint8_t>(c)));
        return at_once(c == '5' ? 0 : extended(scan));
    }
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
    case SDL_SCANCODE_KP_DIVIDE:
        return at_once(alt || ctrl ? 0 : word(scan, '/'));
    case SDL_SCANCODE_KP_MULTIPLY:
        return at_once(alt || ctrl ? 0 : word(scan, '*'));
    case SDL_SCANCODE_KP_MINUS:
        return at_once(alt || ctrl ? 0 : word(scan, '-'));
    case SDL_SCANCODE_KP_PLUS:
        return at_once(alt || ctrl ? 0 : word(scan, '+'));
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
