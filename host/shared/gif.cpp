// Animated GIFs through giflib, one frame at a time.
#include "host/shared/gif.h"

#include "host/shared/outputs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace host {

using gif_parts::Box;
using gif_parts::Table;

namespace {

constexpr uint32_t kBlack = 0xFF000000u; // outside a frame smaller than the largest
constexpr int kLongestDelayCs = 65535;

// Hundredths of a second on the recording's clock, rounded, so that the
// delays of the frames add up to the clock's time between them.
long long centiseconds(long long ms) {
    return (ms + 5) / 10;
}

// The frame's pixel at (x, y) of the canvas; black beyond the frame.
uint32_t frame_pixel(const Frame& f, int x, int y) {
    return x < f.width && y < f.height ? f.pixels[static_cast<size_t>(y) * f.width + x] : kBlack;
}

bool same_frame(const Frame& a, const Frame& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Where `frame` differs from `canvas` (which is at least as large), or an
// empty box.
Box changed_box(const Frame& frame, const Frame& canvas) {
    int left = canvas.width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < canvas.height; ++y) {
        const uint32_t* was = &canvas.pixels[static_cast<size_t>(y) * canvas.width];
        const uint32_t* now =
            y < frame.height ? &frame.pixels[static_cast<size_t>(y) * frame.width] : nullptr;
        const int inside = now ? frame.width : 0;
        if (inside == canvas.width && std::memcmp(was, now, inside * 4u) == 0) continue;
        int first = -1, last = -1;
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t pixel = x < inside ? now[x] : kBlack;
            if (pixel == was[x]) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

uint8_t nearest(const std::vector<uint32_t>& colours, uint32_t c) {
    long best = -1;
    uint8_t at = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        long d = 0;
        for (int s = 0; s < 24; s += 8) {
            const long delta = long((c >> s) & 0xFF) - long((colours[i] >> s) & 0xFF);
            d += delta * delta;
        }
        if (best < 0 || d < best) {
            best = d;
            at = static_cast<uint8_t>(i);
        }
    }
    return at;
}

// The colours the box of `frame` changes on `canvas`, sorted; past 256,
// the 256 that cover the most pixels, the rest drawn with the nearest of
// those.
Table box_table(const Frame& frame, const Frame& canvas, Box box) {
    std::unordered_map<uint32_t, long> counts;
    for (int y = box.y; y < box.y + box.h; ++y) {
        const uint32_t* shown = &canvas.pixels[static_cast<size_t>(y) * canvas.width];
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint32_t pixel = frame_pixel(frame, x, y);
            if (pixel != shown[x]) ++counts[pixel];
        }
    }
    std::vector<std::pair<long, uint32_t>> by_count;
    by_count.reserve(counts.size());
    for (const auto& [colour, n] : counts) by_count.emplace_back(n, colour);
    if (by_count.size() > 256) {
        std::sort(by_count.begin(), by_count.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
    }
    Table t;
    for (size_t i = 0; i < by_count.size() && i < 256; ++i) t.colours.push_back(by_count[i].second);
    std::sort(t.colours.begin(), t.colours.end());
    for (size_t i = 0; i < t.colours.size(); ++i) t.index[t.colours[i]] = static_cast<uint8_t>(i);
    for (const auto& [n, colour] : by_count)
        if (!t.index.count(colour)) t.index[colour] = nearest(t.colours, colour);
    return t;
}

// Whether every colour of the box has its exact entry in `colours`.
bool holds_all(const Table& box, const uint32_t* colours, int count) {
    if (box.colours.size() < box.index.size()) return false;
    for (uint32_t c : box.colours)
        if (!std::binary_search(colours, colours + count, c)) return false;
    return true;
}

// A giflib colour map of `colours`, its size a power of two with room for
// the transparent entry after them when there are fewer than 256.
ColorMapObject* colour_map(const uint32_t* colours, int count) {
    int size = 2;
    while (size < std::min(count + 1, 256)) size *= 2;
    std::vector<GifColorType> entries(size, GifColorType{0, 0, 0});
    for (int i = 0; i < count; ++i)
        entries[i] = GifColorType{static_cast<GifByteType>(colours[i]),
                                  static_cast<GifByteType>(colours[i] >> 8),
                                  static_cast<GifByteType>(colours[i] >> 16)};
    return GifMakeMapObject(size, entries.data());
}

int write_bytes(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* file = static_cast<std::FILE*>(gif->UserData);
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(count), file));
}

std::string write_failure() {
    return errno ? std::strerror(errno) : "a write failed";
}

