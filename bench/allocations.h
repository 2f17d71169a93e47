// Counts the bench binary's heap allocations, so that a benchmark can show
// that its loop allocates nothing.
#pragma once

#include <cstdint>

namespace bench {

uint64_t allocation_count();

} // namespace bench
