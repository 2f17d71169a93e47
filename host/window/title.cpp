// The window's title and its notices.
#include "host/window/title.h"

namespace host {

namespace {

constexpr char kReleaseHint[] = "Ctrl+F10 releases the mouse";
constexpr auto kNoticeTime = std::chrono::seconds(4);

} // namespace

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
    ended_ = "exit status " + std::to_string(status);
    if (!dos_folder.empty()) ended_ += "; DOS was in " + dos_folder;
    ended_ += "; a key or a click closes the window";
    update(now);
}

void Title::update(Clock::time_point now) {
    std::string title = kWindowName;
    if (!activity_.empty()) title += " (" + activity_ + ")";
    if (now < notice_until_)
        title += " - " + notice_;
    else if (!ended_.empty())
        title += " - " + ended_;
    else if (captured_)
        title += std::string(" - ") + kReleaseHint;
    if (title == shown_) return;
    shown_ = title;
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

Clock::time_point Title::next_change(Clock::time_point now) const {
    return now < notice_until_ ? notice_until_ : Clock::time_point::max();
}

} // namespace host
