// The soak session as a harness script: random mouse motion of any size,
// presses and releases of all three buttons and keys other than Esc, paced
// by keyboard polls, with a fixed seed.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace robustness {

struct SoakPlan {
    long events = 100000;
    uint64_t seed = 0x5EED1995;
    std::string start_dump = "soak-start.vram"; // the screen right after start-up
    std::string end_dump = "soak-end.vram";     // the screen just before the Esc
};

// The script: Enter in the menu and the start dump, the events, then every
// mouse button released, the pointer driven into the top-left corner, the
// end dump and Esc. The pointer ends at (0, 0).
void write_soak_script(std::ostream& out, const SoakPlan& plan);

} // namespace robustness
