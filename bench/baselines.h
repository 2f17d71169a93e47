// The host-side work each figure is measured against.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

// One byte stored per iteration, in order, into `array`. This file is built
// without loop vectorisation and without the rewriting of loops into
// memset/memcpy calls, so these stay the plain loops they read as: the same
// number of byte stores that the drawing routine makes.
void plain_fill(uint8_t* array, size_t count, uint8_t value);
void plain_copy(uint8_t* array, const uint8_t* source, size_t count);

} // namespace bench
