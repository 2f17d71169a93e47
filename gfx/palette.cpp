// The DAC's colour table. Reads select their first entry through the read
// index (3C7h) and writes through the write index (3C8h); the DAC then steps
// through red, green, blue and on to the next entry by itself.
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"

uint8_t palette_work_table[768];

namespace {

// A count past 21,845 entries is more than one string transfer can carry;
// 65,535 is a whole number of triplets, so the chunks keep the stepping.
constexpr uint16_t kMaxBlock = 0xFFFF;

void write_data(const uint8_t* bytes, uint32_t n) {
    for (; n > kMaxBlock; n -= kMaxBlock, bytes += kMaxBlock)
        platform::out8_block(vga::kPortDacData, bytes, kMaxBlock);
    platform::out8_block(vga::kPortDacData, bytes, static_cast<uint16_t>(n));
}

void read_data(uint8_t* bytes, uint32_t n) {
    for (; n > kMaxBlock; n -= kMaxBlock, bytes += kMaxBlock)
        platform::in8_block(vga::kPortDacData, bytes, kMaxBlock);
    platform::in8_block(vga::kPortDacData, bytes, static_cast<uint16_t>(n));
}

// (v + d) mod 256, then 64 taken off once when above 63: for d up to 63 the
// result is (v + d) mod 64; otherwise the DAC's low six bits make it so.
uint8_t shifted(uint8_t v, uint8_t d) {
    uint8_t s = static_cast<uint8_t>(v + d);
    if (s > 63) s = static_cast<uint8_t>(s - 64);
    return s;
}

} // namespace

void set_palette_range(uint8_t first, uint16_t count, const uint8_t* table) {
    platform::out8(vga::kPortDacWriteIndex, first);
    write_data(table, count * 3u);
}

void get_palette_range(uint8_t first, uint16_t count, uint8_t* table) {
    platform::out8(vga::kPortDacReadIndex, first);
    read_data(table, count * 3u);
}

void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    platform::out8(vga::kPortDacWriteIndex, index);
    platform::out8(vga::kPortDacData, red);
    platform::out8(vga::kPortDacData, green);
    platform::out8(vga::kPortDacData, blue);
}

void get_palette_entry(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue) {
    platform::out8(vga::kPortDacReadIndex, index);
    *red = platform::in8(vga::kPortDacData);
    *green = platform::in8(vga::kPortDacData);
    *blue = platform::in8(vga::kPortDacData);
}

void shift_palette(uint8_t dr, uint8_t dg, uint8_t db) {
    platform::out8(vga::kPortDacReadIndex, 0);
    platform::in8_block(vga::kPortDacData, palette_work_table, sizeof palette_work_table);
    constexpr uint16_t kTableBytes = sizeof palette_work_table;
    for (uint16_t i = 0; i < kTableBytes; i = static_cast<uint16_t>(i + 3)) {
        palette_work_table[i] = shifted(palette_work_table[i], dr);
        palette_work_table[i + 1] = shifted(palette_work_table[i + 1], dg);
        palette_work_table[i + 2] = shifted(palette_work_table[i + 2], db);
    }
    platform::out8(vga::kPortDacWriteIndex, 0);
    platform::out8_block(vga::kPortDacData, palette_work_table, sizeof palette_work_table);
}
