// What the DOS machine's parts share: the interrupt calls, the program's
// segment and the conversion between linear addresses and the flat 32-bit
// pointers of the program, which are offsets from DS.
#pragma once

#include <cstdint>

namespace platform::dos {

// The registers an interrupt call loads and returns (interrupts.S).
struct IntRegs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
    uint16_t flags = 0;
};
constexpr uint16_t kCarry = 0x0001;

extern "C" void dos_int10(IntRegs* regs);
extern "C" void dos_int16(IntRegs* regs);
extern "C" void dos_int21(IntRegs* regs);
extern "C" void dos_int33(IntRegs* regs);

// The program's segment (CS = DS = ES = SS) and the windows at B000h and
// B800h as flat pointers, set by dos_main.
extern uint16_t segment;
extern uint8_t* b000;
extern uint8_t* b800;

// A record for an interrupt call, with DS and ES at the program's segment.
inline IntRegs regs(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    IntRegs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.ds = r.es = segment;
    return r;
}

// INT 21h; true when the service reports success (carry clear).
inline bool int21(IntRegs& r) {
    dos_int21(&r);
    return (r.flags & kCarry) == 0;
}

// The flat pointer to a linear address, and back.
inline uint8_t* at_linear(uint32_t linear) {
    return reinterpret_cast<uint8_t*>(linear - (static_cast<uint32_t>(segment) << 4));
}
inline uint32_t linear_of(const void* pointer) {
    return reinterpret_cast<uint32_t>(pointer) + (static_cast<uint32_t>(segment) << 4);
}

// A buffer anywhere in conventional memory as segment and offset for a DOS
// call, the offset below 16.
inline void set_far_buffer(IntRegs& r, const void* buffer) {
    const uint32_t linear = linear_of(buffer);
    r.ds = static_cast<uint16_t>(linear >> 4);
    r.dx = static_cast<uint16_t>(linear & 15);
}

// DOS handle services beyond those of platform.h (services.cpp): 3Ch
// create, 40h write (gives the bytes written), 42h move the file pointer
// (gives the new position, or -1).
bool create_file(const char* name, uint16_t* handle);
uint16_t write_handle(uint16_t handle, const void* buffer, uint16_t count);
int32_t seek_handle(uint16_t handle, int32_t offset, uint8_t origin);

// Ctrl+C and Ctrl+Break ignored for the program's run (breaks.cpp):
// breaks_start once at start-up, breaks_end before the program ends, and
// drop_ctrl_c before each key poll.
void breaks_start();
void breaks_end();
void drop_ctrl_c();

// The heaps' bounds, set once at start-up (heaps.cpp).
void heaps_start(uint8_t* near_begin, uint8_t* near_end, uint8_t* far_begin, uint8_t* far_end);

} // namespace platform::dos
