/*
 * Turns a line-based text source into the bytes of a font, head picture or image set. parse_source
 * runs a one-use Parser that walks the lines, fills a Source and throws SourceError at the first
 * fault, so the result has already passed the size, key and count checks. compile then picks the
 * builder for the source's format and hands the finished object to encode. The builders rely on
 * those checks, for example that there is a picture and that glyph names are one character.
 * pressed_face and has_bevel share one idea of a bevel: the parser tests raised faces with
 * has_bevel before compile_images derives pressed ones.
 */
#include "tools/asset_source.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace vtools {

SourceError::SourceError(const std::string& path, int line, const std::string& message)
    : std::runtime_error(path + ":" + std::to_string(line) + ": " + message), line_(line) {}

namespace {

// Runs of spaces and tabs count as one separator. Trailing blanks leave i equal to start, so no
// empty word is added and a blank line gives an empty vector.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Blank lines are kept so that index + 1 is the line number used in messages. A final newline adds
// no extra line: "a\n\nb\n" gives "a", "" and "b". The views point into `text`, which must outlive
// them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Removing '\r' as well lets files with CRLF line ends parse the same way; otherwise it
        // would stick to the last word or grid cell.
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// need_words: no upper limit (notes after a key, names of a picture block).
constexpr size_t kAny = 1000;

// Holds the state of one parse. line_ is the 1-based current line, shared by the main loop, the
// picture reader and fail(), so whoever moves it also decides which line an error names.
class Parser {
  public:
    Parser(std::string_view text, const std::string& path) : lines_(split_lines(text)) {
        source_.path = path;
    }

    // Call once: the Source is moved out at the end. line_ is a member because picture_block
    // advances it over the grid rows, and the loop then resumes after the block. Rows therefore
    // bypass the comment test below, and '#' can serve as a pixel character inside a grid.
    Source run() {
        for (line_ = 1; line_ <= static_cast<int>(lines_.size()); ++line_) {
            std::string_view line = lines_[static_cast<size_t>(line_ - 1)];
            std::vector<std::string> words = split_words(line);
            if (words.empty() || words[0][0] == '#') continue;
            directive(words);
        }
        finish();
        return std::move(source_);
    }

  private:
    [[noreturn]] void fail(const std::string& message) const {
        throw SourceError(source_.path, line_, message);
    }

