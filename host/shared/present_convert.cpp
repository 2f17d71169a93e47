// Which conversion runs, and the one that needs no more than x86-64 (or
// any CPU): the plain lookup.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/shared/present.h"

namespace host {

namespace convert {

// Converts DAC indices to colours by whichever of three ways is in use. The way is settled on
// first use, from the environment or the CPU's abilities, and set_convert_path can change it
// later. convert_pixels then dispatches on it for each call, fetching a table made from the DAC
// where the way needs one. Those tables are kept between calls and rebuilt when the DAC's contents
// differ.
void plain(const uint8_t* __restrict src, uint32_t* __restrict out, size_t pixels,
           const uint32_t* __restrict dac) {
    for (size_t i = 0; i < pixels; ++i) out[i] = dac[src[i]];
}

} // namespace convert

namespace {

constexpr ConvertPath kFastestFirst[] = {ConvertPath::vbmi, ConvertPath::avx2, ConvertPath::plain};

ConvertPath fastest() {
    for (ConvertPath p : kFastestFirst)
        if (convert_path_available(p)) return p;
    return ConvertPath::plain;
}

// The path the environment asks for, or the fastest.
ConvertPath initial_path() {
    const char* wanted = std::getenv("VELLUMARK_PRESENT");
    // An empty variable counts as unset and draws no message.
    if (!wanted || !*wanted) return fastest();
    for (ConvertPath p : kFastestFirst)
        if (std::strcmp(wanted, convert_path_name(p)) == 0) {
            if (convert_path_available(p)) return p;
            std::fprintf(stderr, "vellumark: this CPU has no %s; presenting with %s\n", wanted,
                         convert_path_name(fastest()));
            return fastest();
        }
    std::fprintf(stderr, "vellumark: VELLUMARK_PRESENT=%s is none of plain, avx2, vbmi\n", wanted);
    return fastest();
}

// The conversion convert_pixels runs, chosen at its first use.
ConvertPath& path_in_use() {
    // initial_path runs once, at the first call, so its notes appear at most once. The reference
    // lets set_convert_path assign the same variable.
    static ConvertPath path = initial_path();
    return path;
}

// A table made from the DAC by `make`, made again only when the DAC
// changed since.
template <typename Table, void (*make)(const uint32_t[256], Table*)>
const Table& made_from(const uint32_t dac[256]) {
    // Each table type gets its own set of these statics, so the pair table and the byte tables go
    // stale independently. The pair table alone takes 65536 * 8 bytes, 512 KB, too much to put on
    // the stack for every call.
    static bool valid = false;
    static uint32_t from[256];
    static Table table;
    // `from` starts as zeros, so without `valid` a first DAC of all zeros would pass for one
    // already converted.
    if (!valid || std::memcmp(from, dac, sizeof from) != 0) {
        std::memcpy(from, dac, sizeof from);
        make(dac, &table);
        valid = true;
    }
    return table;
}

} // namespace

ConvertPath convert_path() {
    return path_in_use();
}

bool set_convert_path(ConvertPath path) {
    // Tested first, so a refused path leaves the current one running.
    if (!convert_path_available(path)) return false;
    path_in_use() = path;
    return true;
}

bool convert_path_available(ConvertPath path) {
    switch (path) {
    case ConvertPath::vbmi:
        return convert::cpu_has_vbmi();
    case ConvertPath::avx2:
        return convert::cpu_has_avx2();
    case ConvertPath::plain:
        return true;
    }
    return false;
}

const char* convert_path_name(ConvertPath path) {
    switch (path) {
    case ConvertPath::vbmi:
        return "vbmi";
    case ConvertPath::avx2:
        return "avx2";
    case ConvertPath::plain:
        return "plain";
    }
    return "?";
}

void convert_pixels(const uint8_t* src, uint32_t* out, size_t pixels, const uint32_t dac[256]) {
    switch (path_in_use()) {
    case ConvertPath::vbmi:
        return convert::vbmi(src, out, pixels,
                             made_from<convert::ByteTables, convert::split_dac>(dac), dac);
    case ConvertPath::avx2: {
        // The way is sampled anew on each call, and the costly pair table is made only when that
        // sample chooses pairs.
        const convert::Avx2Way way = convert::avx2_way(src, pixels);
        const convert::PairTable* pairs =
            way == convert::Avx2Way::pairs
                ? &made_from<convert::PairTable, convert::make_pairs>(dac)
                : nullptr;
        return convert::avx2(src, out, pixels, way, pairs, dac);
    }
    case ConvertPath::plain:
        return convert::plain(src, out, pixels, dac);
    }
}

} // namespace host
