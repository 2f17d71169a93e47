// The BIOS, mouse driver and DOS services of platform.h as interrupt calls.
#include "platform/dos/dos.h"
#include "platform/platform.h"

namespace platform {

namespace {

// One BIOS or driver call on the four registers of a Regs.
void call(void (*interrupt)(dos::IntRegs*), Regs& regs) {
    dos::IntRegs r = dos::regs(regs.ax, regs.bx, regs.cx, regs.dx);
    interrupt(&r);
    regs.ax = r.ax;
    regs.bx = r.bx;
    regs.cx = r.cx;
    regs.dx = r.dx;
}

} // namespace

void int10(Regs& regs) {
    call(dos::dos_int10, regs);
}

void int16(Regs& regs) {
    call(dos::dos_int16, regs);
}

void int33(Regs& regs) {
    call(dos::dos_int33, regs);
}

bool dos_input_ready() {
    dos::drop_ctrl_c();
    dos::IntRegs r = dos::regs(0x0B00);
    dos::int21(r);
    return low(r.ax) != 0;
}

uint8_t dos_read_char() {
    dos::IntRegs r = dos::regs(0x0700);
    dos::int21(r);
    return low(r.ax);
}

bool dos_open(const char* name, uint16_t* handle) {
    dos::IntRegs r = dos::regs(0x3D00);
    dos::set_far_buffer(r, name);
    if (!dos::int21(r)) return false;
    *handle = r.ax;
    return true;
}

uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count) {
    dos::IntRegs r = dos::regs(0x3F00, handle, count);
    dos::set_far_buffer(r, buffer);
    return dos::int21(r) ? r.ax : 0;
}

void dos_close(uint16_t handle) {
    dos::IntRegs r = dos::regs(0x3E00, handle);
    dos::int21(r);
}

void dos_exit(uint8_t status) {
    dos::breaks_end();
    dos::IntRegs r = dos::regs(static_cast<uint16_t>(0x4C00 | status));
    dos::int21(r);
    __builtin_unreachable();
}

namespace dos {

bool create_file(const char* name, uint16_t* handle) {
    IntRegs r = regs(0x3C00);
    set_far_buffer(r, name);
    if (!int21(r)) return false;
    *handle = r.ax;
    return true;
}

uint16_t write_handle(uint16_t handle, const void* buffer, uint16_t count) {
    IntRegs r = regs(0x4000, handle, count);
    set_far_buffer(r, buffer);
    return int21(r) ? r.ax : 0;
}

int32_t seek_handle(uint16_t handle, int32_t offset, uint8_t origin) {
    const uint32_t o = static_cast<uint32_t>(offset);
    IntRegs r = regs(static_cast<uint16_t>(0x4200 | origin), handle, static_cast<uint16_t>(o >> 16),
                     static_cast<uint16_t>(o));
    if (!int21(r)) return -1;
    return static_cast<int32_t>(static_cast<uint32_t>(r.dx) << 16 | r.ax);
}

} // namespace dos

} // namespace platform
