// The final text screen on the host's terminal, so that the farewell notice
// stays readable after the window has closed.
#include <cstdio>
#include <string>

#include "host/shared/cp437.h"
#include "host/shared/host.h"

namespace host {

namespace {

// ANSI colour numbers of the 16 text colours (the PC orders them blue,
// green, red; ANSI red, green, blue).
int ansi_colour(int pc) {
    static const int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[pc & 7];
}

} // namespace

void append_cp437(std::string* out, uint8_t ch) {
    const uint16_t cp = cp437_unicode[ch];
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void print_text_screen(const platform::Machine& m) {
    const int page = m.video.active_page;
    const int last_row = std::min(24, m.video.cursor[page] >> 8);
    std::string out;
    for (int row = 0; row <= last_row; ++row) {
        // Trailing blanks in the plain colours are left off.
        int end = 80;
        while (end > 0 && platform::text_cell_char(m, page, end - 1, row) == ' ' &&
               (platform::text_cell_attr(m, page, end - 1, row) & 0x70) == 0)
            --end;
        int shown = -1;
        for (int col = 0; col < end; ++col) {
            const uint8_t attr = platform::text_cell_attr(m, page, col, row);
            if (attr != shown) {
                const int fg = attr & 15, bg = (attr >> 4) & 7;
                out += "\x1b[" +
                       std::to_string(fg >= 8 ? 90 + ansi_colour(fg) : 30 + ansi_colour(fg)) + ";" +
                       std::to_string(40 + ansi_colour(bg)) + "m";
                shown = attr;
            }
            append_cp437(&out, platform::text_cell_char(m, page, col, row));
        }
        out += "\x1b[0m\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

} // namespace host
