// Standard output through DOS, and the runtime's direct-video console:
// characters stored straight into the text page at the BIOS cursor in the
// console's colours.
#include <cstdarg>

#include "platform/dos/dos.h"
#include "platform/dos/format.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr uint16_t kPageBytes = 0x1000;

// ---- standard output -------------------------------------------------------

// Output gathered for one DOS write; a newline goes out as CR LF.
struct Output {
    char bytes[128];
    uint16_t length = 0;
    void flush() {
        if (length) dos::write_handle(1, bytes, length);
        length = 0;
    }
    void add(char c) {
        if (length + 2 > sizeof bytes) flush();
        if (c == '\n') bytes[length++] = '\r';
        bytes[length++] = c;
    }
};

void add_output(char c, void* output) {
    static_cast<Output*>(output)->add(c);
}

// ---- the console -----------------------------------------------------------

struct Console {
    uint8_t attribute = 0x07;
    bool started = false;
};
Console console;

// The BIOS cursor of the active page, as the console moves it.
struct Cursor {
    uint8_t page;
    int column, row;
};

Cursor read_cursor() {
    Regs r;
    r.ax = 0x0F00;
    int10(r);
    Cursor c;
    c.page = high(r.bx) & 7;
    r.ax = 0x0300;
    r.bx = static_cast<uint16_t>(c.page << 8);
    int10(r);
    c.row = high(r.dx) < kRows ? high(r.dx) : kRows - 1;
    c.column = low(r.dx) < kColumns ? low(r.dx) : kColumns - 1;
    return c;
}

void write_cursor(const Cursor& c) {
    Regs r;
    r.ax = 0x0200;
    r.bx = static_cast<uint16_t>(c.page << 8);
    r.dx = static_cast<uint16_t>(c.row << 8 | c.column);
    int10(r);
}

uint16_t cell(const Cursor& c, int column, int row) {
    return static_cast<uint16_t>(c.page * kPageBytes + (row * kColumns + column) * 2);
}

// The first use takes the colours of the cell under the cursor, without the
// blink bit.
void start() {
    if (console.started) return;
    console.started = true;
    const Cursor c = read_cursor();
    console.attribute = b800_load8(static_cast<uint16_t>(cell(c, c.column, c.row) + 1)) & 0x7F;
}

void scroll_up(const Cursor& c) {
    const uint16_t base = cell(c, 0, 0);
    for (uint16_t i = 0; i < (kRows - 1) * kColumns * 2; ++i)
        b800_store8(static_cast<uint16_t>(base + i),
                    b800_load8(static_cast<uint16_t>(base + kColumns * 2 + i)));
    for (int column = 0; column < kColumns; ++column) {
        b800_store8(cell(c, column, kRows - 1), ' ');
        b800_store8(static_cast<uint16_t>(cell(c, column, kRows - 1) + 1), console.attribute);
    }
}

void line_feed(Cursor& c) {
    if (++c.row < kRows) return;
    c.row = kRows - 1;
    scroll_up(c);
}

void put(char ch, void* cursor) {
    Cursor& c = *static_cast<Cursor*>(cursor);
    switch (ch) {
    case '\a':
        return;
    case '\b':
        if (c.column > 0) --c.column;
        return;
    case '\r':
        c.column = 0;
        return;
    case '\n':
        line_feed(c);
        return;
    default:
        break;
    }
    b800_store8(cell(c, c.column, c.row), static_cast<uint8_t>(ch));
    b800_store8(static_cast<uint16_t>(cell(c, c.column, c.row) + 1), console.attribute);
    if (++c.column < kColumns) return;
    c.column = 0;
    line_feed(c);
}

} // namespace

void std_printf(const char* format, ...) {
    Output output;
    va_list args;
    va_start(args, format);
    dos::format(format, args, add_output, &output);
    va_end(args);
    output.flush();
}

void std_putc(char c) {
    Output output;
    output.add(c);
    output.flush();
}

void console_clear() {
    start();
    Cursor c = read_cursor();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            b800_store8(cell(c, column, row), ' ');
            b800_store8(static_cast<uint16_t>(cell(c, column, row) + 1), console.attribute);
        }
    c.column = c.row = 0;
    write_cursor(c);
}

void console_text_colour(uint8_t colour) {
    start();
    console.attribute = static_cast<uint8_t>((console.attribute & 0x70) | (colour & 0x8F));
}

void console_background(uint8_t colour) {
    start();
    console.attribute = static_cast<uint8_t>((console.attribute & 0x8F) | ((colour & 7) << 4));
}

void console_set_attribute(uint8_t attribute) {
    start();
    console.attribute = attribute;
}

void console_printf(const char* format, ...) {
    start();
    Cursor c = read_cursor();
    va_list args;
    va_start(args, format);
    dos::format(format, args, put, &c);
    va_end(args);
    write_cursor(c);
}

int console_getch() {
    return dos_read_char();
}

} // namespace platform
