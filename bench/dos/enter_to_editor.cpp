// Timing of VELLBNCH.COM, the DOS program linked with this file and
// ld.lld --wrap on three platform calls: from the menu's read of Enter to
// the editor's first keyboard poll, which follows the first editor pass,
// that is the finished editor screen. The clock is the BIOS tick count at
// 0040:006Ch together with PIT channel 0, switched to mode 2 (the same
// 65,536-count period, counting down by one), so one count is 1/1,193,182 s.
// At exit the figure goes to TIMING.TXT in the current directory.
#include <cstdint>

#include "platform/dos/dos.h"
#include "platform/platform.h"

extern "C" {
uint8_t __real__ZN8platform13dos_read_charEv();
bool __real__ZN8platform15dos_input_readyEv();
[[noreturn]] void __real__ZN8platform8dos_exitEh(uint8_t status);
}

namespace {

constexpr uint16_t kPitControl = 0x43, kPitChannel0 = 0x40;

bool clock_set, started, finished;
uint32_t start_time, end_time;

// Ticks times 65,536 plus the counts gone in the current tick; the tick is
// read again after the counter so that a tick between the two reads is seen.
uint32_t now() {
    volatile uint32_t* const ticks =
        reinterpret_cast<volatile uint32_t*>(platform::dos::at_linear(0x46C));
    for (;;) {
        const uint32_t before = *ticks;
        platform::out8(kPitControl, 0x00); // latch channel 0
        const uint8_t low = platform::in8(kPitChannel0);
        const uint8_t high = platform::in8(kPitChannel0);
        if (*ticks != before) continue;
        const uint32_t left = static_cast<uint32_t>(high << 8 | low);
        return (before << 16) + ((0x10000 - left) & 0xFFFF);
    }
}

void set_pit_mode(uint8_t control) {
    platform::out8(kPitControl, control);
    platform::out8(kPitChannel0, 0);
    platform::out8(kPitChannel0, 0);
}

// Decimal digits of v into out, at least `digits` of them.
char* decimal(char* out, uint32_t v, int digits = 1) {
    char d[10];
    int n = 0;
    do {
        d[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n < digits);
    while (n > 0) *out++ = d[--n];
    return out;
}

void write_figure() {
    char text[80];
    char* p = text;
    if (started && finished) {
        const uint32_t counts = end_time - start_time;
        // 1,193,182 counts a second; a count is 0.838 us (to 0.01 %).
        const uint32_t micro = counts / 1193182 * 1000000 + counts % 1193182 * 838 / 1000;
        for (const char* s = "enter_to_editor_us "; *s;) *p++ = *s++;
        p = decimal(p, micro);
        for (const char* s = " pit_counts "; *s;) *p++ = *s++;
        p = decimal(p, counts);
    } else {
        for (const char* s = "enter_to_editor not measured"; *s;) *p++ = *s++;
    }
    *p++ = '\r';
    *p++ = '\n';
    uint16_t handle;
    if (!platform::dos::create_file("TIMING.TXT", &handle)) return;
    platform::dos::write_handle(handle, text, static_cast<uint16_t>(p - text));
    platform::dos_close(handle);
}

} // namespace

extern "C" {

uint8_t __wrap__ZN8platform13dos_read_charEv() {
    if (!clock_set) {
        set_pit_mode(0x34); // channel 0, low then high byte, mode 2
        clock_set = true;
    }
    const uint8_t c = __real__ZN8platform13dos_read_charEv();
    if (c == '\r' && !started) {
        start_time = now();
        started = true;
    }
    return c;
}

bool __wrap__ZN8platform15dos_input_readyEv() {
    if (started && !finished) {
        end_time = now();
        finished = true;
    }
    return __real__ZN8platform15dos_input_readyEv();
}

void __wrap__ZN8platform8dos_exitEh(uint8_t status) {
    if (clock_set) set_pit_mode(0x36); // back to mode 3, as the BIOS left it
    write_figure();
    __real__ZN8platform8dos_exitEh(status);
}

} // extern "C"
