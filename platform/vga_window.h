// Inline access to the A000h graphics window, kept apart so that pixel
// stores cost no call. A DOS build replaces these with far-pointer accesses.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

// The adapter's memory as the CPU sees it through A000h, with the decoding
// state that the sequencer and graphics controller registers select. The
// four planes are interleaved: byte 4 * offset + p is plane p at `offset`,
// which is also the order in which the unchained screen shows the pixels.
struct VgaWindow {
    uint8_t* vram = nullptr; // 4 x 65,536 bytes
    uint32_t write_mask = 0; // map mask, one byte of ones per enabled plane
    uint32_t read_shift = 0; // 8 x read map select
    bool planar = false;     // chain-4 off and A000h decoded: the fast path
};

namespace detail {
extern VgaWindow* a000;
void a000_store8_slow(uint16_t offset, uint8_t value);
uint8_t a000_load8_slow(uint16_t offset);
} // namespace detail

inline void a000_store8(uint16_t offset, uint8_t value) {
    VgaWindow& w = *detail::a000;
    if (!w.planar) return detail::a000_store8_slow(offset, value);
    uint8_t* cell = w.vram + static_cast<uint32_t>(offset) * 4;
    uint32_t old;
    std::memcpy(&old, cell, 4);
    const uint32_t merged = (old & ~w.write_mask) | ((value * 0x01010101u) & w.write_mask);
    std::memcpy(cell, &merged, 4);
}

inline void a000_store32(uint16_t offset, uint32_t value) {
    // A dword store is four byte stores at consecutive offsets, low byte first.
    for (int k = 0; k < 4; ++k)
        a000_store8(static_cast<uint16_t>(offset + k), static_cast<uint8_t>(value >> (8 * k)));
}

inline uint8_t a000_load8(uint16_t offset) {
    VgaWindow& w = *detail::a000;
    if (!w.planar) return detail::a000_load8_slow(offset);
    uint32_t cell;
    std::memcpy(&cell, w.vram + static_cast<uint32_t>(offset) * 4, 4);
    return static_cast<uint8_t>(cell >> w.read_shift);
}

} // namespace platform
