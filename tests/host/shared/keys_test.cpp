// The table of PC keys: the harness's key words and the page's browser key
// names give the BIOS key words of a PC keyboard.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/shared/keys.h"

namespace {

struct NamedCase {
    const char* name;
    uint16_t word;
};

// Every key word a script may name, as the README lists them.
const NamedCase kNamed[] = {
    {"esc", 0x011B},
    {"enter", 0x1C0D},
    {"tab", 0x0F09},
    {"backspace", 0x0E08},
    {"space", 0x3920},
    {"up", 0x4800},
    {"down", 0x5000},
    {"left", 0x4B00},
    {"right", 0x4D00},
    {"home", 0x4700},
    {"end", 0x4F00},
    {"pgup", 0x4900},
    {"pgdn", 0x5100},
    {"ins", 0x5200},
    {"del", 0x5300},
    {"f1", 0x3B00},
    {"f5", 0x3F00},
    {"f10", 0x4400},
    {"ctrl+c", 0x2E03},
    {"a", 0x1E61},
    {"~", 0x297E},
    {"f11", 0},
    {"ctrl+d", 0},
    // Names ignore case; a single character is itself.
    {"Esc", 0x011B},
    {"PgDn", 0x5100},
    {"CTRL+C", 0x2E03},
    {"A", 0x1E41},
};

TEST(Keys, ScriptKeyWordsGiveTheirBiosWords) {
    for (const NamedCase& c : kNamed)
        EXPECT_EQ(host::named_key_word(c.name), c.word)
            << c.name << ": " << std::hex << host::named_key_word(c.name);
}

struct CodeCase {
    const char* code;
    uint8_t mods;
    char letter;
    uint16_t word;
    bool awaits_text;
};

// The page's keys by KeyboardEvent.code, including every on-screen key.
const CodeCase kCodes[] = {
    {"ArrowUp", 0, 0, 0x4800, false},
    {"ArrowDown", 0, 0, 0x5000, false},
    {"Home", 0, 0, 0x4700, false},
    {"End", 0, 0, 0x4F00, false},
    {"PageUp", 0, 0, 0x4900, false},
    {"PageDown", 0, 0, 0x5100, false},
    {"Enter", 0, 0, 0x1C0D, false},
    {"Escape", 0, 0, 0x011B, false},
    {"NumpadEnter", 0, 0, 0x1C0D, false},
    {"Numpad8", host::kModNumLock, 0, 0x4838, false},
    {"Numpad8", 0, 0, 0x4800, false},
    {"KeyQ", host::kModAltGr, 'q', 0x1000, true},
    {"KeyZ", host::kModCtrl, 'y', 0x2C19, false},
    {"Digit1", host::kModShift, 0, 0x0200, true},
    {"IntlBackslash", 0, 0, 0x5600, true},
    {"Backslash", host::kModCtrl, 0, 0x2B1C, false},
    {"ShiftLeft", host::kModShift, 0, 0, false},
};

TEST(Keys, BrowserKeyNamesGiveTheBiosWordsOfAPcKeyboard) {
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE(c.code);
        const host::PcKey* key = host::key_for_code(c.code);
        ASSERT_NE(key, nullptr);
        const host::KeyDown down = host::key_down(*key, c.letter, c.mods);
        EXPECT_EQ(down.word, c.word) << std::hex << down.word;
        EXPECT_EQ(down.awaits_text, c.awaits_text);
    }
    EXPECT_EQ(host::key_for_code("AudioVolumeUp"), nullptr);
    EXPECT_EQ(host::key_for_code(""), nullptr);
}

TEST(Keys, EveryBrowserKeyNameIsOneKey) {
    // The names the page learns are distinct, and each finds its own key.
    std::set<std::string> seen;
    const char* code = nullptr;
    for (int i = 0; host::key_code_at(i, &code); ++i) {
        EXPECT_TRUE(seen.insert(code).second) << code;
        const host::PcKey* key = host::key_for_code(code);
        ASSERT_NE(key, nullptr) << code;
        EXPECT_STREQ(key->code, code);
    }
    EXPECT_NE(seen.count("ArrowUp"), 0u);
}

} // namespace
