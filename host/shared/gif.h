// Animated GIFs of the screen, written through giflib as the frames come:
// each frame holds only the rectangle that changed, with a colour table of
// its own where its colours are not all in the first frame's.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/shared/host.h"

struct GifFileType;

namespace host {

// A frame's delay is in hundredths of a second; browsers show a shorter
// one than this as a tenth, so changes that come closer together than
// this go into one frame.
constexpr int kGifShortestDelayCs = 2;

namespace gif_parts {

// A rectangle of the screen.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// A colour table: up to 256 colours, and the index each colour of a box
// takes, the nearest where the box holds more colours than a table can.
struct Table {
    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, uint8_t> index;
};

} // namespace gif_parts

class GifRecorder {
  public:
    GifRecorder() = default;
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;
    ~GifRecorder() { abandon(); }

    // Creates the file; false when it cannot be written.
    bool open(const std::string& path);
    bool recording() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // The screen shows `frame` from `ms` on (milliseconds on the
    // recording's clock, never going back). False when a write failed.
    bool add(const Frame& frame, long long ms);
    // The last frame shows until `ms`; the file is finished and closed.
    // False when a write failed.
    bool close(long long ms);
    // Closes the file as it is, after a failure.
    void abandon();
    // Why the file could not be opened or written.
    const std::string& why() const { return why_; }
    // The length so far: from the first frame to the last change.
    long long length_ms() const { return started_ ? pending_ms_ - first_ms_ : 0; }

  private:
    bool write_pending(int delay_cs);
    bool write_image(gif_parts::Box box, const gif_parts::Table& table, int delay_cs);
    bool write_header();
    void grow_canvas(int width, int height);

    std::string path_;
    std::string why_;
    std::FILE* file_ = nullptr;
    GifFileType* gif_ = nullptr;
    bool failed_ = false;
    bool started_ = false; // a frame has come
    // The screen from pending_ms_ on, not yet written: how long it shows is
    // known when the next change comes.
    Frame pending_;
    long long pending_ms_ = 0, first_ms_ = 0;
    // What a decoder shows after the frames written so far; 0 where
    // nothing was drawn yet. Its size is the largest frame's.
    Frame canvas_;
    bool header_written_ = false;
    int header_width_ = 0, header_height_ = 0;
    uint32_t global_[256] = {};
    int global_count_ = 0;
};

} // namespace host
