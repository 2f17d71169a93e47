// vellumark-sprite: the sprite files as indexed PNG, both ways, font
// samples drawn the way the editor draws its text, and the desktop icon.
// See tools/README.md.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/data_files.h"
#include "tools/icon.h"
#include "tools/png_io.h"
#include "tools/sprite_png.h"

namespace {

using namespace vtools;

constexpr const char* kUsage =
    "usage:\n"
    "  vellumark-sprite to-png FILE.DAT OUT.png [--kind head|images] [--scale N]\n"
    "  vellumark-sprite from-png IN.png OUT.DAT [--kind head|images] [--height N]\n"
    "  vellumark-sprite font-sample FONT.FNT OUT.png [--scale N] TEXT...\n"
    "  vellumark-sprite icon ANGER.DAT OUT.png [--size N]\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::vector<std::string> operands;
    std::optional<SpriteKind> kind;
    int scale = 1;
    std::optional<int> height;
    int size = kIconSize;
};

int positive(const std::string& name, const std::string& value) {
    size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size() || n < 1) throw UsageError(name + " needs a positive number");
    return n;
}

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takes_value =
            arg == "--kind" || arg == "--scale" || arg == "--height" || arg == "--size";
        if (!takes_value) {
            options.operands.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) throw UsageError(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--kind") {
            if (value != "head" && value != "images") throw UsageError("--kind is head or images");
            options.kind = value == "head" ? SpriteKind::Head : SpriteKind::Images;
        } else if (arg == "--scale") {
            options.scale = positive(arg, value);
        } else if (arg == "--size") {
            options.size = positive(arg, value);
        } else {
            options.height = positive(arg, value);
        }
    }
    return options;
}

void to_png_command(const Options& o) {
    if (o.operands.size() != 2) throw UsageError("to-png takes FILE.DAT OUT.png");
    const Bytes bytes = read_file(o.operands[0]);
    std::optional<SpriteKind> kind = o.kind ? o.kind : guess_sprite_kind(bytes);
    if (!kind) throw std::runtime_error(o.operands[0] + ": cannot tell its layout; give --kind");
    const IndexedPng png = *kind == SpriteKind::Head ? to_png(decode_head(bytes), o.scale)
                                                     : to_png(decode_image_set(bytes), o.scale);
    write_png(o.operands[1], png);
}

void from_png_command(const Options& o) {
    if (o.operands.size() != 2) throw UsageError("from-png takes IN.png OUT.DAT");
    const IndexedPng png = read_png(o.operands[0]);
    std::optional<SpriteKind> kind = o.kind ? o.kind : png_sprite_kind(png);
    if (!kind) throw std::runtime_error(o.operands[0] + ": no kind recorded; give --kind");
    const Bytes bytes = *kind == SpriteKind::Head ? encode(head_from_png(png))
                                                  : encode(image_set_from_png(png, o.height));
    write_file(o.operands[1], bytes);
}

// Each line as the editor draws shadowed text: the shadow (colour 255 plus
// the glyph value, so 0 for ink 1) one pixel right and down, then the text
// in colour 251 plus the value (252), on a panel of UI_DARK.
void font_sample_command(const Options& o) {
    if (o.operands.size() < 3) throw UsageError("font-sample takes FONT.FNT OUT.png TEXT...");
    const FontFile font = decode_font(read_file(o.operands[0]));
    const int gw = font.glyph_width;
    const int gh = font.glyph_height;
    size_t longest = 0;
    for (size_t i = 2; i < o.operands.size(); ++i)
        longest = std::max(longest, o.operands[i].size());
    const int lines = static_cast<int>(o.operands.size() - 2);
    const int width = 4 + static_cast<int>(longest) * (gw + 1);
    const int height = 4 + lines * (gh + 3);
    std::vector<uint8_t> canvas(static_cast<size_t>(width * height), UI_DARK);

    auto draw = [&](const std::string& text, int x, int y, uint8_t base) {
        for (unsigned char c : text) {
            if (const int g = font.char_map[c]; g != 0) {
                const auto& glyph = font.glyphs[static_cast<size_t>(g - 1)];
                for (int j = 0; j < gh; ++j) {
                    for (int i = 0; i < gw; ++i) {
                        const uint8_t v = glyph[static_cast<size_t>(j * gw + i)];
                        if (v != 0 && x + i < width && y + j < height) {
                            canvas[static_cast<size_t>((y + j) * width + x + i)] =
                                static_cast<uint8_t>(base + v);
                        }
                    }
                }
            }
            x += gw + 1;
        }
    };
    for (int line = 0; line < lines; ++line) {
        const std::string& text = o.operands[static_cast<size_t>(line) + 2];
        const int y = 2 + line * (gh + 3);
        draw(text, 3, y + 1, 255);
        draw(text, 2, y, UI_DARK);
    }

    HeadPicture sheet; // only used to scale the canvas into a PNG
    sheet.width = static_cast<uint16_t>(width);
    sheet.height = static_cast<uint16_t>(height);
    sheet.palette = editor_palette();
    sheet.pixels = canvas;
    IndexedPng png = to_png(sheet, o.scale);
    png.text.erase(kPngKindKey); // a sample, not a sprite file
    write_png(o.operands[1], png);
}

void icon_command(const Options& o) {
    if (o.operands.size() != 2) throw UsageError("icon takes ANGER.DAT OUT.png");
    write_png(o.operands[1], draw_icon(decode_head(read_file(o.operands[0])), o.size));
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        const Options options = parse_options(argc, argv);
        if (command == "to-png") {
            to_png_command(options);
        } else if (command == "from-png") {
            from_png_command(options);
        } else if (command == "font-sample") {
            font_sample_command(options);
        } else if (command == "icon") {
            icon_command(options);
        } else {
            throw UsageError(command.empty() ? "no command" : "unknown command " + command);
        }
    } catch (const UsageError& e) {
        std::fprintf(stderr, "vellumark-sprite: %s\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellumark-sprite: %s\n", e.what());
        return 1;
    }
    return 0;
}
