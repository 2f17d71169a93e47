// The window's title and its notices.
#include "host/window/title.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "host/window/gif_recording.h"
#include "host/window/title_texts.h"

namespace host {

namespace {

// Composes the window's title from stored state and passes it to the effects only when the text
// differs from the last one. Each setter stores its part and calls update, which rebuilds the
// whole string. A notice lapses by the clock alone, so update has to be called again at the time
// next_change gives.
constexpr auto kNoticeTime = std::chrono::seconds(4);

} // namespace

std::string title_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char text[512];
    // A longer text is cut to 511 characters and still ends with a null.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void Title::notify(const std::string& text, Clock::time_point now) {
    notice_ = text;
    notice_until_ = now + kNoticeTime;
    update(now);
}

void Title::set_captured(bool captured, Clock::time_point now) {
    captured_ = captured;
    update(now);
}

void Title::set_activity(const std::string& activity, Clock::time_point now) {
    activity_ = activity;
    update(now);
}

void Title::set_ended(int status, const std::string& dos_folder, Clock::time_point now) {
    ended_ = title_text(kEndedStatus, status);
    if (!dos_folder.empty()) ended_ += title_text(kEndedDosFolder, dos_folder.c_str());
    ended_ += kEndedClose;
    update(now);
}

void Title::set_recording(const std::string& name, Clock::time_point since, Clock::time_point now) {
    recording_ = name;
    recording_since_ = since;
    update(now);
}

void Title::update(Clock::time_point now) {
    std::string title = kWindowName;
    if (!activity_.empty()) title += " (" + activity_ + ")";
    if (!recording_.empty())
        title += kTitleSeparator + title_text(kRecording, recording_.c_str(),
                                              recording_length(now - recording_since_).c_str());
    // A notice hides the exit status, which in turn hides the release hint; what was hidden comes
    // back when the notice ends.
    if (now < notice_until_)
        title += kTitleSeparator + notice_;
    else if (!ended_.empty())
        title += kTitleSeparator + ended_;
    else if (captured_)
        title += std::string(kTitleSeparator) + kReleaseHint;
    if (title == shown_) return;
    shown_ = title;
    if (effects_) effects_->set_title(title);
}

Clock::time_point Title::next_change(Clock::time_point now) const {
    Clock::time_point next = now < notice_until_ ? notice_until_ : Clock::time_point::max();
    if (!recording_.empty()) {
        // Whole seconds rounded down, plus one: 2.3 s into a recording the next change is at 3 s,
        // and at exactly 3 s it is at 4, so the result lies after `now`.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(now - recording_since_) +
            std::chrono::seconds(1);
        next = std::min(next, recording_since_ + seconds);
    }
    return next;
}

} // namespace host
