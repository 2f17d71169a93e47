// Display mode, whole-screen clears, retrace waits and the screen switch.
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"
#include "platform/platform.h"

const VideoMode VideoCardTable[17] = {
    {0x005E, 0x0000}, // 1 Acumos
    {0x0060, 0x0000}, // 2 Ahead A or B chip
    {0x0061, 0x0000}, // 3 ATI VGA Wonder/+/Ultra/XL
    {0x0078, 0x0000}, // 4 Chips & Technologies
    {0x4F02, 0x0100}, // 5 VESA
    {0x4F02, 0x0101}, // 6 VESA (640x480)
    {0x002F, 0x0000}, // 7 Tseng 4000
    {0x005E, 0x0000}, // 8 Paradise
    {0x0070, 0x0014}, // 9 Everex
    {0x0070, 0x0014}, // 10 Trident 8800
    {0x6F05, 0x0066}, // 11 Headland
    {0x005C, 0x0000}, // 12 Zymos
    {0x005E, 0x0000}, // 13 NCR
    {0x0025, 0x0000}, // 14 RealTek
    {0x4F02, 0x0201}, // 15 S3 (640x480)
    {0x005C, 0x0000}, // 16 Trident 8900
    {0x6F05, 0x0066}, // 17 Video7
};

void set_graphics_mode(int16_t card, uint16_t ax, uint16_t bx) {
    platform::Regs regs;
    if (card >= 1 && card <= 17) {
        regs.ax = VideoCardTable[card - 1].ax;
        regs.bx = VideoCardTable[card - 1].bx;
    } else {
        regs.ax = ax;
        regs.bx = bx;
    }
    platform::int10(regs);
    vga_write_register(vga::kPortSeqIndex, vga::kSeqMemoryMode, 0x06); // chain-4 and odd/even off
    vga_write_register(vga::kPortCrtcIndex, vga::kCrtcModeControl, 0xE3); // byte addressing
    vga_write_register(vga::kPortCrtcIndex, vga::kCrtcUnderline, 0x00); // doubleword addressing off
    vga_write_register(vga::kPortSeqIndex, vga::kSeqMapMask, 0x0F);
    platform::a000_fill32(0, 0, 16000); // 16,000 dword stores from offset 0
}

void set_text_mode() {
    platform::Regs regs;
    regs.ax = 0x0003;
    platform::int10(regs);
}

void clear_screen(uint8_t colour) {
    vga_write_register(vga::kPortSeqIndex, vga::kSeqMapMask, 0x0F);
    platform::a000_fill32(0, colour * 0x01010101u, 16000); // as one REP STOSD
}

void clear_window_b000(uint8_t colour) {
    vga_write_register(vga::kPortSeqIndex, vga::kSeqMapMask, 0x0F);
    const uint32_t quad = colour * 0x01010101u;
    for (uint16_t i = 0; i < 16000; ++i)
        platform::b000_store32(static_cast<uint16_t>(i << 2), quad);
}

void wait_retrace_end() {
    while (platform::in8(vga::kPortInputStatus1) & vga::kStatusRetrace) {
    }
}

void wait_retrace_start() {
    while (!(platform::in8(vga::kPortInputStatus1) & vga::kStatusRetrace)) {
    }
}

static void set_clocking_bits(uint8_t set, uint8_t keep) {
    platform::out8(vga::kPortSeqIndex, vga::kSeqClockingMode);
    const uint8_t value = platform::in8(vga::kPortSeqData);
    vga_write_register(vga::kPortSeqIndex, vga::kSeqClockingMode,
                       static_cast<uint8_t>((value & keep) | set));
}

void screen_off() {
    set_clocking_bits(vga::kClockingScreenOff, 0xFF);
}

void screen_on() {
    set_clocking_bits(0x00, static_cast<uint8_t>(~vga::kClockingScreenOff));
}
