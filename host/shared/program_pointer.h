// The front ends' one reach into the program's own state: where the
// program's mouse pointer stands. A PC's mouse driver reports only motion,
// and the program keeps its pointer's place itself (pointer/pointer.h); the
// seamless mouse of the window and of the page must know that place to put
// the pointer under the host's, and the window to bring the host pointer
// back there. No other host file reads the program's state.
#pragma once

#include <cstdint>

#include "platform/model/machine.h"

namespace host {

// The program's pointer on the editor's screen: `placed` once the program
// has placed it and while the display shows graphics; (x, y) its pixel.
struct ProgramPointer {
    bool placed = false;
    int x = 0, y = 0;
};
ProgramPointer program_pointer(const platform::Machine& m);

// Sets the mouse driver's motion counters to the way from the program's
// pointer to the pixel (x, y), which its next poll takes as a move from
// where it is, whatever the program did with the motion before. Nothing
// while the pointer is not placed.
void steer_program_pointer(platform::Machine& m, int x, int y);

} // namespace host
