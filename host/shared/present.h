// Converting the graphics screen's pixels, bytes that index the DAC, into
// RGBA, and presenting only the rows that changed. The conversion has three
// ways, chosen at run time for the CPU at hand: the plain lookup, AVX2 and
// AVX-512 VBMI. Each gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/shared/host.h"

namespace host {

enum class ConvertPath { plain, avx2, vbmi };

// The path the renderer takes: the fastest the CPU has, unless the
// environment variable VELLUMARK_PRESENT names another (plain, avx2 or
// vbmi); one the CPU lacks gives way to the fastest it has, with a note on
// standard error.
ConvertPath convert_path();
// Makes `path` the one taken; false, and nothing changed, when the CPU
// lacks it.
bool set_convert_path(ConvertPath path);
bool convert_path_available(ConvertPath path);
const char* convert_path_name(ConvertPath path);

// `pixels` DAC indices at `src` as the DAC's RGBA entries at `out`, by the
// path taken. Tables made from the DAC are made again only when it changed.
void convert_pixels(const uint8_t* src, uint32_t* out, size_t pixels, const uint32_t dac[256]);

namespace convert {
// The ways themselves, for the dispatch and for tests. The AVX2 and VBMI
// ones may only run where the CPU has them.
void plain(const uint8_t* src, uint32_t* out, size_t pixels, const uint32_t dac[256]);
// The AVX2 way's table: the DAC entries of every pair of indices, the
// first index in the low byte and its entry in the low half.
struct PairTable {
    alignas(64) uint64_t entries[65536];
};
void make_pairs(const uint32_t dac[256], PairTable* table);
// How the AVX2 way converts blocks of several colours: by the pair table,
// which `avx2_way` chooses for screens with many blocks of one colour, or
// by inserts, with or without testing blocks for one colour.
enum class Avx2Way { pairs, inserts_and_one_colour, inserts };
Avx2Way avx2_way(const uint8_t* src, size_t pixels);
// `pairs` may be null unless `way` is Avx2Way::pairs.
void avx2(const uint8_t* src, uint32_t* out, size_t pixels, Avx2Way way, const PairTable* pairs,
          const uint32_t dac[256]);
// The VBMI way's tables: the DAC split by component.
struct ByteTables {
    alignas(64) uint8_t component[4][256];
    bool opaque; // every alpha 255: the alpha table is left out
};
void split_dac(const uint32_t dac[256], ByteTables* tables);
void vbmi(const uint8_t* src, uint32_t* out, size_t pixels, const ByteTables& tables,
          const uint32_t dac[256]);
bool cpu_has_avx2();
bool cpu_has_vbmi();
} // namespace convert

} // namespace host
