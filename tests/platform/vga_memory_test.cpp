// The A000h window as the CPU sees it: plane selection for stores and loads,
// 16-bit offsets, and chained against unchained addressing.
#include <cstdint>

#include "tests/support/test_machine.h"

namespace {

using platform::a000_load8;
using platform::a000_store32;
using platform::a000_store8;

class WindowTest : public testing_support::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        enter_planar_mode();
    }
    void map_mask(uint8_t mask) { platform::out16(0x3C4, static_cast<uint16_t>(mask << 8 | 0x02)); }
    void read_map(uint8_t select) {
        platform::out16(0x3CE, static_cast<uint16_t>(select << 8 | 0x04));
    }
    uint8_t& plane(int p, uint16_t offset) { return machine.vga.vram[offset * 4u + p]; }
    uint8_t plane_far(int p, uint32_t offset) const { return machine.vga.vram.at(offset * 4u + p); }
    void fill_planes(uint16_t offset, uint8_t value) {
        for (int p = 0; p < 4; ++p) plane(p, offset) = value;
    }
};

TEST_F(WindowTest, ByteStoreReachesExactlyTheEnabledPlanesForEveryMapMask) {
    // All 256 map mask values: only bits 0-3 count.
    constexpr uint16_t kAt = 0x1234;
    for (int mask = 0; mask < 256; ++mask) {
        SCOPED_TRACE(mask);
        for (uint16_t o = kAt - 1; o <= kAt + 1; ++o) fill_planes(o, 0xEE);
        map_mask(static_cast<uint8_t>(mask));
        a000_store8(kAt, 0x5A);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(plane(p, kAt), (mask >> p) & 1 ? 0x5A : 0xEE) << "plane " << p;
            EXPECT_EQ(plane(p, kAt - 1), 0xEE);
            EXPECT_EQ(plane(p, kAt + 1), 0xEE);
        }
    }
}

TEST_F(WindowTest, DwordStoreWritesFourOffsetsInEachEnabledPlane) {
    for (uint16_t o = 0x1FFF; o <= 0x2004; ++o) fill_planes(o, 0xEE);
    map_mask(0xA5); // planes 0 and 2; the high nibble is ignored
    a000_store32(0x2000, 0x44332211);
    const uint8_t low_first[] = {0x11, 0x22, 0x33, 0x44};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const bool enabled = p == 0 || p == 2;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(plane(p, static_cast<uint16_t>(0x2000 + k)), enabled ? low_first[k] : 0xEE);
        EXPECT_EQ(plane(p, 0x1FFF), 0xEE);
        EXPECT_EQ(plane(p, 0x2004), 0xEE);
    }
}

TEST_F(WindowTest, ByteFillStoresEveryOffsetOfTheRunInTheEnabledPlanes) {
    // All four planes (one run in the model), some planes (store by store),
    // and a run that wraps past FFFFh.
    const struct {
        uint8_t mask;
        uint16_t offset, count;
    } cases[] = {{0x0F, 0x3001, 7},
                 {0x09, 0x3001, 7},
                 {0x02, 0x3001, 1},
                 {0x0F, 0x3001, 0},
                 {0x0F, 0xFFFD, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mask " << int{c.mask} << ", " << c.count << " from " << c.offset);
        for (uint16_t k = 0; k < c.count + 2; ++k)
            fill_planes(static_cast<uint16_t>(c.offset - 1 + k), 0xEE);
        map_mask(c.mask);
        platform::a000_fill8(c.offset, 0x5A, c.count);
        for (int p = 0; p < 4; ++p) {
            const bool enabled = (c.mask >> p) & 1;
            EXPECT_EQ(plane(p, static_cast<uint16_t>(c.offset - 1)), 0xEE) << "plane " << p;
            for (uint16_t k = 0; k < c.count; ++k)
                EXPECT_EQ(plane(p, static_cast<uint16_t>(c.offset + k)), enabled ? 0x5A : 0xEE)
                    << "plane " << p << ", byte " << k;
            EXPECT_EQ(plane(p, static_cast<uint16_t>(c.offset + c.count)), 0xEE) << "plane " << p;
        }
    }
}

TEST_F(WindowTest, ByteLoadComesFromThePlaneTheReadMapSelectNames) {
    constexpr uint16_t kAt = 0xBEEF;
    for (int p = 0; p < 4; ++p) plane(p, kAt) = static_cast<uint8_t>(0xA0 + p);
    for (int select = 0; select < 256; ++select) {
        SCOPED_TRACE(select);
        read_map(static_cast<uint8_t>(select));
        // The map mask has no say in reads.
        map_mask(static_cast<uint8_t>(select >> 2));
        EXPECT_EQ(a000_load8(kAt), 0xA0 + (select & 3));
    }
}

TEST_F(WindowTest, OffsetsWrapAtSixtyFourKilobytes) {
    map_mask(0x0F);
    a000_store32(0xFFFE, 0x44332211);
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(plane(p, 0xFFFE), 0x11);
        EXPECT_EQ(plane(p, 0xFFFF), 0x22);
        EXPECT_EQ(plane(p, 0x0000), 0x33);
        EXPECT_EQ(plane(p, 0x0001), 0x44);
    }
    // The card's planes go on beyond 64 KB, where the window does not reach.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(plane_far(p, 0x10000), 0) << "plane " << p;
    read_map(3);
    EXPECT_EQ(a000_load8(0x0001), 0x44);
}

using ChainFourTest = testing_support::MachineTest;

TEST_F(ChainFourTest, OnAfterTheBiosModeSetAndOffOnceMemoryModeIs06) {
    platform::Regs r;
    r.ax = 0x4F02;
    r.bx = 0x0100;
    platform::int10(r);
    auto at = [&](int p, uint16_t o) { return machine.vga.plane_byte(p, o); };

    // Chained: the low two address bits pick the plane, and the byte lands
    // at the address with those bits cleared, as the CRTC's doubleword
    // addressing fetches it.
    platform::a000_store8(0x0101, 0x77);
    for (int p = 0; p < 4; ++p)
        for (uint16_t o = 0x0100; o <= 0x0103; ++o)
            EXPECT_EQ(at(p, o), p == 1 && o == 0x0100 ? 0x77 : 0) << p << " " << o;
    EXPECT_EQ(platform::a000_load8(0x0101), 0x77);
    EXPECT_EQ(platform::a000_load8(0x0100), 0x00);

    platform::out16(0x3C4, 0x0604);
    platform::out16(0x3C4, 0x0F02);
    platform::a000_store8(0x0101, 0x33);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(at(p, 0x0101), 0x33) << "unchained: every enabled plane";
        EXPECT_EQ(at(p, 0x0100), p == 1 ? 0x77 : 0);
    }
    platform::out16(0x3CE, 0x0104);
    EXPECT_EQ(platform::a000_load8(0x0100), 0x77);
}

} // namespace
