// The recorder: what a front end changed at each input call, as script lines.
#include <cstdio>
#include <ctime>

#include "host/shared/keys.h"
#include "host/shared/recording.h"
#include "host/shared/version.h"

namespace host {

namespace {

// Takes exactly three runs of digits with single dots between them. When it returns false, n may
// be partly filled, so callers must not use it.
bool version_numbers(const std::string& v, long n[3]) {
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t start = at;
        while (at < v.size() && v[at] >= '0' && v[at] <= '9') ++at;
        // Nine digits at most keep the value below 1,000,000,000, which fits even a 32-bit long.
        if (at == start || at - start > 9) return false;
        n[i] = 0;
        for (size_t k = start; k < at; ++k) n[i] = n[i] * 10 + (v[k] - '0');
        if (i < 2) {
            if (at >= v.size() || v[at] != '.') return false;
            ++at;
        }
    }
    // Text left after the third number makes the version malformed, as in 1.2.3b.
    return at == v.size();
}

// A number in decimal, with its sign when negative (the page's download
// does without std::to_string).
std::string decimal_text(uint64_t n, bool negative) {
    // The largest 64-bit number has 20 digits, so there is room for the sign as well.
    char digits[24];
    char* at = digits + sizeof digits;
    // The digits are written from the end of the buffer backwards, lowest first. The test comes
    // after the first digit so that zero gives "0" and not an empty text.
    do *--at = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0);
    if (negative) *--at = '-';
    return std::string(at, digits + sizeof digits);
}

std::string number_text(uint64_t n) {
    return decimal_text(n, false);
}

std::string signed_text(int n) {
    // Widened before the negation, because the lowest int has no positive counterpart in an int.
    const int64_t wide = n;
    return decimal_text(static_cast<uint64_t>(wide < 0 ? -wide : wide), wide < 0);
}

// A line of a word and a number.
void number_line(std::string* text, const char* word, uint64_t n) {
    *text += word;
    *text += number_text(n);
    *text += '\n';
}

// The milliseconds since the run started, as `at` gives them.
uint64_t at_ms(double ms) {
    // A negative time becomes 0, since converting a negative double to an unsigned type is
    // undefined; fractions are cut off.
    return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

// The counters' range: a step of `move` and the counters after it must fit.
constexpr int kCountMin = -32768, kCountMax = 32767;

} // namespace

bool compare_versions(const std::string& a, const std::string& b, int* order) {
    long x[3], y[3];
    if (!version_numbers(a, x) || !version_numbers(b, y)) return false;
    *order = 0;
    // The first number that differs decides, and the parts compare as numbers: 1.10.0 is newer
    // than 1.9.9.
    for (int i = 0; i < 3 && *order == 0; ++i) *order = x[i] < y[i] ? -1 : x[i] > y[i] ? 1 : 0;
    return true;
}

std::string utc_date_now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string recording_header(const RecordingSetup& s) {
    const bool unchanged = s.dac_rule == platform::DacReadIndexRule::unchanged;
    std::string h = kRecordingFirstLine;
    // Each header line starts with its own newline because the first line is stored without one;
    // the last newline is added after all of them.
    const auto line = [&h](const char* name, const std::string& value) {
        h += "\n# ";
        h += name;
        h += ' ';
        h += value;
    };
    line(kHeaderVersion, kVersion);
    line(kHeaderFrontEnd, s.front_end);
    line(kHeaderDate, s.date);
    line(kHeaderNearHeap, number_text(s.near_heap));
    line(kHeaderFarHeap, number_text(s.far_heap));
    line(kHeaderDacReadIndex, unchanged ? "unchanged" : "before");
    h += '\n';
    return h;
}

std::string key_word_text(uint16_t word) {
    const std::string name = key_word_name(word);
    if (!name.empty()) return name;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", word);
    return hex;
}

void Recorder::before(const platform::Machine& m) {
    // after() finds the changes by comparing the machine with this snapshot, so before() must run
    // at the same input call, ahead of the front end's work.
    before_ = {m.keyboard.tail, m.mouse.motion_x, m.mouse.motion_y, m.mouse.buttons};
}

