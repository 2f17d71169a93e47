// The mouse driver's two functions: motion counters and button status.
#include "platform/platform.h"
#include "pointer/mouse_driver.h"
#include "pointer/pointer.h"

namespace {

constexpr uint16_t kReadMotion = 0x000B;
constexpr uint16_t kButtonStatus = 0x0003;

} // namespace

void read_motion(int16_t* dx, int16_t* dy) {
    platform::Regs regs;
    regs.ax = kReadMotion;
    platform::int33(regs);
    *dx = static_cast<int16_t>(regs.cx);
    *dy = static_cast<int16_t>(regs.dx);
}

uint16_t pointer_read_buttons() {
    platform::Regs regs;
    regs.ax = kButtonStatus;
    regs.bx = 0;
    platform::int33(regs);
    return regs.bx;
}

uint16_t pointer_read_click() {
    const uint16_t buttons = pointer_read_buttons();
    if (buttons == 0) {
        pointer_state.click_latch = 0;
        return 0;
    }
    if (pointer_state.click_latch != 0) return 0; // this press was reported already
    pointer_state.click_latch = buttons;
    return buttons;
}
