// The inline part of platform.h for the portable-code check: the A000h
// window as plain memory behind a pointer, so that the portable layers
// compile for any target without a machine of their own there.
#pragma once

#include <cstdint>

namespace platform {

namespace check {
extern uint8_t* a000;
} // namespace check

inline void a000_store8(uint16_t offset, uint8_t value) {
    check::a000[offset] = value;
}
inline void a000_store32(uint16_t offset, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        check::a000[static_cast<uint16_t>(offset + k)] = static_cast<uint8_t>(value >> (8 * k));
}
inline void a000_fill8(uint16_t offset, uint8_t value, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) a000_store8(static_cast<uint16_t>(offset + i), value);
}
inline void a000_fill32(uint16_t offset, uint32_t value, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) a000_store32(static_cast<uint16_t>(offset + 4 * i), value);
}
inline uint8_t a000_load8(uint16_t offset) {
    return check::a000[offset];
}

} // namespace platform