    // Accepts plain decimal digits only, so "-1", "+5" and "" are refused, while "007" is 7. Six
    // characters are enough for the largest limit used here, 65535; a longer word is refused even
    // if its value is small. `what` opens the error message.
    int number(const std::string& word, int low, int high, const char* what) const {
        int value = 0;
        bool ok = !word.empty() && word.size() <= 6;
        for (char c : word) {
            ok = ok && c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        if (!ok || value < low || value > high) {
            fail(std::string(what) + " '" + word + "' is not a number from " + std::to_string(low) +
                 " to " + std::to_string(high));
        }
        return value;
    }

    // words[0] is the line's name; it takes between `low` and `high` more.
    void need_words(const std::vector<std::string>& words, size_t low, size_t high) const {
        // words is not empty here, because run() skips lines without words, so the subtraction
        // cannot wrap.
        const size_t given = words.size() - 1;
        if (given >= low && given <= high) return;
        const std::string range = low == high ? std::to_string(low)
                                  : high == kAny
                                      ? "at least " + std::to_string(low)
                                      : std::to_string(low) + " to " + std::to_string(high);
        fail("'" + words[0] + "' takes " + range + " value" + (low == 1 && high == 1 ? "" : "s") +
             ", not " + std::to_string(given));
    }

    void directive(const std::vector<std::string>& words) {
        const std::string& name = words[0];
        // The format has to be known first because the size limit and the permitted directives
        // depend on it. Blank lines and comments may still come before it.
        if (!format_ && name != "format") fail("the first line must be 'format font|head|images'");
        if (name == "format") return format(words);
        if (name == "size") return size(words);
        if (name == "key") return key(words);
        if (name == "colour") return colour(words);
        if (name == "pressed") return pressed(words);
        if (name == "image" || name == "glyph") return picture_block(words);
        fail("unknown line '" + name + "'");
    }

    void format(const std::vector<std::string>& words) {
        if (format_) fail("'format' given twice");
        need_words(words, 1, 1);
        if (words[1] == "font") {
            source_.format = SourceFormat::Font;
        } else if (words[1] == "head") {
            source_.format = SourceFormat::Head;
        } else if (words[1] == "images") {
            source_.format = SourceFormat::Images;
        } else {
            fail("unknown format '" + words[1] + "' (font, head or images)");
        }
        format_ = true;
    }

    void size(const std::vector<std::string>& words) {
        // Width doubles as the "size given" flag: number() refuses 0, so a nonzero width means the
        // line was read. picture_block and finish() test it the same way.
        if (source_.width != 0) fail("'size' given twice");
        need_words(words, 2, 2);
        // The program keeps only the low byte of the head picture's size.
        const int high = source_.format == SourceFormat::Head ? 255 : 65535;
        source_.width = number(words[1], 1, high, "width");
        source_.height = number(words[2], 1, high, "height");
        if (source_.format == SourceFormat::Font && source_.width * source_.height > 65535) {
            fail("a glyph must hold at most 65535 pixels");
        }
    }

    // Words after the index are taken as notes and ignored. Keys are looked up while a grid is
    // read, so a key must stand above the first picture that uses it.
    void key(const std::vector<std::string>& words) {
        need_words(words, 2, kAny);
        if (words[1].size() != 1) fail("a key is one character, not '" + words[1] + "'");
        const unsigned char c = static_cast<unsigned char>(words[1][0]);
        // The entry is an optional, so a key mapped to index 0 still counts as given.
        if (keys_[c]) fail(std::string("key '") + words[1] + "' given twice");
        keys_[c] = static_cast<uint8_t>(number(words[2], 0, 255, "index"));
    }

    // Replaces one entry of the default palette that compile_head starts from; entries not named
    // keep their default. Levels are 0 to 63, the range encode accepts. Words after the blue level
    // are ignored.
    void colour(const std::vector<std::string>& words) {
        if (source_.format != SourceFormat::Head) fail("'colour' belongs to the head format");
        need_words(words, 4, kAny);
        const int index = number(words[1], 0, 255, "palette index");
        if (source_.colours.count(index)) fail("colour " + words[1] + " given twice");
        source_.colours[index] = {static_cast<uint8_t>(number(words[2], 0, 63, "red")),
                                  static_cast<uint8_t>(number(words[3], 0, 63, "green")),
                                  static_cast<uint8_t>(number(words[4], 0, 63, "blue"))};
    }

    // Only records the wish. The faces are checked in finish(), so this line may stand before or
    // after the pictures.
    void pressed(const std::vector<std::string>& words) {
        if (source_.format != SourceFormat::Images) fail("'pressed' belongs to the images format");
        need_words(words, 0, 0);
        if (source_.pressed) fail("'pressed' given twice");
        source_.pressed = true;
    }

    // The range 33 to 126 excludes the space, which separates words, and bytes outside ASCII.
    // Duplicates are refused because a character has just one slot in the font's map; image names
    // have no such check.
    std::string glyph_name(const std::string& word) {
        if (word.size() != 1 || word[0] < 33 || word[0] > 126) {
            fail("a glyph is named by one printable character, not '" + word + "'");
        }
        if (!glyph_names_.insert(word).second) fail("glyph '" + word + "' given twice");
        return word;
    }

    // Reads a header and the grid below it. The names on the header are pictures drawn side by
    // side: after "image a b" with a size of 3 x 2, two lines follow, each with two cells of three
    // characters. The next `height` lines belong to the grid whatever they hold, so a blank or
    // comment line among them is read as a row.
    void picture_block(const std::vector<std::string>& words) {
        const bool font = source_.format == SourceFormat::Font;
        if ((words[0] == "glyph") != font) {
            fail(font ? "a font holds 'glyph' blocks" : "'glyph' belongs to the font format");
        }
        if (source_.width == 0) fail("'size' must come before the pictures");
        need_words(words, 1, kAny);
        // Pictures from this index on belong to the current block; grid_row uses it to match cells
        // to them.
        const size_t first = source_.pictures.size();
        for (size_t i = 1; i < words.size(); ++i) {
            // line_ + 1 is the first grid row, which check_pressable later uses to point at a
            // faulty row.
            source_.pictures.push_back({font ? glyph_name(words[i]) : words[i], line_ + 1, {}});
        }
        if (source_.format == SourceFormat::Head && source_.pictures.size() > 1) {
            fail("a head source holds one picture");
        }
        const std::string header = words[0] + " " + words[1];
        for (int row = 0; row < source_.height; ++row) {
            ++line_;
            if (line_ > static_cast<int>(lines_.size())) {
                // Step back so that the error names the last line that exists.
                --line_;
                fail("'" + header + "' ends after " + std::to_string(row) + " of " +
                     std::to_string(source_.height) + " rows");
            }
            grid_row(split_words(lines_[static_cast<size_t>(line_ - 1)]), first);
        }
    }

    // Appends one row to each picture of the block, the cell at position i going to picture first
    // + i. Since rows arrive from top to bottom, pixels end up row-major, and the width check here
    // with the row count in picture_block guarantees width * height of them.
    void grid_row(const std::vector<std::string>& cells, size_t first) {
        const size_t count = source_.pictures.size() - first;
        if (cells.size() != count) {
            fail("a row here holds " + std::to_string(count) + " picture" +
                 (count == 1 ? "" : "s") + " separated by spaces, not " +
                 std::to_string(cells.size()));
        }
        for (size_t i = 0; i < count; ++i) {
            const std::string& cell = cells[i];
            if (cell.size() != static_cast<size_t>(source_.width)) {
                fail("row of '" + source_.pictures[first + i].name + "' is " +
                     std::to_string(cell.size()) + " characters wide, not " +
                     std::to_string(source_.width));
            }
            for (char c : cell) {
                const auto& value = keys_[static_cast<unsigned char>(c)];
                if (!value) fail(std::string("character '") + c + "' has no key");
                source_.pictures[first + i].pixels.push_back(*value);
            }
        }
    }

    // Makes sure that pressed_face can derive a face without losing ink. Called from finish(),
    // when the grids are complete.
    void check_pressable(const SourcePicture& picture) {
        const int w = source_.width;
        const int h = source_.height;
        // Below 3 x 3 there is no inside between the edges. line_ still stands at the end of the
        // source here, as the size is common to all pictures.
        if (w < 3 || h < 3) fail("a pressed face needs pictures of at least 3 x 3");
        line_ = picture.line;
        if (!has_bevel(picture.pixels, w, h, false)) {
            fail("'" + picture.name + "' lacks the raised bevel (" + std::to_string(UI_LIGHT) +
                 " top and left, " + std::to_string(UI_SHADOW) + " bottom and right, " +
                 std::to_string(UI_FACE) + " in the top-right and bottom-left corners)");
        }
        // Pressing moves the inside one pixel right and down, so the last
        // inside column and row must be plain face or they would be lost.
        for (int y = 1; y < h - 1; ++y) {
            // In a 5 x 5 picture the inside is columns and rows 1 to 3. Ink at (2, 2) moves to (3,
            // 3) and survives, but ink at (3, 1) would land on the edge at (4, 2), so column 3 and
            // row 3 must be face.
            for (int x = 1; x < w - 1; ++x) {
                if ((x == w - 2 || y == h - 2) &&
                    picture.pixels[static_cast<size_t>(y * w + x)] != UI_FACE) {
                    // Grid rows are consecutive lines, so row y stands y lines below the first.
                    line_ = picture.line + y;
                    fail("'" + picture.name + "' draws at (" + std::to_string(x) + ", " +
                         std::to_string(y) + "), which pressing would push under the bevel");
                }
            }
        }
    }

    void finish() {
        line_ = static_cast<int>(lines_.size());
        if (!format_) fail("the source is empty");
        if (source_.width == 0) fail("no 'size' line");
        if (source_.pictures.empty()) fail("no pictures");
        // The count is one byte in the file and pressed faces take places too, so with 'pressed'
        // 127 pictures fit (254 images) and 128 do not (256).
        const size_t count = source_.pictures.size() * (source_.pressed ? 2 : 1);
        if (count > 255) fail("more than 255 pictures");
        if (source_.pressed) {
            for (const SourcePicture& picture : source_.pictures) check_pressable(picture);
        }
    }

    std::vector<std::string_view> lines_;
    int line_ = 0;
    bool format_ = false;
    std::array<std::optional<uint8_t>, 256> keys_{};
    std::set<std::string> glyph_names_;
    Source source_;
};

// Glyphs are stored in character order, so the order of blocks in the source does not affect the
// bytes. Pointers are sorted to leave the const source as it is.
Bytes compile_font(const Source& source) {
    std::vector<const SourcePicture*> order;
    for (const SourcePicture& p : source.pictures) order.push_back(&p);
    std::sort(order.begin(), order.end(),
              [](const SourcePicture* a, const SourcePicture* b) { return a->name < b->name; });
    FontFile font;
    font.glyph_width = static_cast<uint16_t>(source.width);
    font.glyph_height = static_cast<uint16_t>(source.height);
    for (const SourcePicture* p : order) {
        font.glyphs.push_back(p->pixels);
        // Taking the size after the push makes glyph numbers start at 1, since 0 in the map means
        // no glyph. With blocks B and A in the source, A gets 1 and B gets 2.
        font.char_map[static_cast<unsigned char>(p->name[0])] =
            static_cast<uint8_t>(font.glyphs.size());
    }
    return encode(font);
}

Bytes compile_head(const Source& source) {
    HeadPicture head;
    head.width = static_cast<uint16_t>(source.width);
    head.height = static_cast<uint16_t>(source.height);
    head.palette = vga_default_palette();
    for (const auto& [index, colour] : source.colours)
        head.palette[static_cast<size_t>(index)] = colour;
    head.pixels = source.pictures.front().pixels;
    return encode(head);
}

// Raised faces come first in source order, then the pressed ones in the same order. With three
// pictures, the pressed face of image 0 is image 3, so with n pictures it is found at i + n.
Bytes compile_images(const Source& source) {
    ImageSet set;
    set.width = static_cast<uint16_t>(source.width);
    set.height = static_cast<uint16_t>(source.height);
    for (const SourcePicture& p : source.pictures) set.images.push_back(p.pixels);
    if (source.pressed) {
        for (const SourcePicture& p : source.pictures) {
            set.images.push_back(pressed_face(p.pixels, source.width, source.height));
        }
    }
    return encode(set);
}

} // namespace

Source parse_source(std::string_view text, const std::string& path) {
    return Parser(text, path).run();
}

Bytes compile(const Source& source) {
    switch (source.format) {
    case SourceFormat::Font:
        return compile_font(source);
    case SourceFormat::Head:
        return compile_head(source);
    case SourceFormat::Images:
        return compile_images(source);
    }
    // Reached only if the format holds a value outside the enumerators.
    return {};
}

// Expects `up` to hold width * height pixels. Starting from plain face colour means that only the
// edge and the moved inside need writing; row 1 and column 1 of the inside, which the move
// vacates, stay face.
std::vector<uint8_t> pressed_face(const std::vector<uint8_t>& up, int width, int height) {
    std::vector<uint8_t> down(up.size(), UI_FACE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            uint8_t& pixel = down[static_cast<size_t>(y * width + x)];
            if (edge) {
                const uint8_t v = up[static_cast<size_t>(y * width + x)];
                // Swapping the two bevel colours keeps others, so the face-coloured corners stay
                // and a raised bevel becomes what has_bevel accepts with pressed set.
                pixel = v == UI_LIGHT ? UI_SHADOW : v == UI_SHADOW ? UI_LIGHT : v;
            } else if (x >= 2 && y >= 2) {
                // The source pixel is up and to the left, so (2, 2) takes (1, 1). Starting at 2
                // keeps the old bevel in row 0 and column 0 from being copied inside.
                pixel = up[static_cast<size_t>((y - 1) * width + x - 1)];
            }
        }
    }
    return down;
}

// Looks at the border only; inside pixels are skipped. The image must hold width * height pixels,
// as they are read without a length check.
bool has_bevel(const std::vector<uint8_t>& image, int width, int height, bool pressed) {
    const uint8_t lit = pressed ? UI_SHADOW : UI_LIGHT;
    const uint8_t shaded = pressed ? UI_LIGHT : UI_SHADOW;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool top_left = x == 0 || y == 0;
            const bool bottom_right = x == width - 1 || y == height - 1;
            if (!top_left && !bottom_right) continue;
            // The top-right and bottom-left corners belong to both edges.
            const uint8_t want = top_left && bottom_right ? UI_FACE : top_left ? lit : shaded;
            if (image[static_cast<size_t>(y * width + x)] != want) return false;
        }
    }
    return true;
}

} // namespace vtools
