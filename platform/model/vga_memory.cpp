// Video memory as the CPU reaches it through the A000h, B000h and B800h
// windows.
#include <bit>

#include "platform/model/machine.h"

namespace platform {

namespace {

// Memory map field of graphics controller 06h: 0 A000h 128 KB, 1 A000h
// 64 KB, 2 B000h 32 KB, 3 B800h 32 KB.
int memory_map(const Vga& vga) {
    return (vga.gc[kGcMiscellaneous] >> 2) & 3;
}

bool chain4(const Vga& vga) {
    return (vga.seq[kSeqMemoryMode] & kMemoryModeChain4) != 0;
}

// A store at plane offset `offset` through the map mask, chain-4 aware: with
// chain-4 on, the low two address bits pick the plane and the byte lands at
// the offset with those bits cleared.
void plane_store(Vga& vga, uint16_t offset, uint8_t value) {
    uint32_t mask = detail::plane_bytes(vga.seq[kSeqMapMask]);
    uint32_t at = offset * 4u;
    if (chain4(vga)) {
        mask &= 0xFFu << (8 * (offset & 3));
        at = (offset & 0xFFFCu) * 4u;
    }
    uint8_t* cell = vga.vram.data() + at;
    uint32_t old;
    std::memcpy(&old, cell, 4);
    const uint32_t merged = detail::masked_cell(old, value, mask);
    std::memcpy(cell, &merged, 4);
    detail::mark(at / 4u); // only the attached machine's memory is stored into
}

uint8_t plane_load(const Vga& vga, uint16_t offset) {
    if (chain4(vga)) return vga.vram[(offset & 0xFFFC) * 4u + (offset & 3)];
    return vga.vram[offset * 4u + (vga.gc[kGcReadMapSelect] & 3)];
}

bool a000_decoded(const Vga& vga) {
    return memory_map(vga) <= 1;
}

// B000h reaches plane memory with map 0 (the upper half of the 128 KB
// window, which wraps onto the 64 KB planes) and map 2 (its first 32 KB).
bool b000_decoded(const Vga& vga, uint16_t offset) {
    const int map = memory_map(vga);
    return map == 0 || (map == 2 && offset < 0x8000);
}

} // namespace

Vga::Vga() : vram(4u * kPlaneBytes, 0) {
    // The window's inline stores write the planes as PlaneByte; memmove
    // gives the buffer objects of that type, keeping its bytes (C++20's
    // implicit object creation), and the vector still reads them as bytes.
    std::memmove(vram.data(), vram.data(), vram.size());
    for (int i = 0; i < 256; ++i) dac.set_entry(i, &dac.rgb[i * 3]);
}

void Vga::update_window() {
    if (!is_attached(*this)) return; // attach() makes it
    PlaneByte* const planes = reinterpret_cast<PlaneByte*>(vram.data());
    const bool planar = !chain4(*this) && a000_decoded(*this);
    VgaWindow& w = detail::attachment.window;
    w.planar = planar ? planes : nullptr;
    w.read_plane = planar ? planes + (gc[kGcReadMapSelect] & 3) : nullptr;
    update_write_planes();
}

namespace detail {

void a000_store8_slow(uint16_t offset, uint8_t value) {
    Vga& vga = attached().vga;
    if (a000_decoded(vga)) plane_store(vga, offset, value);
}

uint8_t a000_load8_slow(uint16_t offset) {
    const Vga& vga = attached().vga;
    return a000_decoded(vga) ? plane_load(vga, offset) : 0xFF;
}

} // namespace detail

void b000_store8(uint16_t offset, uint8_t value) {
    Vga& vga = attached().vga;
    if (b000_decoded(vga, offset)) plane_store(vga, offset, value);
}

void b000_store32(uint16_t offset, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        b000_store8(static_cast<uint16_t>(offset + k), static_cast<uint8_t>(value >> (8 * k)));
}

void b800_store8(uint16_t offset, uint8_t value) {
    Vga& vga = attached().vga;
    const uint32_t at = offset & 0x7FFFu;
    vga.text_memory[at] = value;
    // A page is 25 rows of 160 bytes and 96 bytes that never show.
    const uint32_t row = (at & 0xFFFu) / 160u;
    if (row < 25) vga.text_marks[at >> 12] |= 1u << row;
}

uint8_t b800_load8(uint16_t offset) {
    return attached().vga.text_memory[offset & 0x7FFF];
}

} // namespace platform
