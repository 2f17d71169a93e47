// A host that types a script of BIOS key words one at a time, each when the
// program waits for a key, and can look at the screen just before.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/test_machine.h"

namespace console_tests {

constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kBackspace = 0x0E08;
constexpr uint16_t kHome = 0x4700, kUp = 0x4800, kPgUp = 0x4900, kLeft = 0x4B00;
constexpr uint16_t kRight = 0x4D00, kEnd = 0x4F00, kDown = 0x5000, kPgDn = 0x5100;
constexpr uint16_t kDelete = 0x5300, kF1 = 0x3B00;

// The key word of a plain character typed on the main block.
inline uint16_t key(char c) {
    return static_cast<uint8_t>(c);
}

struct KeyedHost : testing_support::ExitingHost {
    std::vector<uint16_t> keys;
    size_t next = 0;
    // Called at each wait with the number of keys typed so far.
    std::function<void(platform::Machine&, size_t)> before_key;

    void input(platform::Machine& m, platform::InputCall call) override {
        if (call != platform::InputCall::key_wait || !m.keyboard.empty()) return;
        if (before_key) before_key(m, next);
        if (next < keys.size()) {
            m.keyboard.store(keys[next++]);
            return;
        }
        // Out of script: end whatever waits, so that the test fails
        // instead of hanging.
        ADD_FAILURE() << "the program waited for a key after the script's " << keys.size();
        m.keyboard.store(kEsc);
    }
    size_t keys_left() const { return keys.size() - next; }
};

} // namespace console_tests
