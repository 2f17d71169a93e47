// Which rows of the display changed: the stores' marks turned into rows.
#include <cstring>

#include "platform/model/machine.h"

namespace platform {

namespace {

constexpr int kTextRows = 25, kTextRowPixels = 16;
constexpr uint32_t kRowOffsets = 160; // one row of the unchained 640-pixel screen
constexpr uint32_t kMarksPerRow = kRowOffsets / kMarkOffsets;
static_assert(kRowOffsets % kMarkOffsets == 0, "a row is a whole number of marks");

// A row of the graphics screen for each set mark, reading the marks eight
// at a time: the screen at rest has none.
void graphics_rows(const Vga& vga, const PlaneByte* marks, DirtyRows* rows) {
    const uint32_t shown = static_cast<uint32_t>(vga.graphics_lines) * kMarksPerRow;
    const uint32_t end = shown < kMarkCount ? shown : kMarkCount;
    for (uint32_t at = 0; at < end; at += 8) {
        uint64_t word;
        std::memcpy(&word, marks + at, 8);
        while (word != 0) {
            const uint32_t mark = at + static_cast<uint32_t>(std::countr_zero(word)) / 8;
            if (mark < end) rows->mark(static_cast<int>(mark / kMarksPerRow));
            word &= word - 1;
        }
    }
}

void text_rows(const Machine& m, DirtyRows* rows) {
    const uint32_t marks = m.vga.text_marks[m.video.active_page & 7];
    for (int row = 0; row < kTextRows; ++row)
        if (marks & (1u << row)) rows->mark_range(row * kTextRowPixels, (row + 1) * kTextRowPixels);
}

bool any_mark(const PlaneByte* marks, size_t count) {
    for (size_t at = 0; at < count; at += 8) {
        uint64_t word;
        std::memcpy(&word, marks + at, 8);
        if (word != 0) return true;
    }
    return false;
}

} // namespace

DirtyRows take_dirty_rows(Machine& m) {
    Vga& vga = m.vga;
    DirtyRows rows;
    // Only the attached machine has marks; attach() makes the generations
    // of the machine it attaches and of the one it detaches new.
    const bool attached_here = detail::a000_owner == &vga.window;
    if (vga.generation != vga.marks_generation) {
        rows.mark_all();
        vga.marks_generation = vga.generation;
    } else if (attached_here && vga.display == Display::graphics) {
        graphics_rows(vga, detail::a000_marks, &rows);
    } else if (attached_here) {
        text_rows(m, &rows);
    }
    if (attached_here && any_mark(detail::a000_marks, kMarkCount))
        std::memset(detail::a000_marks, 0, kMarkCount);
    std::memset(vga.text_marks, 0, sizeof vga.text_marks);
    return rows;
}

} // namespace platform
