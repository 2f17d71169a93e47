// The cell under the cursor through the video BIOS, page 0.
#include "console/console.h"
#include "platform/platform.h"

void put_char_attr(uint8_t character) {
    platform::Regs regs;
    regs.ax = static_cast<uint16_t>(0x0900 | character);
    regs.bx = text_attribute; // page 0 in BH
    regs.cx = 1;
    platform::int10(regs);
}

void adopt_cell_attribute() {
    platform::Regs regs;
    regs.ax = 0x0800;
    regs.bx = 0x0000; // page 0
    platform::int10(regs);
    text_attribute = platform::high(regs.ax);
    platform::console_set_attribute(text_attribute);
}