// How long the frame that follows shows, that it stays under the next, and
// its entry that leaves the pixel below as it is (or -1).
bool put_delay(GifFileType* gif, int delay_cs, int transparent) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay_cs;
    gcb.TransparentColor = transparent >= 0 ? transparent : NO_TRANSPARENT_COLOR;
    GifByteType bytes[4];
    const size_t n = EGifGCBToExtension(&gcb, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), bytes) == GIF_OK;
}

// The box in bands of whole rows with at most 256 colours each, for a
// change with more colours than one table holds (the 4:3 picture's mixed
// lines); a row with more than 256 alone is a band of its own.
std::vector<Box> colour_bands(const Frame& frame, const Frame& canvas, Box box) {
    std::vector<Box> bands;
    std::unordered_map<uint32_t, bool> band_colours, row_colours;
    Box band{box.x, box.y, box.w, 0};
    for (int y = box.y; y < box.y + box.h; ++y) {
        row_colours.clear();
        const uint32_t* shown = &canvas.pixels[static_cast<size_t>(y) * canvas.width];
        for (int x = box.x; x < box.x + box.w; ++x)
            if (frame_pixel(frame, x, y) != shown[x]) row_colours[frame_pixel(frame, x, y)] = true;
        size_t joined = band_colours.size();
        for (const auto& [c, _] : row_colours) joined += band_colours.count(c) ? 0 : 1;
        if (band.h > 0 && joined > 256) {
            bands.push_back(band);
            band = {box.x, y, box.w, 0};
            band_colours.clear();
        }
        for (const auto& [c, _] : row_colours) band_colours[c] = true;
        ++band.h;
    }
    bands.push_back(band);
    return bands;
}

} // namespace

bool GifRecorder::open(const std::string& path) {
    abandon();
    path_ = path;
    failed_ = started_ = header_written_ = false;
    canvas_ = Frame();
    global_count_ = 0;
    why_.clear();
    // Opened as the other outputs are: a pipe without a reader is refused.
    file_ = open_output(path, &why_);
    if (!file_) return false;
    int error = 0;
    gif_ = EGifOpen(file_, write_bytes, &error);
    if (!gif_) {
        abandon();
        return false;
    }
    EGifSetGifVersion(gif_, true);
    return true;
}

void GifRecorder::grow_canvas(int width, int height) {
    if (width <= canvas_.width && height <= canvas_.height) return;
    Frame grown;
    grown.width = std::max(width, canvas_.width);
    grown.height = std::max(height, canvas_.height);
    grown.pixels.assign(static_cast<size_t>(grown.width) * grown.height, 0);
    for (int y = 0; y < canvas_.height; ++y)
        std::copy_n(&canvas_.pixels[static_cast<size_t>(y) * canvas_.width], canvas_.width,
                    &grown.pixels[static_cast<size_t>(y) * grown.width]);
    canvas_ = std::move(grown);
}

bool GifRecorder::add(const Frame& frame, long long ms) {
    if (!gif_ || failed_) return false;
    if (!started_) {
        pending_ = frame;
        pending_ms_ = first_ms_ = ms;
        started_ = true;
        return true;
    }
    if (same_frame(frame, pending_)) return true;
    const long long delay = centiseconds(ms) - centiseconds(pending_ms_);
    if (delay >= kGifShortestDelayCs) {
        if (!write_pending(static_cast<int>(std::min<long long>(delay, 1ll << 30)))) return false;
        pending_ms_ = ms;
    }
    // A change that comes sooner joins the frame that waits.
    pending_ = frame;
    return true;
}

