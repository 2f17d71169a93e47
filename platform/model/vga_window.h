// The model's inline access to the A000h graphics window, kept apart so
// that pixel stores cost no call (platform/dos has its own, as plain stores).
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

// The planes' bytes as the accesses below make them: char8_t, a byte type
// that, unlike unsigned char, the compiler knows to alias nothing but
// itself. A store into the planes then leaves the window state below in
// registers, where a byte store would make every access reload it. The
// planes and the marks hold char8_t objects (see Vga::Vga); everything else
// reads and writes them as bytes, which any object allows.
using PlaneByte = char8_t;

// The adapter's memory as the CPU sees it through A000h, with the decoding
// state that the sequencer and graphics controller registers select. The
// four planes are interleaved: byte 4 * offset + p is plane p at `offset`,
// which is also the order in which the unchained screen shows the pixels.
//
// While chain-4 is off and A000h is decoded, `planar` is the planes and the
// accesses below take it directly; otherwise it is null and they go through
// the model's general decoding.
struct VgaWindow {
    PlaneByte* planar = nullptr;      // the planes, or null when the window is not planar
    PlaneByte* write_plane = nullptr; // planar + p when the map mask enables plane p alone
    PlaneByte* read_plane = nullptr;  // planar + the plane that read map select names
    uint32_t write_mask = 0;          // map mask, one byte of ones per enabled plane
};

// Every store through the window sets the mark of the plane offsets it
// reaches, so that a front end can tell which rows of the screen changed
// without comparing video memory. A mark covers 32 offsets (128 pixels of
// the unchained screen), so a 160-offset row is exactly five marks and a
// store marks with one shift, not a division.
constexpr int kMarkShift = 5;
constexpr uint32_t kMarkOffsets = 1u << kMarkShift;
constexpr uint32_t kMarkCount = 0x10000u >> kMarkShift; // 2,048 for the 64 KB window

struct Machine;
struct Vga;

// The machine that platform.h talks to, and the state of it that the inline
// accesses below read, in one object at a fixed address so that a store
// needs no pointer to reach it. Only attach() and detach() (machine.cpp)
// change `machine`, `adapter` and `attachments`; the window is made by
// Vga::update_window and detail::set_write_planes from the attached
// adapter's registers, and exists for the attached machine alone (another
// machine's is made anew when it is attached). With no machine attached,
// `machine` and `adapter` are null and the window is all null.
//
// The window comes first: with the marks first, the check of the resting
// screen's marks took half as long again (measured, bench/README.md).
struct Attachment {
    VgaWindow window;
    Machine* machine = nullptr;
    const Vga* adapter = nullptr; // &machine->vga, for the checks that have only the adapter
    // Attaches and detaches so far: a machine that finds the count changed
    // since its last take_dirty_rows cannot go by the marks.
    uint64_t attachments = 0;
    // The marks of the attached machine's stores since its last
    // take_dirty_rows, cleared by each attach and detach.
    alignas(64) PlaneByte marks[kMarkCount] = {};
};

