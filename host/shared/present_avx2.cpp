// The conversion with AVX2 and without AVX-512. A block of 32 pixels of
// one colour, common on the editor's screen, is one broadcast of its DAC
// entry. Any other block takes its entries in one of two ways:
// - by pairs, from a table of the DAC entries of all 65,536 pairs of
//   indices: half the loads, but the table is as large as the L2 cache,
//   so it pays only where few pairs recur, as on flat, drawn screens;
// - by inserts, each entry with a 32-bit insert, four to a 16-byte store:
//   slower where the pairs stay cached, much faster where they do not, as
//   on detailed pictures.
// A sample of the blocks chooses the way for the whole call; where it finds
// no block of one colour, the inserts go on without the test. The loads of
// the entries are what limits the speed: the indices they wait on are read
// one pass ahead, or they hold up the loads behind them. (A gather is
// slower than the inserts, and so were non-temporal stores; choosing block
// by block, or reusing the row above, cost more in tests and branches than
// it saved.)
#include "host/shared/present.h"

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

// Four DAC entries, one insert each, for the indices in `indices`, the
// first in the low byte.
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline __m128i
four_by_inserts(uint32_t indices, const uint32_t* dac) {
    auto entry = [dac, indices](int k) {
        return static_cast<int>(dac[(indices >> (8 * k)) & 0xFF]);
    };
    __m128i four = _mm_cvtsi32_si128(entry(0));
    four = _mm_insert_epi32(four, entry(1), 1);
    four = _mm_insert_epi32(four, entry(2), 2);
    return _mm_insert_epi32(four, entry(3), 3);
}

// The eight pixels of `indices` at `to`, by inserts. Two 16-byte stores
// rather than one of 32: where the vector unit is 128 bits wide (Zen 1),
// joining the halves is an extra operation and the wide store is two anyway.
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline void
eight_by_inserts(uint64_t indices, const uint32_t* dac, uint32_t* to) {
    const __m128i low = four_by_inserts(static_cast<uint32_t>(indices), dac);
    const __m128i high = four_by_inserts(static_cast<uint32_t>(indices >> 32), dac);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), high);
}

// The same from the table of pairs: four loads of two entries.
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline void
eight_by_pairs(uint64_t indices, const uint64_t* pairs, uint32_t* to) {
    auto pair = [pairs, indices](int k) {
        return _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(pairs + ((indices >> (16 * k)) & 0xFFFF)));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi64(pair(0), pair(1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_unpacklo_epi64(pair(2), pair(3)));
}

inline uint64_t eight_at(const uint8_t* src) {
    uint64_t indices;
    std::memcpy(&indices, src, 8);
    return indices;
}

// The indices of a block of 32, eight to a word.
struct Block {
    uint64_t first, second, third, fourth;
};

inline Block block_at(const uint8_t* src) {
    return {eight_at(src), eight_at(src + 8), eight_at(src + 16), eight_at(src + 24)};
}

template <Avx2Way way>
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline void
eight(uint64_t indices, uint32_t* to, const uint64_t* pairs, const uint32_t* dac) {
    if (way == Avx2Way::pairs)
        eight_by_pairs(indices, pairs, to);
    else
        eight_by_inserts(indices, dac, to);
}

// The block at `src`, whose indices are `block`, at `to`: a broadcast if it
// is of one colour, else as `way` says.
template <Avx2Way way>
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline void
convert_block(const uint8_t* src, const Block& block, uint32_t* to, const uint64_t* pairs,
              const uint32_t* dac) {
    if (one_colour(src)) {
        const __m256i colour = _mm256_set1_epi32(static_cast<int>(dac[src[0]]));
        for (int k = 0; k < 4; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to) + k, colour);
        return;
    }
    eight<way>(block.first, to, pairs, dac);
    eight<way>(block.second, to + 8, pairs, dac);
    eight<way>(block.third, to + 16, pairs, dac);
    eight<way>(block.fourth, to + 24, pairs, dac);
}

// Blocks of 32 from `x` on, each tested for one colour; gives where it
// stopped.
template <Avx2Way way>
VELLUMARK_AVX2_TARGET size_t blocks(const uint8_t* src, uint32_t* out, size_t x, size_t pixels,
                                    const uint64_t* pairs, const uint32_t* dac) {
    if (x + 32 > pixels) return x;
    Block now = block_at(src + x);
    for (; x + 64 <= pixels; x += 32) {
        const Block next = block_at(src + x + 32);
        convert_block<way>(src + x, now, out + x, pairs, dac);
        now = next;
    }
    convert_block<way>(src + x, now, out + x, pairs, dac);
    return x + 32;
}

// By inserts, untested, from `x` on: sixteen pixels a pass, which holds
// fewer registers than a block of 32 (a loop that spills is slower); gives
// where it stopped.
VELLUMARK_AVX2_TARGET size_t sixteens(const uint8_t* src, uint32_t* out, size_t x, size_t pixels,
                                      const uint32_t* dac) {
    if (x + 16 > pixels) return x;
    const uint8_t* from = src + x;
    uint32_t* to = out + x;
    uint64_t first = eight_at(from), second = eight_at(from + 8);
    for (size_t passes = (pixels - x) / 16; passes > 1; --passes, from += 16, to += 16) {
        const uint64_t next_first = eight_at(from + 16), next_second = eight_at(from + 24);
        eight_by_inserts(first, dac, to);
        eight_by_inserts(second, dac, to + 8);
        first = next_first, second = next_second;
    }
    eight_by_inserts(first, dac, to);
    eight_by_inserts(second, dac, to + 8);
    return static_cast<size_t>(from - src) + 16;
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
    // Up to the first pixel at a 32-byte boundary, so that no store splits
    // a cache line.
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
        x = sixteens(src, out, x, pixels, dac);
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
