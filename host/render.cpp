// The display as a monitor shows it: graphics through the DAC, text through
// the CP437 font in the 16 text colours.
#include <cstring>

#include "host/host.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

extern const uint8_t cp437_font[256][16];

namespace host {

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16) | 0xFF000000u;
}

// A row of 640 pixels through the DAC.
void convert_row(const uint8_t* __restrict src, uint32_t* __restrict out,
                 const uint32_t* __restrict dac) {
    for (int x = 0; x < 640; ++x) out[x] = dac[src[x]];
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VELLUMARK_BYTE_PERMUTES 1

// The same through AVX-512's byte permutes, 64 pixels at a time: the DAC
// entries split into byte tables of red, green, blue and alpha, each looked
// up with two 128-entry permutes and a blend on the index's top bit, then
// interleaved into RGBA. The source bytes are reordered first so that the
// unpacks, which work within 128-bit lanes, leave the pixels in order.
struct ByteTables {
    alignas(64) uint8_t component[4][256];
    bool opaque; // every alpha 255: the alpha table is left out
};

void split_dac(const uint32_t* dac, ByteTables* t) {
    t->opaque = true;
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 4; ++c) t->component[c][i] = static_cast<uint8_t>(dac[i] >> (8 * c));
        t->opaque = t->opaque && (dac[i] >> 24) == 0xFF;
    }
}

template <bool kOpaque>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
convert_row_permutes(const uint8_t* src, uint32_t* out, const ByteTables& t) {
    constexpr int kTables = kOpaque ? 3 : 4;
    __m512i table[4][4];
    for (int c = 0; c < kTables; ++c)
        for (int q = 0; q < 4; ++q) table[c][q] = _mm512_load_si512(t.component[c] + 64 * q);
    // Position 16k + 4j + i takes pixel 16j + 4k + i.
    alignas(64) uint8_t order_bytes[64];
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 4; ++i)
                order_bytes[16 * k + 4 * j + i] = static_cast<uint8_t>(16 * j + 4 * k + i);
    const __m512i order = _mm512_load_si512(order_bytes);
    for (int x = 0; x < 640; x += 64) {
        const __m512i index =
            _mm512_maskz_permutexvar_epi8(~0ull, order, _mm512_loadu_si512(src + x));
        const __mmask64 upper = _mm512_movepi8_mask(index);
        __m512i v[4];
        for (int c = 0; c < kTables; ++c) {
            const __m512i low = _mm512_permutex2var_epi8(table[c][0], index, table[c][1]);
            const __m512i high = _mm512_permutex2var_epi8(table[c][2], index, table[c][3]);
            v[c] = _mm512_mask_blend_epi8(upper, low, high);
        }
        if (kOpaque) v[3] = _mm512_set1_epi8(-1);
        const __m512i rg_low = _mm512_unpacklo_epi8(v[0], v[1]);
        const __m512i rg_high = _mm512_unpackhi_epi8(v[0], v[1]);
        const __m512i ba_low = _mm512_unpacklo_epi8(v[2], v[3]);
        const __m512i ba_high = _mm512_unpackhi_epi8(v[2], v[3]);
        _mm512_storeu_si512(out + x, _mm512_unpacklo_epi16(rg_low, ba_low));
        _mm512_storeu_si512(out + x + 16, _mm512_unpackhi_epi16(rg_low, ba_low));
        _mm512_storeu_si512(out + x + 32, _mm512_unpacklo_epi16(rg_high, ba_high));
        _mm512_storeu_si512(out + x + 48, _mm512_unpackhi_epi16(rg_high, ba_high));
    }
}

bool byte_permutes_available() {
    static const bool available = __builtin_cpu_supports("avx512f") &&
                                  __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
}
#endif

