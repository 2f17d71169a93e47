// Where the program's pointer is, for the seamless mouse.
#include "host/shared/program_pointer.h"

#include "pointer/pointer.h"

namespace host {

ProgramPointer program_pointer(const platform::Machine& m) {
    // A zero width counts as not placed, and the empty result has placed false.
    if (m.vga.display != platform::Display::graphics || pointer_state.width == 0) return {};
    return {true, pointer_state.pos_x, pointer_state.pos_y};
}

void steer_program_pointer(platform::Machine& m, int x, int y) {
    const ProgramPointer p = program_pointer(m);
    if (!p.placed) return;
    // The counters are overwritten, not added to: from pointer x 100 to 130, motion_x becomes 30.
    m.mouse.motion_x = static_cast<int16_t>(x - p.x);
    m.mouse.motion_y = static_cast<int16_t>(y - p.y);
}

} // namespace host
