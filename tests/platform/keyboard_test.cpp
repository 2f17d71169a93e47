// The BIOS key buffer, INT 16h and DOS's keyboard services over it.
#include <cstdint>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

using platform::Regs;

uint8_t store_key(uint16_t key) {
    Regs r;
    r.ax = 0x0500;
    r.cx = key;
    platform::int16(r);
    return platform::low(r.ax);
}

uint16_t read_key() {
    Regs r;
    r.ax = 0x0000;
    platform::int16(r);
    return r.ax;
}

using KeyboardTest = testing_support::MachineTest;

TEST_F(KeyboardTest, RingOfSixteenSlotsHoldsFifteenKeysInOrder) {
    // Three rounds, so that the head and tail pass the end of the ring.
    uint16_t next = 0x1000;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint16_t> stored;
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(store_key(next), 0) << k;
            stored.push_back(next++);
        }
        EXPECT_EQ(store_key(0xFFFF), 1) << "the sixteenth key does not fit";
        EXPECT_TRUE(machine.keyboard.full());
        for (uint16_t key : stored) EXPECT_EQ(read_key(), key);
        EXPECT_TRUE(machine.keyboard.empty());
        store_key(next++);
        read_key(); // moves the ring's start for the next round
    }
}

TEST_F(KeyboardTest, BiosReadReportsGreyBlockKeysAsExtended) {
    store_key(0x48E0); // Up on the grey block
    store_key(0x1C0D);
    EXPECT_EQ(read_key(), 0x4800);
    EXPECT_EQ(read_key(), 0x1C0D);
}

TEST_F(KeyboardTest, DosGivesCharactersAndExtendedKeysInTwoReads) {
    struct Case {
        const char* name;
        uint16_t key;
        std::vector<uint8_t> reads;
    };
    const Case cases[] = {
        {"a", 0x1E61, {0x61}},     {"Enter", 0x1C0D, {13}},        {"Esc", 0x011B, {27}},
        {"Up", 0x4800, {0, 0x48}}, {"grey Up", 0x48E0, {0, 0x48}}, {"F10", 0x4400, {0, 0x44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(platform::dos_input_ready());
        store_key(c.key);
        for (uint8_t expected : c.reads) {
            EXPECT_TRUE(platform::dos_input_ready());
            EXPECT_EQ(platform::dos_read_char(), expected);
        }
        EXPECT_FALSE(platform::dos_input_ready()) << "nothing left after the key";
        EXPECT_TRUE(machine.keyboard.empty());
    }
}

// A keyboard that someone types on only after the program has waited a while.
struct LateTypist : testing_support::ExitingHost {
    int waits = 0;
    void input(platform::Machine& m, platform::InputCall call) override {
        if (call == platform::InputCall::key_wait && ++waits == 3) m.keyboard.store(0x2D78);
    }
};

TEST(KeyboardWait, ReadsWaitUntilTheHostSuppliesAKey) {
    LateTypist host;
    platform::Machine machine(&host);
    platform::attach(machine);
    EXPECT_FALSE(platform::dos_input_ready());
    EXPECT_EQ(platform::dos_read_char(), 'x');
    EXPECT_EQ(host.waits, 3);
    host.waits = 0;
    EXPECT_EQ(read_key(), 0x2D78);
    EXPECT_EQ(host.waits, 3);
}

} // namespace