namespace detail {
extern Attachment attachment;

// mark() sets the mark of `offset`; mark_once() only reads a mark already
// set, which costs a load but no second store (measured: the better of the
// two for the merged stores, the worse for the single-plane ones, where the
// mark is set before the plane byte so that both take the offset from one
// register).
inline void mark(uint32_t offset) {
    attachment.marks[offset >> kMarkShift] = 1;
}
inline void mark_once(uint32_t offset) {
    PlaneByte& m = attachment.marks[offset >> kMarkShift];
    if (!m) m = 1;
}

void a000_store8_slow(uint16_t offset, uint8_t value);
uint8_t a000_load8_slow(uint16_t offset);

// Little-endian loads and stores of plane bytes, written byte by byte so
// that they keep the plane byte type; the compiler makes each one access.
inline uint32_t load32(const PlaneByte* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline void store32(PlaneByte* p, uint32_t v) {
    p[0] = static_cast<PlaneByte>(v);
    p[1] = static_cast<PlaneByte>(v >> 8);
    p[2] = static_cast<PlaneByte>(v >> 16);
    p[3] = static_cast<PlaneByte>(v >> 24);
}
inline uint64_t load64(const PlaneByte* p) {
    return uint64_t{load32(p)} | uint64_t{load32(p + 4)} << 32;
}
inline void store64(PlaneByte* p, uint64_t v) {
    store32(p, static_cast<uint32_t>(v));
    store32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Map mask bit p as a byte of ones at byte p.
inline uint32_t plane_bytes(uint8_t map_mask) {
    const uint32_t m = map_mask & 0x0Fu;
    return ((m | m << 7 | m << 14 | m << 21) & 0x01010101u) * 0xFFu;
}

// The four plane bytes at one offset, with the map mask applied: the planes
// it enables take `value`, the others keep `old`.
inline uint32_t masked_cell(uint32_t old, uint8_t value, uint32_t write_mask) {
    return old ^ ((old ^ (value * 0x01010101u)) & write_mask);
}

// The 16 plane bytes of a dword store at offsets o..o+3 (byte k of the
// dword in the four planes of o+k), as two halves, low half first.
inline void dword_cells(uint32_t value, uint64_t* low, uint64_t* high) {
    const uint64_t v = value;
    *low = ((v & 0xFF) | (v & 0xFF00) << 24) * 0x01010101u;
    *high = ((v >> 16 & 0xFF) | (v >> 16 & 0xFF00) << 24) * 0x01010101u;
}

// Stores the halves at `cells` through the map mask, doubled to 64 bits.
inline void store_cells(PlaneByte* cells, uint64_t low, uint64_t high, uint64_t write_mask) {
    if (write_mask != ~0ull) { // not all planes: the others keep their bytes
        const uint64_t old_low = load64(cells), old_high = load64(cells + 8);
        low = old_low ^ ((old_low ^ low) & write_mask);
        high = old_high ^ ((old_high ^ high) & write_mask);
    }
    store64(cells, low);
    store64(cells + 8, high);
}
} // namespace detail

inline void a000_store8(uint16_t offset, uint8_t value) {
    const VgaWindow& w = detail::attachment.window;
    const uint32_t o = offset;
    if (PlaneByte* const plane = w.write_plane) [[likely]] {
        // One plane (put_image's columns, lines, glyphs): laid out as the
        // straight path of the store, so that a column loop's only taken
        // branch is its own.
        detail::mark(o);
        plane[size_t{o} * 4] = static_cast<PlaneByte>(value);
        return;
    }
    PlaneByte* const planes = w.planar;
    if (!planes) return detail::a000_store8_slow(offset, value);
    PlaneByte* cell = planes + size_t{o} * 4;
    if (w.write_mask == 0xFFFFFFFFu) [[likely]] {
        // All four planes take the byte (the fills' middle groups): the old
        // bytes need not be read, which pays for the mark's load. Laid out
        // as the straight path, so that the store costs no taken branch.
        detail::store32(cell, value * 0x01010101u);
        detail::mark_once(o);
        return;
    }
    detail::store32(cell, detail::masked_cell(detail::load32(cell), value, w.write_mask));
    detail::mark_once(o);
}

inline void a000_store32(uint16_t offset, uint32_t value) {
    // A dword store is four byte stores at consecutive offsets, low byte
    // first: in the planes, four whole cells of 16 bytes, unless the offsets
    // wrap past FFFFh.
    const VgaWindow& w = detail::attachment.window;
    PlaneByte* const planes = w.planar;
    if (!planes || offset > 0xFFFC) {
        for (int k = 0; k < 4; ++k)
            a000_store8(static_cast<uint16_t>(offset + k), static_cast<uint8_t>(value >> (8 * k)));
        return;
    }
    uint64_t low, high;
    detail::dword_cells(value, &low, &high);
    detail::store_cells(planes + static_cast<uint32_t>(offset) * 4, low, high,
                        w.write_mask * 0x0000000100000001ull);
    detail::mark(offset);
    detail::mark(offset + 3u);
}

// REP STOSD: `count` dword stores of `value` at offset, offset + 4, ...,
// each as a000_store32 makes it.
inline void a000_fill32(uint16_t offset, uint32_t value, uint16_t count) {
    const VgaWindow& w = detail::attachment.window;
    PlaneByte* const planes = w.planar;
    if (!planes || static_cast<uint32_t>(offset) + 4u * count > 0x10000) {
        for (uint16_t i = 0; i < count; ++i)
            a000_store32(static_cast<uint16_t>(offset + 4 * i), value);
        return;
    }
    // The stores reach nothing but the planes, so the mask and the cell
    // pattern hold for the whole run.
    PlaneByte* cells = planes + static_cast<uint32_t>(offset) * 4;
    const uint32_t write_mask = w.write_mask;
    if (count == 0) return;
    const uint32_t first_mark = offset >> kMarkShift;
    const uint32_t last_mark = (offset + 4u * count - 1u) >> kMarkShift;
    std::memset(detail::attachment.marks + first_mark, 1, last_mark - first_mark + 1);
    if (write_mask == 0xFFFFFFFFu && value == (value & 0xFF) * 0x01010101u) {
        // One byte in every plane of every offset.
        std::memset(cells, static_cast<uint8_t>(value), 16u * count);
        return;
    }
    uint64_t low, high;
    detail::dword_cells(value, &low, &high);
    for (uint16_t i = 0; i < count; ++i, cells += 16)
        detail::store_cells(cells, low, high, write_mask * 0x0000000100000001ull);
}

// REP STOSB: `count` byte stores of `value` at offset, offset + 1, ..., each
// as a000_store8 makes it.
inline void a000_fill8(uint16_t offset, uint8_t value, uint16_t count) {
    const VgaWindow& w = detail::attachment.window;
    PlaneByte* const planes = w.planar;
    if (!planes || w.write_mask != 0xFFFFFFFFu || count == 0 ||
        static_cast<uint32_t>(offset) + count > 0x10000) {
        // Not all planes (a fill's edges), or a run that wraps: store by store.
        for (uint16_t i = 0; i < count; ++i) a000_store8(static_cast<uint16_t>(offset + i), value);
        return;
    }
    // All four planes of every offset take the byte, and the marks are set
    // once for the run.
    const uint32_t last = static_cast<uint32_t>(offset) + count - 1u;
    for (uint32_t m = offset >> kMarkShift; m <= last >> kMarkShift; ++m)
        detail::attachment.marks[m] = 1;
    std::memset(planes + static_cast<uint32_t>(offset) * 4, value, 4u * count);
}

inline uint8_t a000_load8(uint16_t offset) {
    const VgaWindow& w = detail::attachment.window;
    if (const PlaneByte* const plane = w.read_plane)
        return static_cast<uint8_t>(plane[static_cast<uint32_t>(offset) * 4]);
    return detail::a000_load8_slow(offset);
}

} // namespace platform
