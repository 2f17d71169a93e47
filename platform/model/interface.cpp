// platform.h on the attached model: each call is the service or instruction
// it names, answered by the machine's devices.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "platform/model/machine.h"
#include "platform/model/services.h"

namespace platform {

namespace {

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

// The bytes of a write as the trace shows them: printable characters as
// they are, the rest as C escapes.
std::string escaped(const char* bytes, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\' || c == '"')
            out += std::string("\\") + static_cast<char>(c);
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

Console& console() {
    Machine& m = attached();
    return m.console;
}

} // namespace

// ---- ports -----------------------------------------------------------------

void out8(uint16_t port, uint8_t value) {
    vga_port_write(attached().vga, port, value);
}

void out16(uint16_t port, uint16_t value) {
    Vga& vga = attached().vga;
    // The map mask, which put_image and the pointer write once per column,
    // without the general register path.
    if (port == kPortSeqIndex && low(value) == kSeqMapMask) return write_map_mask(vga, high(value));
    vga_port_write16(vga, port, value);
}

uint8_t in8(uint16_t port) {
    return vga_port_read(attached().vga, port);
}

void out8_block(uint16_t port, const uint8_t* bytes, uint16_t count) {
    Vga& vga = attached().vga;
    for (uint16_t i = 0; i < count; ++i) vga_port_write(vga, port, bytes[i]);
}

void in8_block(uint16_t port, uint8_t* bytes, uint16_t count) {
    Vga& vga = attached().vga;
    for (uint16_t i = 0; i < count; ++i) bytes[i] = vga_port_read(vga, port);
}

// ---- interrupts --------------------------------------------------------------

void int10(Regs& regs) {
    video_bios(attached(), regs);
}
void int16(Regs& regs) {
    keyboard_bios(attached(), regs);
}
void int33(Regs& regs) {
    mouse_driver(attached(), regs);
}

// ---- DOS ---------------------------------------------------------------------

bool dos_input_ready() {
    return dos_key_ready(attached());
}
uint8_t dos_read_char() {
    return dos_key_read(attached());
}
bool dos_open(const char* name, uint16_t* handle) {
    return dos_open_file(attached(), name, handle);
}
uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count) {
    return dos_read_file(attached(), handle, buffer, count);
}
void dos_close(uint16_t handle) {
    dos_close_file(attached(), handle);
}

void dos_exit(uint8_t status) {
    Machine& m = attached();
    m.trace_line("exit %d", status);
    if (m.trace && std::fflush(m.trace) != 0 && !m.trace_failed) {
        m.trace_failed = true;
        m.trace_errno = errno;
    }
    m.exit_status = status;
    m.host->exit(m, status);
    std::abort(); // a host's exit never returns
}

// ---- streams -------------------------------------------------------------------

Stream* stream_open(const char* name, const char* mode) {
    return open_stream(attached(), name, mode);
}

int stream_getc(Stream* s) {
    if (!live_stream(attached(), s) || s->writable) return stream_eof;
    const int c = std::fgetc(s->file);
    return c == EOF ? stream_eof : c;
}

int stream_putc(int c, Stream* s) {
    if (!live_stream(attached(), s) || !s->writable) return stream_eof;
    return std::fputc(c, s->file) == EOF ? stream_eof : (c & 0xFF);
}

size_t stream_read(void* buffer, size_t size, size_t count, Stream* s) {
    Machine& m = attached();
    if (!live_stream(m, s) || s->writable) return 0;
    const size_t got = std::fread(buffer, size, count, s->file);
    m.trace_line("read %s %zu -> %zu", s->name.c_str(), size * count, size * got);
    return got;
}

int stream_seek(Stream* s, int32_t offset, Seek whence) {
    Machine& m = attached();
    if (!live_stream(m, s)) return -1;
    const int how = whence == Seek::set ? SEEK_SET : whence == Seek::current ? SEEK_CUR : SEEK_END;
    const int result = std::fseek(s->file, offset, how) == 0 ? 0 : -1;
    m.trace_line("seek %s %ld %s -> %d", s->name.c_str(), static_cast<long>(offset),
                 how == SEEK_SET   ? "set"
                 : how == SEEK_CUR ? "current"
                                   : "end",
                 result);
    return result;
}

int32_t stream_tell(Stream* s) {
    Machine& m = attached();
    if (!live_stream(m, s)) return -1;
    const auto at = static_cast<int32_t>(std::ftell(s->file));
    m.trace_line("tell %s -> %ld", s->name.c_str(), static_cast<long>(at));
    return at;
}

void stream_close(Stream* s) {
    close_stream(attached(), s);
}

// ---- standard output and console -------------------------------------------------

void stdout_write(Machine& m, const char* bytes, size_t count) {
    if (m.trace) m.trace_line("stdout \"%s\"", escaped(bytes, count).c_str());
    // The runtime's text mode writes each newline as CR LF.
    std::string out;
    out.reserve(count + 8);
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') out += '\r';
        out += bytes[i];
    }
    if (!m.dos.stdout_is_console) {
        m.host->write_stdout(out.data(), out.size());
        return;
    }
    // The console device expands tabs to the next multiple of eight columns.
    for (char c : out) {
        if (c != '\t') {
            teletype(m, c);
            continue;
        }
        do teletype(m, ' ');
        while (low(m.video.cursor[m.video.active_page]) % 8 != 0);
    }
}

void std_printf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    stdout_write(attached(), text.data(), text.size());
}

void std_putc(char c) {
    stdout_write(attached(), &c, 1);
}

// The runtime takes its first colours from the cell under the cursor, with
// the blink bit cleared, the first time the console is used.
static void console_start(Machine& m) {
    if (m.console.started) return;
    m.console.started = true;
    const uint16_t pos = m.video.cursor[m.video.active_page];
    m.console.attribute =
        text_cell_attr(m, m.video.active_page, low(pos) % 80, high(pos) % 25) & 0x7F;
}

void console_clear() {
    Machine& m = attached();
    console_start(m);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const int o = m.video.active_page * 0x1000 + row * 160 + col * 2;
            m.vga.text_memory[o] = ' ';
            m.vga.text_memory[o + 1] = m.console.attribute;
        }
    m.video.cursor[m.video.active_page] = 0;
    ++m.vga.generation;
}

void console_text_colour(uint8_t colour) {
    console_start(attached());
    console().attribute = static_cast<uint8_t>((console().attribute & 0x70) | (colour & 0x8F));
}

void console_background(uint8_t colour) {
    console_start(attached());
    console().attribute = static_cast<uint8_t>((console().attribute & 0x8F) | ((colour & 7) << 4));
}

void console_set_attribute(uint8_t attribute) {
    console_start(attached());
    console().attribute = attribute;
}

void console_printf(const char* fmt, ...) {
    Machine& m = attached();
    console_start(m);
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    for (char c : text) console_put(m, c);
}

int console_getch() {
    return dos_key_read(attached());
}

// ---- heaps -----------------------------------------------------------------------

void* near_alloc(size_t size) {
    return size > 0xFFFF ? nullptr : attached().near_heap.allocate(static_cast<uint32_t>(size));
}
void near_free(void* block) {
    attached().near_heap.release(block);
}
uint16_t near_free_size() {
    const uint32_t f = attached().near_heap.free;
    return static_cast<uint16_t>(f > 0xFFFF ? 0xFFFF : f);
}
void* far_alloc(uint32_t size) {
    return attached().far_heap.allocate(size);
}
void far_free(void* block) {
    attached().far_heap.release(block);
}
uint32_t far_free_size() {
    return attached().far_heap.free;
}

} // namespace platform
