// The window's GIF recordings.
#include "host/window/gif_recording.h"

#include "host/window/title.h"
#include "host/window/title_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

// The first and one past the last line where `a` and `b` differ, or
// first == end when they are alike; the whole height when their sizes differ.
void changed_lines(const Frame& a, const Frame& b, int* first, int* end) {
    *first = 0;
    *end = a.height;
    // Leaves the range at all of a's lines, and keeps the comparison below from indexing b with
    // the wrong size.
    if (a.width != b.width || a.height != b.height) return;
    const size_t row = static_cast<size_t>(a.width) * 4;
    auto same = [&](int y) {
        return std::memcmp(&a.pixels[static_cast<size_t>(y) * a.width],
                           &b.pixels[static_cast<size_t>(y) * b.width], row) == 0;
    };
    while (*first < a.height && same(*first)) ++*first;
    while (*end > *first && same(*end - 1)) --*end;
}

} // namespace

// Part seconds are cut off and minutes run on past the hour: 125 s gives 2:05, 3700 s gives 61:40.
std::string recording_length(Clock::duration length) {
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(length).count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

long long WindowRecording::ms(Clock::time_point t) const {
    // Times in the file count from started_; an earlier moment counts as 0 rather than negative.
    return std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(t - started_).count());
}

std::string WindowRecording::start(const std::string& folder, bool four_by_three,
                                   const Frame& shown, Clock::time_point now) {
    if (folder.empty()) return kGifNoFolder;
    // With the error code the call doesn't throw; a folder that could not be made shows up when
    // the file is opened.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = next_screenshot_path(folder, ".gif");
    four_by_three_ = four_by_three;
    started_ = now;
    // Empty frames make the first add() stretch the whole picture instead of reusing lines from an
    // earlier recording.
    native_ = shaped_ = Frame();
    if (!gif_.open(path)) return title_text(kGifCannotWrite, path.c_str(), gif_.why().c_str());
    if (!add(shown, now)) {
        const std::string notice = title_text(kGifCannotWrite, path.c_str(), gif_.why().c_str());
        gif_.abandon();
        return notice;
    }
    return kRecordingStarted;
}

bool WindowRecording::add(const Frame& frame, Clock::time_point now) {
    const Size shape = display_shape({frame.width, frame.height}, Aspect::four_by_three);
    // Frames that need no stretching go straight in, and native_ and shaped_ stay as they were.
    if (!four_by_three_ || shape.h == frame.height) return gif_.add(frame, ms(now));
    // Only the lines over the frame's changed lines are stretched again.
    int first = 0, end = 0;
    changed_lines(frame, native_, &first, &end);
    // If only the frame's height changed and the stretched size did not, changed_lines() has given
    // the full height, so stretch_lines() still renews every line.
    if (shaped_.width != frame.width || shaped_.height != shape.h) {
        shaped_ = stretched_lines(frame, shape.h);
    } else if (first < end) {
        stretch_lines(frame, first, end, &shaped_);
    }
    // Must follow the comparison above; it is what the next frame is measured against.
    native_ = frame;
    return gif_.add(shaped_, ms(now));
}

std::string WindowRecording::presented(const Frame& frame, Clock::time_point now) {
    if (!active() || add(frame, now)) return {};
    // The notice is put together before abandon(), while the path and the reason are still at
    // hand.
    const std::string notice = title_text(kGifStopped, path().c_str(), gif_.why().c_str());
    gif_.abandon();
    return notice;
}

std::string WindowRecording::stop(Clock::time_point until) {
    if (!active()) return {};
    const std::string length = recording_length(until - started_);
    // A copy, because path() refers to a string inside gif_, which close() may change.
    const std::string file = path();
    if (!gif_.close(ms(until)))
        return title_text(kGifCannotWrite, file.c_str(), gif_.why().c_str());
    return title_text(kGifSaved, file.c_str(), length.c_str());
}

} // namespace host
