// The conversion through AVX-512's byte permutes, 64 pixels at a time: the
// DAC entries split into byte tables of red, green, blue and alpha, each
// looked up with two 128-entry permutes and a blend on the index's top bit,
// then interleaved into RGBA. The source bytes are reordered first so that
// the unpacks, which work within 128-bit lanes, leave the pixels in order.
#include "host/shared/present.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace host::convert {

void split_dac(const uint32_t dac[256], ByteTables* t) {
    t->opaque = true;
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 4; ++c) t->component[c][i] = static_cast<uint8_t>(dac[i] >> (8 * c));
        t->opaque = t->opaque && (dac[i] >> 24) == 0xFF;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)

#define VELLUMARK_PERMUTE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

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

} // namespace

void vbmi(const uint8_t* src, uint32_t* out, size_t pixels, const ByteTables& tables,
          const uint32_t dac[256]) {
    const size_t blocks = pixels & ~size_t{63};
    if (tables.opaque)
        convert_permutes<true>(src, out, blocks, tables);
    else
        convert_permutes<false>(src, out, blocks, tables);
    plain(src + blocks, out + blocks, pixels - blocks, dac);
}

bool cpu_has_vbmi() {
    static const bool available = __builtin_cpu_supports("avx512f") &&
                                  __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
}

#else

void vbmi(const uint8_t* src, uint32_t* out, size_t pixels, const ByteTables&,
          const uint32_t dac[256]) {
    plain(src, out, pixels, dac);
}

bool cpu_has_vbmi() {
    return false;
}

#endif

} // namespace host::convert
