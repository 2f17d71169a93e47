// The text sources of the data files (assets/*.txt, described in
// assets/README.md) and their compilation into file bytes.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/data_files.h"

namespace vtools {

// A fault in a source; what() reads "file:line: message".
class SourceError : public std::runtime_error {
  public:
    SourceError(const std::string& path, int line, const std::string& message);
    int line() const { return line_; }

  private:
    int line_;
};

enum class SourceFormat { Font, Head, Images };

struct SourcePicture {
    std::string name; // for a glyph, its character
    int line = 0;     // line of the picture's first row
    std::vector<uint8_t> pixels;
};

struct Source {
    std::string path;
    SourceFormat format = SourceFormat::Images;
    int width = 0;
    int height = 0;
    std::map<int, Rgb6> colours; // head palette entries set by the source
    bool pressed = false;        // images: append a pressed face for each picture
    std::vector<SourcePicture> pictures;
};

// Parses and checks a whole source; throws SourceError at the first fault.
Source parse_source(std::string_view text, const std::string& path);

// The bytes of the data file that a parsed source describes.
Bytes compile(const Source& source);

// The pressed face of a raised button face: the bevel reversed and the
// inside moved one pixel right and down over the face colour.
std::vector<uint8_t> pressed_face(const std::vector<uint8_t>& up, int width, int height);

// Whether the picture has the raised bevel: lit top and left edges, shaded
// bottom and right edges, the top-right and bottom-left corners in the face
// colour (pressed = the same with lit and shaded swapped).
bool has_bevel(const std::vector<uint8_t>& image, int width, int height, bool pressed);

} // namespace vtools
