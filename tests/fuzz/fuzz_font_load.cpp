// font_load on a file made from the input, then, when it loads, every code
// drawn with it at the screen's corners: the loader's result must match the
// header it read, and drawing must stay inside the glyph block.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "font/font.h"
#include "gfx/vorq.h"
#include "platform/model/machine.h"

namespace {

[[noreturn]] void fault(const char* what, const Font& f, size_t size) {
    std::fprintf(stderr, "font of %zu bytes (%u x %u, %u glyphs): %s\n", size, f.glyph_width,
                 f.glyph_height, f.glyph_count, what);
    std::abort();
}

struct Scratch {
    std::string dir;
    Scratch() {
        std::string pattern = std::filesystem::temp_directory_path() / "vellumark-font.XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

uint16_t expected_result(const Font& f) {
    if (f.glyph_width == 0 || f.glyph_height == 0) return FONT_ZERO_SIZE;
    if (uint64_t{f.glyph_width} * f.glyph_height * f.glyph_count > FONT_GLYPH_BLOCK)
        return FONT_TOO_LARGE;
    for (uint8_t g : f.char_map)
        if (g > f.glyph_count) return FONT_BAD_MAP;
    return FONT_LOADED;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const std::string path = scratch.dir + "/FONT.FNT";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);

    auto machine = std::make_unique<platform::Machine>();
    machine->dos.current_directory = scratch.dir;
    platform::attach(*machine);
    current_font = nullptr;
    // Exactly the blocks start-up gives the loader, so that ASan sees any
    // access past them.
    auto* font = static_cast<Font*>(platform::near_alloc(sizeof(Font)));
    auto* block = static_cast<uint8_t*>(platform::near_alloc(FONT_GLYPH_BLOCK));
    const uint16_t result = font_load("font.fnt", font, block);
    if (current_font != font) fault("the record is not current", *font, size);
    if (result != expected_result(*font))
        fault("the result does not match the header", *font, size);
    if (result == FONT_LOADED) {
        // Without glyphs the size may not fit 16 bits; it is never used then.
        if (font->glyph_data != block ||
            (font->glyph_count > 0 && font->glyph_size != font->glyph_width * font->glyph_height))
            fault("loaded without its glyph block", *font, size);
        // Built from memory with the same sizes, the font has the same glyph size.
        Font copy = *font;
        current_font = &copy;
        font_build(font->glyph_width, font->glyph_height, 0, font->limit_right, 0, font->char_map,
                   block);
        if (copy.glyph_size != font->glyph_size)
            fault("font_build disagrees on the size", *font, size);
        current_font = font;
        set_graphics_mode(5, 0, 0);
        char all[256];
        for (int c = 1; c < 256; ++c) all[c - 1] = static_cast<char>(c);
        all[255] = '\0';
        font_set_colour(200);
        const int16_t corners[][2] = {{0, 0}, {636, 396}, {-3, -3}, {600, 0}};
        for (const auto& at : corners) font_draw_string(all, at[0], at[1]);
    }
    platform::near_free(block);
    platform::near_free(font);
    current_font = nullptr;
    return 0;
}
