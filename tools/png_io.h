// Indexed (palette) PNG files, one byte per pixel in memory.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vtools {

struct IndexedPng {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;                 // row-major palette indices
    std::vector<std::array<uint8_t, 3>> palette; // 8-bit r, g, b; at most 256
    std::map<std::string, std::string> text;     // tEXt chunks
};

// Writes an 8-bit palette PNG; throws std::runtime_error on failure.
void write_png(const std::string& path, const IndexedPng& png);

// Reads a palette PNG of any bit depth into one byte per pixel; refuses
// other colour types. Throws std::runtime_error naming the fault.
IndexedPng read_png(const std::string& path);

} // namespace vtools
