// The PC as the program sees it: I/O ports, the memory windows at A000h,
// B000h and B800h, the BIOS and DOS services, the runtime's console and
// stream services, the mouse driver and the two heaps.
//
// Every function here stands for an instruction or a service call of the
// real machine. The DOS build (platform/dos) implements it with port and
// memory instructions and interrupt calls; on the host the calls go to the
// software model attached with platform::attach (platform/model/machine.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// ---- I/O ports -------------------------------------------------------------

void out8(uint16_t port, uint8_t value);
// A 16-bit OUT: the low byte goes to `port`, the high byte to `port + 1`.
void out16(uint16_t port, uint16_t value);
uint8_t in8(uint16_t port);
// REP OUTSB / REP INSB: `count` bytes to or from one port.
void out8_block(uint16_t port, const uint8_t* bytes, uint16_t count);
void in8_block(uint16_t port, uint8_t* bytes, uint16_t count);

// ---- memory windows --------------------------------------------------------

// The graphics window at A000h: byte and dword stores go to every plane the
// sequencer's map mask enables; a byte load comes from the plane the graphics
// controller's read map select names. Offsets are 16-bit and wrap.
inline void a000_store8(uint16_t offset, uint8_t value);
inline void a000_store32(uint16_t offset, uint32_t value);
// REP STOSB: `count` byte stores of `value` at offset, offset + 1, ...
inline void a000_fill8(uint16_t offset, uint8_t value, uint16_t count);
// REP STOSD: `count` dword stores of `value` at offset, offset + 4, ...
inline void a000_fill32(uint16_t offset, uint32_t value, uint16_t count);
inline uint8_t a000_load8(uint16_t offset);
// The window at B000h; which memory it reaches depends on the memory map.
void b000_store8(uint16_t offset, uint8_t value);
void b000_store32(uint16_t offset, uint32_t value);
// Colour text memory at B800h (eight pages of 4,096 bytes).
void b800_store8(uint16_t offset, uint8_t value);
uint8_t b800_load8(uint16_t offset);

// ---- interrupt services ----------------------------------------------------

struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

inline uint8_t high(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
inline uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word);
}

// INT 10h video BIOS: 00h set mode, 4Fh VESA, vendor mode calls, 01h cursor
// shape, 02h/03h cursor position, 08h/09h character and attribute, 0Fh mode.
void int10(Regs& regs);
// INT 16h keyboard BIOS: 00h (and 10h) wait for and read a key word, 05h store.
void int16(Regs& regs);
// INT 33h mouse driver: 03h button status, 0Bh motion counters.
void int33(Regs& regs);

// ---- DOS (INT 21h) ---------------------------------------------------------

// 0Bh: whether a character waits at standard input.
bool dos_input_ready();
// 07h: direct console input without echo; waits for a key. An extended key
// gives 0, then its scan code on the next call.
uint8_t dos_read_char();
// 3Dh open (read-only access), 3Fh read, 3Eh close. Open gives false on
// failure; read gives the number of bytes read.
bool dos_open(const char* name, uint16_t* handle);
uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count);
void dos_close(uint16_t handle);
// 4Ch: ends the process with the status.
[[noreturn]] void dos_exit(uint8_t status);

// ---- C runtime: buffered streams -------------------------------------------

struct Stream;
constexpr int stream_eof = -1;
// Mode "rb" reads an existing file; "wb" creates or truncates one.
Stream* stream_open(const char* name, const char* mode);
int stream_getc(Stream* stream);
int stream_putc(int c, Stream* stream);
size_t stream_read(void* buffer, size_t size, size_t count, Stream* stream);
enum class Seek { set, current, end };
int stream_seek(Stream* stream, int32_t offset, Seek whence);
int32_t stream_tell(Stream* stream);
void stream_close(Stream* stream);

// ---- C runtime: standard output and the text console -----------------------

// Formatted standard output (DOS character output: on the console device it
// keeps the colours in the screen cells; a newline becomes CR LF).
void std_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void std_putc(char c);
// The runtime's direct-video console: output at the BIOS cursor in the
// current colours ('\n' moves down without returning to column 0).
void console_clear();
void console_text_colour(uint8_t colour);
void console_background(uint8_t colour);
void console_set_attribute(uint8_t attribute);
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Waits for a key and reads it without echo.
int console_getch();

// ---- heaps -----------------------------------------------------------------

// The data-segment heap (inside the 64 KB data segment) and the general heap
// (the rest of conventional memory). Allocation gives null when the block
// does not fit.
void* near_alloc(size_t size);
void near_free(void* block);
uint16_t near_free_size();
void* far_alloc(uint32_t size);
void far_free(void* block);
uint32_t far_free_size();

} // namespace platform

// The memory-window accesses are inline, so that a pixel store costs no call:
// each machine supplies them in its own platform_machine.h, found through
// the include directory that its build adds.
#include "platform_machine.h"
