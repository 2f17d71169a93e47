// The keys of the PC keyboard, the one place the front ends and the harness
// take them from: each key's set-1 scan code, its USB HID usage id (which
// SDL's scan codes are), its browser name (KeyboardEvent.code) and its word
// in the harness's scripts, and what a key going down gives the BIOS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// A key of the PC keyboard. `keypad` is the character a keypad key types
// (the digits and the full stop only with Num Lock); `name` is the key's
// word in scripts (`key up`), or null.
struct PcKey {
    uint16_t usb;
    const char* code;
    uint8_t scan;
    char keypad;
    const char* name;
};

// The key with this USB HID usage id (an SDL scan code), or null.
const PcKey* key_for_usb(uint16_t usb);
// The key with this KeyboardEvent.code, or null.
const PcKey* key_for_code(std::string_view code);
// Every key's KeyboardEvent.code, in turn: false past the last.
bool key_code_at(int index, const char** code);

// The modifiers held with a key, as bits. Right Alt counts as AltGr (which
// types characters), not as Alt.
enum KeyMod : uint8_t {
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
    kModAltGr = 8,
    kModNumLock = 16,
};

// What a key going down gives the BIOS of a PC with an enhanced keyboard.
// Keys that type a character leave it to the text that follows
// (`awaits_text`, with the key's scan code in `word`'s high byte); all
// others give their key word at once, or 0 when a PC keyboard gives nothing
// for them.
struct KeyDown {
    uint16_t word = 0;
    bool awaits_text = false;
};
// `letter` is the lower-case letter the layout puts on the key, or 0: Ctrl
// with it gives that letter's control character.
KeyDown key_down(const PcKey& key, char letter, uint8_t mods);

// The key word of a typed character (a Unicode code point) on the key with
// the scan code `scan`; with `scan` 0, that of the US key typing it. 0 for a
// character that code page 437 lacks or that is a control character.
uint16_t typed_key_word(uint32_t code_point, uint8_t scan);

// The key word of a printable ASCII character on a US keyboard, or 0.
uint16_t char_key_word(char c);
// The key word of a script's key word (`esc`, `f1`, `ctrl+c` in any case,
// or one printable character), or 0 for an unknown one.
uint16_t named_key_word(std::string_view name);
// The script word that gives exactly this key word, or empty for none.
std::string key_word_name(uint16_t word);
// The key words of more than one character, as a list for messages.
std::string script_key_names();

} // namespace host
