#include "bench/baselines.h"

namespace bench {

void plain_fill(uint8_t* array, size_t count, uint8_t value) {
    for (size_t i = 0; i < count; ++i) array[i] = value;
}

void plain_copy(uint8_t* array, const uint8_t* source, size_t count) {
    for (size_t i = 0; i < count; ++i) array[i] = source[i];
}

} // namespace bench