void Recorder::after(const platform::Machine& m, platform::InputCall call, double ms) {
    // The repeated calls of a key wait that finds no key do not count: the
    // program waits, however often it asks.
    const bool key_wait = call == platform::InputCall::key_wait;
    // waiting_empty_ still tells of the previous call here. A key wait that comes up empty three
    // times and finds a key the fourth time therefore counts as one call, not four.
    if (!(key_wait && waiting_empty_)) ++calls_;
    waiting_empty_ = key_wait && m.keyboard.empty();

    std::string group;
    // The buffer is a ring of 16 words, so the index wraps: a tail that went from 14 to 1 gives
    // the words at 14, 15 and 0. Equal tails mean no new stroke.
    for (uint8_t i = before_.tail; i != m.keyboard.tail; i = static_cast<uint8_t>((i + 1) & 15)) {
        group += "stroke ";
        group += key_word_text(m.keyboard.ring[i]);
        group += '\n';
    }
    if (m.mouse.motion_x != before_.motion_x || m.mouse.motion_y != before_.motion_y)
        emit_move(before_.motion_x, before_.motion_y, m.mouse.motion_x, m.mouse.motion_y, &group);
    static const char* const kButtons[] = {"left", "right", "middle"};
    for (int b = 0; b < 3; ++b) {
        // Bits 0, 1 and 2 of the button word are left, right and middle, in the order of kButtons.
        const uint16_t bit = static_cast<uint16_t>(1 << b);
        if ((m.mouse.buttons & bit) == (before_.buttons & bit)) continue;
        group += m.mouse.buttons & bit ? "press " : "release ";
        group += kButtons[b];
        group += '\n';
    }
    std::string shots;
    if (recording_)
        for (const std::string& name : captures_) {
            shots += "capture ";
            shots += name;
            shots += '\n';
        }
    // Emptied even when not recording, so that a name from an earlier call cannot slip into a
    // later recording.
    captures_.clear();
    // Without a change last_change_ stays as it is, and the calls add up for the next `calls`
    // line.
    if (group.empty() && shots.empty()) return;

    std::string position;
    // With calls_ at 12 and last_change_ at 9 this writes "calls 3". Changes at a call already
    // accounted for, such as later turns of one key wait, get no line.
    if (calls_ > last_change_) number_line(&position, "calls ", calls_ - last_change_);
    last_change_ = calls_;
    log_ += position;
    log_ += group;
    if (!recording_) return;
    text_ += position;
    const long at = static_cast<long>(at_ms(ms));
    // The time is written only when it has moved on by a whole millisecond, so the `at` values of
    // a recording rise.
    if (at > last_at_) {
        number_line(&text_, "at ", static_cast<uint64_t>(at));
        last_at_ = at;
    }
    text_ += group;
    text_ += shots;
}

void Recorder::emit_move(int from_x, int from_y, int to_x, int to_y, std::string* group) {
    // The counters' change, in steps that each fit a `move` and leave the
    // counters within their range on the way (one step, but for a change
    // wider than 16 bits).
    int x = from_x, y = from_y;
    // From 32767 to -32768 the way is -65535: the first step is -32768, which reaches -1, and the
    // second -32767.
    while (x != to_x || y != to_y) {
        auto step = [](int at, int to) {
            int d = to - at;
            if (d > kCountMax) d = kCountMax;
            if (d < kCountMin) d = kCountMin;
            return d;
        };
        const int dx = step(x, to_x), dy = step(y, to_y);
        *group += "move ";
        *group += signed_text(dx);
        *group += ' ';
        *group += signed_text(dy);
        *group += '\n';
        x += dx;
        y += dy;
    }
}

void Recorder::capture(const std::string& name) {
    // Held until after() writes it behind the other changes of the same call.
    captures_.push_back(name);
}

void Recorder::start(const RecordingSetup& setup, double ms) {
    // Replaces any text not yet taken. calls_ and last_change_ are left alone, so calls made since
    // the last logged change are counted at the next one.
    text_ = recording_header(setup);
    if (!log_.empty()) {
        text_ += "# the input before the recording started\n";
        text_ += log_;
    }
    text_ += "# recording\n";
    const uint64_t at = at_ms(ms);
    number_line(&text_, "at ", at);
    last_at_ = static_cast<long>(at);
    recording_ = true;
}

void Recorder::stop(double ms) {
    if (!recording_) return;
    recording_ = false;
    // last_change_ is not moved on here: log_ does not hold these calls, and a later start() needs
    // them counted before the next change.
    if (calls_ > last_change_) {
        number_line(&text_, "calls ", calls_ - last_change_);
        const long at = static_cast<long>(at_ms(ms));
        if (at > last_at_) number_line(&text_, "at ", static_cast<uint64_t>(at));
    }
    text_ += kRecordingLastLine;
    text_ += '\n';
}

std::string Recorder::take_text() {
    std::string out;
    // The swap leaves text_ empty, so a caller can take the text piece by piece while recording
    // goes on.
    out.swap(text_);
    return out;
}

} // namespace host
