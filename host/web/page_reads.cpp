// What the page reads of the machine between the program's input calls:
// the text screen, for choosing a menu row by touch, and the program's
// pointer, for the touchpad mode's moves from where it stands. Plain
// reads: safe while the program waits inside an input call.
#include <emscripten.h>

#include <cstdint>

#include "host/shared/program_pointer.h"
#include "platform/model/machine.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

} // namespace

// The active text page's cells, character then attribute, row by row.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* vellumark_text_cells() {
    static uint8_t cells[kColumns * kRows * 2];
    const platform::Machine& m = platform::attached();
    const int page = m.video.active_page;
    uint8_t* cell = cells;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            *cell++ = platform::text_cell_char(m, page, col, row);
            *cell++ = platform::text_cell_attr(m, page, col, row);
        }
    return cells;
}

// The program's pointer as y * 65536 + x, or -1 while it is not placed.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t vellumark_pointer() {
    const host::ProgramPointer p = host::program_pointer(platform::attached());
    return p.placed ? p.y * 65536 + p.x : -1;
}
