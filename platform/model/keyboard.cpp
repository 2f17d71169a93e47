// INT 16h and DOS's keyboard services over the BIOS key buffer.
#include "platform/model/machine.h"
#include "platform/model/services.h"

namespace platform {

namespace {

// Until a key is buffered, the host is asked again: the program is waiting.
void wait_for_key(Machine& m) {
    m.input(InputCall::key_wait);
    while (m.keyboard.empty()) m.input(InputCall::key_wait);
}

} // namespace

void keyboard_bios(Machine& m, Regs& r) {
    m.trace_line("int16 ax=%04X", r.ax);
    switch (high(r.ax)) {
    case 0x00:
    case 0x10:
        wait_for_key(m);
        r.ax = m.keyboard.take();
        // Keys of the enhanced keyboard's grey block come with E0h; the
        // compatible service reports them as extended keys.
        if (high(r.ax) != 0 && low(r.ax) == 0xE0) r.ax &= 0xFF00;
        break;
    case 0x05:
        r.ax = (r.ax & 0xFF00) | (m.keyboard.store(r.cx) ? 0 : 1);
        break;
    default:
        break;
    }
}

bool dos_key_ready(Machine& m) {
    m.input(InputCall::key_status);
    return m.dos.pending_scan >= 0 || !m.keyboard.empty();
}

uint8_t dos_key_read(Machine& m) {
    m.trace_line("int21 ah=07");
    if (m.dos.pending_scan >= 0) {
        m.input(InputCall::key_read);
        const uint8_t scan = static_cast<uint8_t>(m.dos.pending_scan);
        m.dos.pending_scan = -1;
        return scan;
    }
    wait_for_key(m);
    const uint16_t key = m.keyboard.take();
    uint8_t ascii = low(key);
    if (ascii == 0xE0 && high(key) != 0) ascii = 0;
    if (ascii == 0) m.dos.pending_scan = high(key);
    return ascii;
}

} // namespace platform
