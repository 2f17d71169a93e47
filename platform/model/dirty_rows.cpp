// Which rows of the display changed: the stores' marks turned into rows.
#include <cstring>

#include "platform/model/machine.h"

namespace platform {

namespace {

constexpr int kTextRows = 25, kTextRowPixels = 16;
constexpr uint32_t kRowOffsets = 160; // one row of the unchained 640-pixel screen
constexpr uint32_t kMarksPerRow = kRowOffsets / kMarkOffsets;
static_assert(kRowOffsets % kMarkOffsets == 0, "a row is a whole number of marks");

// A row of the graphics screen for each set mark, reading the marks 64 at
// a time: the screen at rest has none. Gives whether any was set.
bool graphics_rows(const Vga& vga, const PlaneByte* marks, DirtyRows* rows) {
    const uint32_t shown = static_cast<uint32_t>(vga.graphics_lines) * kMarksPerRow;
    const uint32_t end = shown < kMarkCount ? shown : kMarkCount;
    bool any = false;
    for (uint32_t chunk = 0; chunk < kMarkCount; chunk += 64) {
        uint64_t words[8], all = 0;
        std::memcpy(words, marks + chunk, sizeof words);
        for (uint64_t w : words) all |= w;
        if (all == 0) continue;
        any = true;
        for (uint32_t i = 0; i < 8; ++i)
            for (uint64_t word = words[i]; word != 0; word &= word - 1) {
                const uint32_t mark =
                    chunk + 8 * i + static_cast<uint32_t>(std::countr_zero(word)) / 8;
                if (mark < end) rows->mark(static_cast<int>(mark / kMarksPerRow));
            }
    }
    return any;
}

void text_rows(const Machine& m, DirtyRows* rows) {
    const uint32_t marks = m.vga.text_marks[m.video.active_page & 7];
    for (int row = 0; row < kTextRows; ++row)
        if (marks & (1u << row)) rows->mark_range(row * kTextRowPixels, (row + 1) * kTextRowPixels);
}

} // namespace

DirtyRows take_dirty_rows(Machine& m) {
    Vga& vga = m.vga;
    DirtyRows rows;
    // Only the attached machine has marks, and they start anew with each
    // attach: a machine attached (or detached) since its last take cannot
    // tell from them what changed.
    Attachment& a = detail::attachment;
    const bool attached_here = is_attached(m);
    DirtyRows stored;
    const bool any_stored = attached_here && graphics_rows(vga, a.marks, &stored);
    if (vga.generation != vga.marks_generation || vga.marks_attachment != a.attachments) {
        rows.mark_all();
        vga.marks_generation = vga.generation;
        vga.marks_attachment = a.attachments;
    } else if (attached_here && vga.display == Display::graphics) {
        rows = stored;
    } else if (attached_here) {
        text_rows(m, &rows);
    }
    if (any_stored) std::memset(a.marks, 0, kMarkCount);
    std::memset(vga.text_marks, 0, sizeof vga.text_marks);
    return rows;
}

} // namespace platform
