// Reading the BIOS cursor shape back.
#include "console/console.h"
#include "platform/platform.h"

uint16_t get_cursor_shape() {
    platform::Regs regs;
    regs.ax = 0x0300;
    regs.bx = 0x0000; // page 0
    platform::int10(regs);
    return regs.cx; // start line in the high byte, end line in the low byte
}
