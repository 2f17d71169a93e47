// Regression cases for faults that the fuzz targets, the sweep and the soak
// found, where a corpus file alone would not show them clearly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/png_io.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(
                   crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A palette PNG of the given size whose image data is one filter byte.
std::vector<uint8_t> header_only_png(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0}); // 8 bits, palette, no interlace
    chunk(png, "IHDR", ihdr);
    chunk(png, "PLTE", {0, 0, 0});
    const uint8_t row_start = 0;
    std::vector<uint8_t> data(compressBound(1));
    uLongf size = data.size();
    compress(data.data(), &size, &row_start, 1);
    data.resize(size);
    chunk(png, "IDAT", data);
    chunk(png, "IEND", {});
    return png;
}

// read_png allocated the pixels that the header claimed before reading any:
// a 60-byte file could ask for gigabytes.
TEST(PngFindings, APictureNoSpriteFileCouldHoldIsRefusedBeforeItsPixels) {
    char path[] = "/tmp/findings_png.XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> png = header_only_png(20000, 20000);
    ASSERT_EQ(write(fd, png.data(), png.size()), static_cast<ssize_t>(png.size()));
    close(fd);
    try {
        vtools::read_png(path);
        ADD_FAILURE() << "read a PNG without image data";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos)
            << "refused as: " << e.what();
    }
    std::remove(path);
}

// libpng allocated an ancillary chunk as long as its header claimed before
// reading it: a file of a few dozen bytes could make it take gigabytes.
TEST(PngFindings, AChunkLongerThanTheFileIsRefusedBeforeLibpngAllocatesIt) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, 9);
    put32(ihdr, 18);
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "PLTE", {0, 0, 0});
    put32(png, 200000000); // a text chunk of 200 MB in a file of 59 bytes
    png.insert(png.end(), {'t', 'E', 'X', 't', 'k', 0, 'v'});
    char path[] = "/tmp/findings_png.XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, png.data(), png.size()), static_cast<ssize_t>(png.size()));
    close(fd);
    try {
        vtools::read_png(path);
        ADD_FAILURE() << "read a PNG whose text chunk runs past the end of the file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("past the end"), std::string::npos)
            << "refused as: " << e.what();
    }
    std::remove(path);
}

} // namespace
