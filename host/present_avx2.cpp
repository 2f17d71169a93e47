// The conversion with AVX2 and without AVX-512: 32 pixels at a time. A
// block of one colour, common on the editor's screen, is one broadcast of
// its DAC entry; any other takes each entry with a 32-bit insert, its index
// shifted out of a register that holds four of them, and stores eight
// pixels at once. (Testing each eight for one colour as well cost more on
// pictures than it gained on the editor's screen. A gather is slower than
// the inserts, non-temporal stores were too, and a table of pixel pairs is
// as large as the L2 cache, which pictures pay for.)
#include "host/present.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <cstring>
#endif

namespace host::convert {

#if defined(__x86_64__) && defined(__GNUC__)

#define VELLUMARK_AVX2_TARGET __attribute__((target("avx2")))

namespace {

// The DAC entries of the eight indices at `src`.
VELLUMARK_AVX2_TARGET __attribute__((always_inline)) inline __m256i
eight_entries(const uint8_t* src, const uint32_t* dac) {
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

} // namespace

VELLUMARK_AVX2_TARGET void avx2(const uint8_t* src, uint32_t* out, size_t pixels,
                                const uint32_t dac[256]) {
    // Up to the first pixel at a 32-byte boundary, so that no store of
    // eight splits a cache line.
    size_t x = (32 - reinterpret_cast<uintptr_t>(out) % 32) % 32 / 4;
    if (x > pixels) x = pixels;
    plain(src, out, x, dac);
    for (; x + 32 <= pixels; x += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i first = _mm256_broadcastb_epi8(_mm256_castsi256_si128(block));
        __m256i* to = reinterpret_cast<__m256i*>(out + x);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, first)) == -1) {
            const __m256i colour = _mm256_set1_epi32(static_cast<int>(dac[src[x]]));
            for (int k = 0; k < 4; ++k) _mm256_storeu_si256(to + k, colour);
            continue;
        }
        _mm256_storeu_si256(to, eight_entries(src + x, dac));
        _mm256_storeu_si256(to + 1, eight_entries(src + x + 8, dac));
        _mm256_storeu_si256(to + 2, eight_entries(src + x + 16, dac));
        _mm256_storeu_si256(to + 3, eight_entries(src + x + 24, dac));
    }
    plain(src + x, out + x, pixels - x, dac);
}

bool cpu_has_avx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#else

void avx2(const uint8_t* src, uint32_t* out, size_t pixels, const uint32_t dac[256]) {
    plain(src, out, pixels, dac);
}

bool cpu_has_avx2() {
    return false;
}

#endif

} // namespace host::convert
