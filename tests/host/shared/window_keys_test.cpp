// The window's keys as a table without SDL: the keys it matches, and the
// rows --help and the manual page list.
#include "host/shared/window_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/shared/help.h"
#include "host/shared/keys.h"

namespace {

using host::Request;

TEST(WindowKeyTable, MatchesTheKeyWithTheModifiersItNeeds) {
    struct Case {
        const char* what;
        uint16_t usb;
        uint8_t held;
        Request request;
    };
    const Case cases[] = {
        {"Ctrl+F5", 62, host::kCtrl, Request::screenshot},
        {"Ctrl+Alt+F5", 62, host::kCtrl | host::kAlt, Request::screenshot},
        {"Ctrl+F6", 63, host::kCtrl, Request::record},
        {"F6", 63, host::kAnyMods, Request::none},
        {"F5", 62, host::kAnyMods, Request::none},
        {"Alt+F5", 62, host::kAlt, Request::none},
        {"Alt+keypad Enter", 88, host::kAlt, Request::fullscreen},
        {"F12", 69, host::kAnyMods, Request::aspect},
        {"Ctrl+F7", 64, host::kCtrl, Request::gif},
        {"F7, the program's", 64, host::kAnyMods, Request::none},
        {"the ISO key left of Enter, which has no code", 50, host::kCtrl, Request::none},
        {"no PC key", 0xFFFF, host::kCtrl | host::kAlt, Request::none},
    };
    for (const Case& c : cases) EXPECT_EQ(host::window_key(c.usb, c.held), c.request) << c.what;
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
