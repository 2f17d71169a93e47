// Recording a session as a harness script. The program sees input only at
// its input calls, so a recording places every change a front end made to
// the keyboard buffer, the mouse driver's motion counters and its buttons
// by the input call it was made at: `calls N` counts the program's input
// calls since the last change, `stroke` puts a key word into the buffer at
// once, `move`, `press` and `release` change the driver; `at MS` keeps the
// real pace for playback, which the harness ignores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/model/machine.h"

namespace host {

// The first line of a recording, and the names of its header lines.
constexpr char kRecordingFirstLine[] = "# vellumark recording";
// Its last line: a recording without it was cut short.
constexpr char kRecordingLastLine[] = "# end of the recording";
constexpr char kHeaderVersion[] = "version";
constexpr char kHeaderFrontEnd[] = "front-end";
constexpr char kHeaderDate[] = "date";
constexpr char kHeaderNearHeap[] = "near-heap";
constexpr char kHeaderFarHeap[] = "far-heap";
constexpr char kHeaderDacReadIndex[] = "dac-read-index";

// Compares two versions of the form MAJOR.MINOR.PATCH: *order is negative,
// 0 or positive as `a` is older, the same or newer. False when either is
// not of that form.
bool compare_versions(const std::string& a, const std::string& b, int* order);

// What the header says besides the version.
struct RecordingSetup {
    const char* front_end = "";
    std::string date; // UTC, as 2027-01-03T22:50:11Z
    uint32_t near_heap = platform::kDefaultNearHeap;
    uint32_t far_heap = platform::kDefaultFarHeap;
    platform::DacReadIndexRule dac_rule = platform::DacReadIndexRule::before_write_index;
};
std::string recording_header(const RecordingSetup& setup);
// The current time as the header gives it.
std::string utc_date_now();

// Watches the front end's work at each input call of the program and
// writes down what changed. It keeps the program's input from the start of
// the run, so that a recording started later still replays from there: the
// input before its start comes first, without pace.
class Recorder {
  public:
    // Before the front end does its work at an input call.
    void before(const platform::Machine& m);
    // After it, at `ms` milliseconds since the run started.
    void after(const platform::Machine& m, platform::InputCall call, double ms);
    // A screenshot named `name` was taken during this input call.
    void capture(const std::string& name);

    // Starts a recording with this header at `ms`: what the program got
    // so far, then everything from now on, with its pace.
    void start(const RecordingSetup& setup, double ms);
    // Ends the recording at `ms`: its last line counts the calls the
    // program has made since the last change, so that a replay runs to
    // where the recording stopped.
    void stop(double ms);
    bool recording() const { return recording_; }
    // The recording's text written since the last call (for the file).
    std::string take_text();

  private:
    void emit_move(int from_x, int from_y, int to_x, int to_y, std::string* group);

    struct Snapshot {
        uint8_t tail = 0;
        int16_t motion_x = 0, motion_y = 0;
        uint16_t buttons = 0;
    };
    Snapshot before_;
    uint64_t calls_ = 0;         // the input calls that count (see script.h's `calls`)
    uint64_t last_change_ = 0;   // calls_ at the last change written
    bool waiting_empty_ = false; // the last call was a key wait that found no key
    long last_at_ = -1;
    std::vector<std::string> captures_;
    std::string log_;  // every change since the run started, without pace
    std::string text_; // the recording's text not yet taken
    bool recording_ = false;
};

// The key's word as a recording writes it: a script name where one names
// exactly this key word, otherwise hexadecimal (0x1C0D).
std::string key_word_text(uint16_t word);

} // namespace host
