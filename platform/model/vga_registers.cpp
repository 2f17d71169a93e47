// The adapter's index/data register pairs, the DAC ports and input status 1.
#include "platform/model/machine.h"
#include "platform/model/services.h"

namespace platform {

namespace {

// 6-bit DAC level shown as 8 bits, the way the harness and window show it.
uint8_t level8(uint8_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

void sequencer_write(Vga& vga, uint8_t value) {
    Sequencer& seq = vga.seq;
    const int i = seq.index & 0x07;
    if (i >= 5) return;
    seq.regs[i] = value;
    ++seq.writes[i];
    switch (i) {
    case kSeqClockingMode:
        ++vga.generation; // the screen-off bit blanks or unblanks the display
        break;
    case kSeqMapMask:
        vga.update_write_planes();
        break;
    case kSeqMemoryMode:
        vga.update_window();
        break;
    default:
        break;
    }
}

void graphics_write(Vga& vga, uint8_t value) {
    GraphicsController& gc = vga.gc;
    const int i = gc.index & 0x0F;
    if (i >= 9) return;
    gc.regs[i] = value;
    ++gc.writes[i];
    if (i == kGcReadMapSelect || i == kGcMiscellaneous) vga.update_window();
}

void crtc_write(Vga& vga, uint8_t value) {
    CrtController& crtc = vga.crtc;
    const int i = crtc.index & 0x1F;
    if (i >= 25) return;
    crtc.regs[i] = value;
    ++crtc.writes[i];
    ++vga.generation; // start address, offset, cursor: all change what shows
}

void dac_data_write(Dac& dac, uint8_t value) {
    ++dac.data_writes;
    // The DAC holds the components until the third arrives, then writes the
    // entry as a whole.
    dac.latch[dac.write_component] = value & 0x3F;
    if (++dac.write_component == 3) {
        for (int c = 0; c < 3; ++c) dac.rgb[dac.write_index * 3 + c] = dac.latch[c];
        dac.set_entry(dac.write_index, dac.latch);
        dac.write_component = 0;
        ++dac.write_index;
    }
}

uint8_t dac_data_read(Dac& dac) {
    ++dac.data_reads;
    const uint8_t v = dac.rgb[dac.read_index * 3 + dac.read_component];
    if (++dac.read_component == 3) {
        dac.read_component = 0;
        ++dac.read_index;
    }
    return v;
}

uint8_t input_status(Vga& vga) {
    ++vga.status_reads;
    // Headless runs see the retrace bit alternate from read to read, so that
    // both waits end after a read or two and every run is the same.
    const bool retrace = vga.retrace_clock ? vga.retrace_clock() : (vga.status_reads & 1) != 0;
    return retrace ? (kStatusRetrace | 0x01) : 0x00;
}

} // namespace

void Dac::set_entry(int entry, const uint8_t components[3]) {
    const uint32_t r = level8(components[0] & 0x3F), g = level8(components[1] & 0x3F),
                   b = level8(components[2] & 0x3F);
    rgba[entry] = r | (g << 8) | (b << 16) | 0xFF000000u;
}

void vga_port_write(Vga& vga, uint16_t port, uint8_t value) {
    switch (port) {
    case kPortSeqIndex:
        vga.seq.index = value;
        break;
    case kPortSeqData:
        sequencer_write(vga, value);
        break;
    case kPortGcIndex:
        vga.gc.index = value;
        break;
    case kPortGcData:
        graphics_write(vga, value);
        break;
    case kPortCrtcIndex:
        vga.crtc.index = value;
        break;
    case kPortCrtcData:
        crtc_write(vga, value);
        break;
    case kPortDacReadIndex:
        // One address register: a read selection leaves the next entry as the
        // write index.
        vga.dac.read_index = value;
        vga.dac.write_index = static_cast<uint8_t>(value + 1);
        vga.dac.read_component = vga.dac.write_component = 0;
        vga.dac.reading = true;
        break;
    case kPortDacWriteIndex:
        vga.dac.write_index = value;
        if (vga.dac.rule == DacReadIndexRule::before_write_index)
            vga.dac.read_index = static_cast<uint8_t>(value - 1);
        vga.dac.read_component = vga.dac.write_component = 0;
        vga.dac.reading = false;
        break;
    case kPortDacData:
        dac_data_write(vga.dac, value);
        ++vga.generation;
        break;
    default:
        break; // ports the model has no device for ignore writes
    }
}

void vga_port_write16(Vga& vga, uint16_t port, uint16_t value) {
    // The low byte to the index port, the high byte to its data port: for
    // the three index/data pairs, the index set and the register written.
    switch (port) {
    case kPortSeqIndex:
        vga.seq.index = low(value);
        sequencer_write(vga, high(value));
        break;
    case kPortGcIndex:
        vga.gc.index = low(value);
        graphics_write(vga, high(value));
        break;
    case kPortCrtcIndex:
        vga.crtc.index = low(value);
        crtc_write(vga, high(value));
        break;
    default:
        vga_port_write(vga, port, low(value));
        vga_port_write(vga, static_cast<uint16_t>(port + 1), high(value));
        break;
    }
}

uint8_t vga_port_read(Vga& vga, uint16_t port) {
    switch (port) {
    case kPortSeqIndex:
        return vga.seq.index;
    case kPortSeqData:
        return (vga.seq.index & 7) < 5 ? vga.seq.regs[vga.seq.index & 7] : 0xFF;
    case kPortGcIndex:
        return vga.gc.index;
    case kPortGcData:
        return (vga.gc.index & 0x0F) < 9 ? vga.gc.regs[vga.gc.index & 0x0F] : 0xFF;
    case kPortCrtcIndex:
        return vga.crtc.index;
    case kPortCrtcData:
        return (vga.crtc.index & 0x1F) < 25 ? vga.crtc.regs[vga.crtc.index & 0x1F] : 0xFF;
    case kPortDacReadIndex: // the DAC state: 3 after a read selection, 0 after a write one
        return vga.dac.reading ? 0x03 : 0x00;
    case kPortDacWriteIndex:
        return vga.dac.write_index;
    case kPortDacData:
        return dac_data_read(vga.dac);
    case kPortInputStatus1:
        return input_status(vga);
    default:
        return 0xFF; // an open bus
    }
}

} // namespace platform
