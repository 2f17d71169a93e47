// The mouse driver's motion counters, for the pointer's own code.
#pragma once

#include <cstdint>

// The motion since the last call, in mickeys (INT 33h, function 0Bh).
void read_motion(int16_t* dx, int16_t* dy);