bool GifRecorder::write_header() {
    ColorMapObject* map = colour_map(global_, global_count_);
    bool ok = map && EGifPutScreenDesc(gif_, canvas_.width, canvas_.height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Played over and over, as a picture on a page is.
    const GifByteType loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
    header_written_ = true;
    header_width_ = canvas_.width;
    header_height_ = canvas_.height;
    return ok;
}

bool GifRecorder::write_pending(int delay_cs) {
    errno = 0;
    grow_canvas(pending_.width, pending_.height);
    Box box = changed_box(pending_, canvas_);
    // A frame that changes nothing still carries the time.
    if (box.w == 0) box = {0, 0, 1, 1};
    Table table = box_table(pending_, canvas_, box);
    if (table.index.size() <= 256) return write_image(box, table, delay_cs);
    // Bands that browsers show one after the other, the last for the delay.
    const std::vector<Box> bands = colour_bands(pending_, canvas_, box);
    for (size_t i = 0; i < bands.size(); ++i) {
        table = box_table(pending_, canvas_, bands[i]);
        if (!write_image(bands[i], table, i + 1 == bands.size() ? delay_cs : 0)) return false;
    }
    return true;
}

bool GifRecorder::write_image(Box box, const Table& table, int delay_cs) {
    const bool first = !header_written_;
    if (first) {
        global_count_ = static_cast<int>(table.colours.size());
        std::copy(table.colours.begin(), table.colours.end(), global_);
        if (!write_header()) {
            failed_ = true;
            why_ = write_failure();
            return false;
        }
    }
    const bool local = !first && !holds_all(table, global_, global_count_);
    std::unordered_map<uint32_t, uint8_t> global_index;
    if (!local)
        for (int i = 0; i < global_count_; ++i) global_index[global_[i]] = static_cast<uint8_t>(i);
    const auto& index = local ? table.index : global_index;
    const uint32_t* palette = local ? table.colours.data() : global_;
    ColorMapObject* map =
        local ? colour_map(table.colours.data(), int(table.colours.size())) : nullptr;
    // The pixels the frame leaves as they were take the entry after the
    // colours, where the table has one: runs of it cost next to nothing.
    const int colours = local ? static_cast<int>(table.colours.size()) : global_count_;
    const int transparent = !first && colours < 256 ? colours : -1;
    bool ok = (!local || map) &&
              put_delay(gif_, std::min(delay_cs, kLongestDelayCs), transparent) &&
              EGifPutImageDesc(gif_, box.x, box.y, box.w, box.h, false, map) == GIF_OK;
    GifFreeMapObject(map);
    std::vector<GifPixelType> line(static_cast<size_t>(box.w));
    for (int y = box.y; ok && y < box.y + box.h; ++y) {
        uint32_t* shown = &canvas_.pixels[static_cast<size_t>(y) * canvas_.width];
        uint32_t last = 0;
        GifPixelType last_index = 0;
        for (int x = 0; x < box.w; ++x) {
            const uint32_t pixel = frame_pixel(pending_, box.x + x, y);
            if (transparent >= 0 && pixel == shown[box.x + x]) {
                line[x] = static_cast<GifPixelType>(transparent);
                continue;
            }
            if (x == 0 || pixel != last || line[x - 1] == transparent) {
                last = pixel;
                last_index = index.at(pixel);
            }
            line[x] = last_index;
            // What a decoder shows: the nearest colour where the box had more.
            shown[box.x + x] = palette[last_index];
        }
        ok = EGifPutLine(gif_, line.data(), box.w) == GIF_OK;
    }
    // A delay longer than a frame can hold goes on in frames of one
    // unchanged pixel.
    for (int rest = delay_cs - kLongestDelayCs; ok && rest > 0; rest -= kLongestDelayCs) {
        GifPixelType pixel = 0;
        const uint32_t colour = canvas_.pixels[0];
        ColorMapObject* one = colour_map(&colour, 1);
        ok = one && put_delay(gif_, std::min(rest, kLongestDelayCs), -1) &&
             EGifPutImageDesc(gif_, 0, 0, 1, 1, false, one) == GIF_OK &&
             EGifPutLine(gif_, &pixel, 1) == GIF_OK;
        GifFreeMapObject(one);
    }
    if (!ok) {
        failed_ = true;
        why_ = write_failure();
    }
    return ok;
}

bool GifRecorder::close(long long ms) {
    if (!gif_) return false;
    if (!started_ && !failed_) {
        Frame black;
        black.width = black.height = 1;
        black.pixels.assign(1, kBlack);
        add(black, ms);
    }
    const long long delay = centiseconds(ms) - centiseconds(pending_ms_);
    bool ok = !failed_ && write_pending(static_cast<int>(
                              std::clamp<long long>(delay, kGifShortestDelayCs, 1ll << 30)));
    int error = 0;
    ok = EGifCloseFile(gif_, &error) == GIF_OK && ok;
    gif_ = nullptr;
    // The screen's size is the largest frame's, known only now.
    if (ok && (canvas_.width != header_width_ || canvas_.height != header_height_)) {
        const uint8_t size[4] = {
            static_cast<uint8_t>(canvas_.width), static_cast<uint8_t>(canvas_.width >> 8),
            static_cast<uint8_t>(canvas_.height), static_cast<uint8_t>(canvas_.height >> 8)};
        errno = 0;
        ok = std::fseek(file_, 6, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
        if (!ok) why_ = "the screen's size cannot be written into its start: " + write_failure();
    }
    errno = 0;
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        why_ = write_failure();
    }
    file_ = nullptr;
    return ok;
}

void GifRecorder::abandon() {
    if (gif_) EGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

} // namespace host
