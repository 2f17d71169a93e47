// The conversion with AVX2 and without AVX-512: 32 pixels at a time. A
// block of one colour, common on the editor's screen, is one broadcast of
// its DAC entry. Any other block takes its entries in one of two ways:
// - by pairs, from a table of the DAC entries of all 65,536 pairs of
//   indices: half the loads, but the table is as large as the L2 cache,
//   so it pays only where few pairs recur, as on flat, drawn screens;
// - by inserts, each entry with a 32-bit insert, its index shifted out of
//   a register that holds four, eight pixels to a store: slower where the
//   pairs stay cached, much faster where they do not, as on detailed
//   pictures.
// A sample of the blocks chooses the way for the whole call. (A gather is
// slower than the inserts, and so were non-temporal stores; choosing block
// by block, or reusing the row above, cost more in tests and branches than
// it saved.)
#include "host/present.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <cstring>
#endif

namespace host::convert {

void make_pairs(const uint32_t dac[256], PairTable* table) {
    for (uint32_t p = 0; p < 65536; ++p)
        table->entries[p] = dac[p & 0xFF] | uint64_t{dac[p >> 8]} << 32;
}

#if defined(__x86_64__) && defined(__GNUC__)

#define VELLUMARK_AVX2_TARGET __attribute__((target("avx2")))

namespace {

// Whether the 32 indices at `src` are all one.
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline bool one_colour(const uint8_t* src) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i first = _mm256_broadcastb_epi8(_mm256_castsi256_si128(block));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(block, first)) == -1;
}

// The DAC entries of the eight indices at `src`, one insert each.
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline __m256i
eight_by_inserts(const uint8_t* src, const uint32_t* dac) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + 4, 4);
    auto entry = [dac](uint32_t indices, int k) {
        return static_cast<int>(dac[(indices >> (8 * k)) & 0xFF]);
    };
    __m128i low = _mm_cvtsi32_si128(entry(a, 0));
    __m128i high = _mm_cvtsi32_si128(entry(b, 0));
    low = _mm_insert_epi32(low, entry(a, 1), 1);
    high = _mm_insert_epi32(high, entry(b, 1), 1);
    low = _mm_insert_epi32(low, entry(a, 2), 2);
    high = _mm_insert_epi32(high, entry(b, 2), 2);
    low = _mm_insert_epi32(low, entry(a, 3), 3);
    high = _mm_insert_epi32(high, entry(b, 3), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The same from the table of pairs: four loads of two entries.
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline __m256i
eight_by_pairs(const uint8_t* src, const uint64_t* pairs) {
    uint64_t v;
    std::memcpy(&v, src, 8);
    auto pair = [pairs](uint64_t indices) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + (indices & 0xFFFF)));
    };
    const __m128i low = _mm_unpacklo_epi64(pair(v), pair(v >> 16));
    const __m128i high = _mm_unpacklo_epi64(pair(v >> 32), pair(v >> 48));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Blocks of 32 from `x` on, as `way` says; gives where it stopped.
template <Avx2Way way>
VELLUMARK_AVX2_TARGET size_t blocks(const uint8_t* src, uint32_t* out, size_t x, size_t pixels,
                                    const uint64_t* pairs, const uint32_t* dac) {
    for (; x + 32 <= pixels; x += 32) {
        __m256i* to = reinterpret_cast<__m256i*>(out + x);
        if (way != Avx2Way::inserts && one_colour(src + x)) {
            const __m256i colour = _mm256_set1_epi32(static_cast<int>(dac[src[x]]));
            for (int k = 0; k < 4; ++k) _mm256_storeu_si256(to + k, colour);
            continue;
        }
        if (way == Avx2Way::pairs) {
            _mm256_storeu_si256(to, eight_by_pairs(src + x, pairs));
            _mm256_storeu_si256(to + 1, eight_by_pairs(src + x + 8, pairs));
            _mm256_storeu_si256(to + 2, eight_by_pairs(src + x + 16, pairs));
            _mm256_storeu_si256(to + 3, eight_by_pairs(src + x + 24, pairs));
        } else {
            _mm256_storeu_si256(to, eight_by_inserts(src + x, dac));
            _mm256_storeu_si256(to + 1, eight_by_inserts(src + x + 8, dac));
            _mm256_storeu_si256(to + 2, eight_by_inserts(src + x + 16, dac));
            _mm256_storeu_si256(to + 3, eight_by_inserts(src + x + 24, dac));
        }
    }
    return x;
}

} // namespace

VELLUMARK_AVX2_TARGET Avx2Way avx2_way(const uint8_t* src, size_t pixels) {
    // Every 32nd block: 250 of a whole screen.
    constexpr size_t kStep = 32 * 32;
    size_t samples = 0, flat = 0;
    for (size_t x = 0; x + 32 <= pixels; x += kStep, ++samples) flat += one_colour(src + x);
    if (flat == 0) return Avx2Way::inserts;
    return flat * 4 >= samples ? Avx2Way::pairs : Avx2Way::inserts_and_one_colour;
}

VELLUMARK_AVX2_TARGET void avx2(const uint8_t* src, uint32_t* out, size_t pixels, Avx2Way way,
                                const PairTable* pairs, const uint32_t dac[256]) {
    // Up to the first pixel at a 32-byte boundary, so that no store of
    // eight splits a cache line.
    size_t x = (32 - reinterpret_cast<uintptr_t>(out) % 32) % 32 / 4;
    if (x > pixels) x = pixels;
    plain(src, out, x, dac);
    switch (way) {
    case Avx2Way::pairs:
        x = blocks<Avx2Way::pairs>(src, out, x, pixels, pairs->entries, dac);
        break;
    case Avx2Way::inserts_and_one_colour:
        x = blocks<Avx2Way::inserts_and_one_colour>(src, out, x, pixels, nullptr, dac);
        break;
    case Avx2Way::inserts:
        x = blocks<Avx2Way::inserts>(src, out, x, pixels, nullptr, dac);
        break;
    }
    plain(src + x, out + x, pixels - x, dac);
}

bool cpu_has_avx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#else

Avx2Way avx2_way(const uint8_t*, size_t) {
    return Avx2Way::inserts;
}

void avx2(const uint8_t* src, uint32_t* out, size_t pixels, Avx2Way, const PairTable*,
          const uint32_t dac[256]) {
    plain(src, out, pixels, dac);
}

bool cpu_has_avx2() {
    return false;
}

#endif

} // namespace host::convert
