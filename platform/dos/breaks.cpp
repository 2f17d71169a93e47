// Ctrl+C and Ctrl+Break do nothing in the program. DOS would otherwise end
// it through its break handler wherever it stands, in graphics mode too,
// and the prompt would come back on a screen no one can read. So:
//  - INT 1Bh, which the BIOS calls on Ctrl+Break, points at an IRET for the
//    program's run, so DOS's own handler never flags the break; the BIOS
//    still stores its 0000h key, which the program reads as a key that
//    means nothing;
//  - a Ctrl+C (character 03h) at the head of the BIOS key buffer is taken
//    off before the key poll asks DOS (service 0Bh checks for it);
//  - INT 23h, where DOS sends a break it finds all the same (with BREAK ON,
//    in a call that checks), returns at once, and DOS goes on with the call.
// DOS puts INT 23h back itself when the program ends; INT 1Bh the program
// puts back in dos_exit.
#include "platform/dos/dos.h"
#include "platform/platform.h"

extern "C" void dos_break_ignored();

namespace platform::dos {

namespace {

constexpr uint8_t kCtrlBreak = 0x1B, kDosBreak = 0x23;
constexpr uint16_t kZero = 0x0040;
constexpr uint8_t kCtrlC = 0x03;

struct Vector {
    uint16_t segment = 0, offset = 0;
};
Vector saved_ctrl_break;
bool hooked = false;

Vector get_vector(uint8_t number) {
    IntRegs r = regs(static_cast<uint16_t>(0x3500 | number));
    int21(r);
    return {r.es, r.bx};
}

void set_vector(uint8_t number, Vector v) {
    IntRegs r = regs(static_cast<uint16_t>(0x2500 | number), 0, 0, v.offset);
    r.ds = v.segment;
    int21(r);
}

Vector ignored() {
    return {segment, static_cast<uint16_t>(reinterpret_cast<uint32_t>(&dos_break_ignored))};
}

} // namespace

void breaks_start() {
    saved_ctrl_break = get_vector(kCtrlBreak);
    hooked = true;
    set_vector(kCtrlBreak, ignored());
    set_vector(kDosBreak, ignored());
}

void breaks_end() {
    if (hooked) set_vector(kCtrlBreak, saved_ctrl_break);
    hooked = false;
}

void drop_ctrl_c() {
    for (;;) {
        IntRegs peek = regs(0x0100);
        dos_int16(&peek);
        if ((peek.flags & kZero) || low(peek.ax) != kCtrlC) return;
        IntRegs take = regs(0x0000);
        dos_int16(&take);
    }
}

} // namespace platform::dos
