// The display as a monitor shows it: graphics through the DAC, text through
// the CP437 font in the 16 text colours.
#include <cstring>

#include "host/cp437.h"
#include "host/host.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace host {

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16) | 0xFF000000u;
}

// Pixels through the DAC.
void convert(const uint8_t* __restrict src, uint32_t* __restrict out, size_t pixels,
             const uint32_t* __restrict dac) {
    for (size_t i = 0; i < pixels; ++i) out[i] = dac[src[i]];
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VELLUMARK_BYTE_PERMUTES 1
#define VELLUMARK_PERMUTE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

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

// Position 16k + 4j + i of a block takes pixel 16j + 4k + i.
struct PermuteOrder {
    alignas(64) uint8_t bytes[64];
};
constexpr PermuteOrder permute_order() {
    PermuteOrder o{};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 4; ++i)
                o.bytes[16 * k + 4 * j + i] = static_cast<uint8_t>(16 * j + 4 * k + i);
    return o;
}
constexpr PermuteOrder kPermuteOrder = permute_order();

struct ComponentTable {
    __m512i q0, q1, q2, q3; // entries 0..63, 64..127, 128..191, 192..255
};

VELLUMARK_PERMUTE_TARGET inline ComponentTable load_table(const uint8_t* entries) {
    return {_mm512_load_si512(entries), _mm512_load_si512(entries + 64),
            _mm512_load_si512(entries + 128), _mm512_load_si512(entries + 192)};
}

VELLUMARK_PERMUTE_TARGET __attribute__((always_inline)) inline __m512i
look_up(const ComponentTable& t, __m512i index, __mmask64 upper) {
    const __m512i low = _mm512_permutex2var_epi8(t.q0, index, t.q1);
    const __m512i high = _mm512_permutex2var_epi8(t.q2, index, t.q3);
    return _mm512_mask_blend_epi8(upper, low, high);
}

// `pixels` is a multiple of 64.
template <bool kOpaque>
VELLUMARK_PERMUTE_TARGET void convert_permutes(const uint8_t* src, uint32_t* out, size_t pixels,
                                               const ByteTables& tables) {
    const ComponentTable red = load_table(tables.component[0]);
    const ComponentTable green = load_table(tables.component[1]);
    const ComponentTable blue = load_table(tables.component[2]);
    const ComponentTable alpha = load_table(tables.component[kOpaque ? 2 : 3]);
    const __m512i order = _mm512_load_si512(kPermuteOrder.bytes);
    const __m512i opaque = _mm512_set1_epi8(-1);
    for (size_t x = 0; x < pixels; x += 64) {
        const __m512i index =
            _mm512_maskz_permutexvar_epi8(~0ull, order, _mm512_loadu_si512(src + x));
        const __mmask64 upper = _mm512_movepi8_mask(index);
        const __m512i r = look_up(red, index, upper);
        const __m512i g = look_up(green, index, upper);
        const __m512i b = look_up(blue, index, upper);
        const __m512i a = kOpaque ? opaque : look_up(alpha, index, upper);
        const __m512i rg_low = _mm512_unpacklo_epi8(r, g), rg_high = _mm512_unpackhi_epi8(r, g);
        const __m512i ba_low = _mm512_unpacklo_epi8(b, a), ba_high = _mm512_unpackhi_epi8(b, a);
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
    // The interleaved planes hold the pixels in screen order, row after row;
    // a 480-line screen goes on beyond the 64 KB the CPU's window reaches.
    const uint8_t* src = vga.vram.data();
    const size_t pixels = static_cast<size_t>(frame->height) * 640;
#ifdef VELLUMARK_BYTE_PERMUTES
    if (permutes && tables.opaque)
        convert_permutes<true>(src, out, pixels, tables);
    else if (permutes)
        convert_permutes<false>(src, out, pixels, tables);
    else
#endif
        convert(src, out, pixels, vga.dac.rgba);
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