void render_graphics(const platform::Vga& vga, Frame* frame) {
    frame->width = 640;
    frame->height = vga.graphics_lines;
    frame->pixels.resize(static_cast<size_t>(frame->width) * frame->height);
    uint32_t* out = frame->pixels.data();
    if (vga.screen_off()) {
        std::fill(frame->pixels.begin(), frame->pixels.end(), rgb(0, 0, 0));
        return;
    }
#ifdef VELLUMARK_BYTE_PERMUTES
    const bool permutes = byte_permutes_available();
    ByteTables tables;
    if (permutes) split_dac(vga.dac.rgba, &tables);
#endif
    // The interleaved planes hold each row's pixels in screen order; rows
    // beyond offset 65,535 (the 480-line modes) wrap to the start.
    const uint8_t* vram = vga.vram.data();
    for (int y = 0; y < frame->height; ++y) {
        const uint32_t start = (static_cast<uint32_t>(y) * 160u) & 0xFFFF;
        const uint8_t* src = vram + start * 4;
        if (start + 160 <= 65536) {
#ifdef VELLUMARK_BYTE_PERMUTES
            if (permutes && tables.opaque)
                convert_row_permutes<true>(src, out, tables);
            else if (permutes)
                convert_row_permutes<false>(src, out, tables);
            else
#endif
                convert_row(src, out, vga.dac.rgba);
        } else {
            for (int x = 0; x < 640; ++x) {
                const uint32_t o = (start + static_cast<uint32_t>(x >> 2)) & 0xFFFF;
                out[x] = vga.dac.rgba[vram[o * 4 + (x & 3)]];
            }
        }
        out += 640;
    }
}

void render_text(const platform::Machine& m, const TextLook& look, Frame* frame) {
    const int cw = look.cell_width;
    frame->width = 80 * cw;
    frame->height = 400;
    frame->pixels.resize(static_cast<size_t>(frame->width) * frame->height);
    const int page = m.video.active_page;
    const uint16_t cursor = m.video.cursor[page];
    const int cursor_row = cursor >> 8, cursor_col = cursor & 0xFF;
    int cursor_start = (m.video.cursor_shape >> 8) & 0x1F;
    int cursor_end = m.video.cursor_shape & 0x1F;
    if (cursor_end <= 7) { // the BIOS's emulation scales 8-line shapes to 16 lines
        cursor_start = cursor_start * 2 + 1;
        cursor_end = cursor_end * 2;
    }
    const bool cursor_hidden = (m.video.cursor_shape & 0x2000) != 0;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const uint8_t ch = platform::text_cell_char(m, page, col, row);
            const uint8_t attr = platform::text_cell_attr(m, page, col, row);
            const uint32_t bg = text_colours[(attr >> 4) & 7];
            const bool blanked = (attr & 0x80) && !look.blink_on;
            const uint32_t fg = blanked ? bg : text_colours[attr & 15];
            const bool line_drawing = ch >= 0xC0 && ch <= 0xDF;
            for (int y = 0; y < 16; ++y) {
                uint32_t* out =
                    &frame->pixels[static_cast<size_t>(row * 16 + y) * frame->width + col * cw];
                const uint8_t bits = cp437_font[ch][y];
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
                // The ninth column repeats the eighth for the line-drawing codes.
                if (cw == 9) out[8] = (line_drawing && (bits & 1)) ? fg : bg;
                const bool cursor_line = look.cursor_on && !cursor_hidden && row == cursor_row &&
                                         col == cursor_col && y >= cursor_start && y <= cursor_end;
                if (cursor_line)
                    for (int x = 0; x < cw; ++x) out[x] = fg;
            }
        }
}

} // namespace

const uint32_t text_colours[16] = {
    rgb(0, 0, 0),     rgb(0, 0, 170),    rgb(0, 170, 0),    rgb(0, 170, 170),
    rgb(170, 0, 0),   rgb(170, 0, 170),  rgb(170, 85, 0),   rgb(170, 170, 170),
    rgb(85, 85, 85),  rgb(85, 85, 255),  rgb(85, 255, 85),  rgb(85, 255, 255),
    rgb(255, 85, 85), rgb(255, 85, 255), rgb(255, 255, 85), rgb(255, 255, 255),
};

void render(const platform::Machine& m, const TextLook& look, Frame* frame) {
    if (m.vga.display == platform::Display::graphics)
        render_graphics(m.vga, frame);
    else
        render_text(m, look, frame);
}

} // namespace host
