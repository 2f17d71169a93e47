// The VGA adapter's ports, register indices and bits, and the unchained
// screen's addressing: one set of names for the program and the model.
#pragma once

#include <cstdint>

namespace vga {

// ---- ports -----------------------------------------------------------------

constexpr uint16_t kPortSeqIndex = 0x3C4, kPortSeqData = 0x3C5;
constexpr uint16_t kPortDacReadIndex = 0x3C7, kPortDacWriteIndex = 0x3C8, kPortDacData = 0x3C9;
constexpr uint16_t kPortGcIndex = 0x3CE, kPortGcData = 0x3CF;
constexpr uint16_t kPortCrtcIndex = 0x3D4, kPortCrtcData = 0x3D5;
constexpr uint16_t kPortInputStatus1 = 0x3DA;

// ---- register indices ------------------------------------------------------

constexpr uint8_t kSeqClockingMode = 0x01;
constexpr uint8_t kSeqMapMask = 0x02;
constexpr uint8_t kSeqMemoryMode = 0x04;
constexpr uint8_t kGcReadMapSelect = 0x04;
constexpr uint8_t kGcMiscellaneous = 0x06;
constexpr uint8_t kCrtcUnderline = 0x14;
constexpr uint8_t kCrtcModeControl = 0x17;

// ---- register bits ---------------------------------------------------------

constexpr uint8_t kClockingScreenOff = 0x20; // sequencer 01h, bit 5
constexpr uint8_t kMemoryModeChain4 = 0x08;  // sequencer 04h, bit 3
constexpr uint8_t kStatusRetrace = 0x08;     // input status 1, bit 3

// ---- the unchained 640-pixel screen ----------------------------------------

// Byte offset of pixel (x, y) in every plane: y * 160 + x div 4, in 16 bits.
inline uint16_t pixel_offset(int16_t x, int16_t y) {
    const uint16_t row = static_cast<uint16_t>(y);
    return static_cast<uint16_t>((row << 7) + (row << 5) + (static_cast<uint16_t>(x) >> 2));
}

} // namespace vga
