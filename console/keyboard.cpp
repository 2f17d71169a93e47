// Putting a keystroke into the BIOS keyboard buffer.
#include "console/console.h"
#include "platform/platform.h"

void push_key(uint8_t character) {
    // Service 05h takes the scan code in CH and the ASCII code in CL; the
    // status it gives back (stored or buffer full) is of no use here.
    platform::Regs regs;
    regs.ax = 0x0500;
    regs.cx = character;
    platform::int16(regs);
}
