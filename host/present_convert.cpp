// Which conversion runs, and the one that needs no more than x86-64 (or
// any CPU): the plain lookup.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/present.h"

namespace host {

namespace convert {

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

ConvertPath& taken() {
    static ConvertPath path = initial_path();
    return path;
}

// The VBMI tables and the DAC they were made from.
struct Tables {
    bool valid = false;
    uint32_t dac[256] = {};
    convert::ByteTables bytes;
};

const convert::ByteTables& byte_tables(const uint32_t dac[256]) {
    static Tables t;
    if (!t.valid || std::memcmp(t.dac, dac, sizeof t.dac) != 0) {
        std::memcpy(t.dac, dac, sizeof t.dac);
        convert::split_dac(dac, &t.bytes);
        t.valid = true;
    }
    return t.bytes;
}

} // namespace

ConvertPath convert_path() {
    return taken();
}

bool set_convert_path(ConvertPath path) {
    if (!convert_path_available(path)) return false;
    taken() = path;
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
    switch (taken()) {
    case ConvertPath::vbmi:
        return convert::vbmi(src, out, pixels, byte_tables(dac), dac);
    case ConvertPath::avx2:
        return convert::avx2(src, out, pixels, dac);
    case ConvertPath::plain:
        return convert::plain(src, out, pixels, dac);
    }
}

} // namespace host
