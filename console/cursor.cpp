// The BIOS cursor: its shape and its position on the active page.
#include "console/console.h"
#include "platform/platform.h"

void set_cursor_shape(uint16_t shape) {
    platform::Regs regs;
    regs.ax = 0x0100;
    regs.cx = shape;
    platform::int10(regs);
}

void set_cursor_position(int16_t column, int16_t row) {
    platform::Regs regs;
    regs.ax = 0x0F00;
    platform::int10(regs);
    const uint8_t page = platform::high(regs.bx);
    regs.ax = 0x0200;
    regs.bx = static_cast<uint16_t>(page << 8);
    regs.dx = static_cast<uint16_t>((row & 0xFF) << 8 | (column & 0xFF));
    platform::int10(regs);
}
