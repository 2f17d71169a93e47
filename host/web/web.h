// The page's front end: the program runs on the model inside the page's
// WebAssembly module, and the page's script (page.js) supplies the canvas,
// the keyboard and the mouse. The calls into the page are in bridge.cpp;
// the screen and the input are the two halves below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/shared/click_hold.h"
#include "host/shared/host.h"
#include "host/shared/screen_watch.h"
#include "platform/model/machine.h"

namespace web {

// ---- the page's script -----------------------------------------------------

// One input event of the page, queued until the program's next input call.
enum class EventType : int32_t {
    none = 0,
    key = 1,     // a key went down
    pointer = 2, // the host pointer is over the picture's pixel (x, y), clamped onto it
    button = 3,  // a button went down or up
    motion = 4,  // a locked pointer moved by (x, y) mickeys
    release = 5, // the pointer lock ended: every button goes up
    record = 6,  // the Record control: a recording starts or stops here
};

struct Event {
    EventType type = EventType::none;
    int32_t x = 0, y = 0; // pointer: the pixel; motion: the mickeys
    uint16_t button = 0;  // button: the driver's button bit (1, 2 or 4)
    bool down = false;    // button: pressed
    char code[24] = {};   // key: its KeyboardEvent.code
    char letter = 0;      // key: the lower-case letter the layout puts on it, or 0
    uint8_t mods = 0;     // key: host::KeyMod bits
    uint32_t typed = 0;   // key: the character it types (a code point), or 0
};

// False when the queue is empty.
bool next_event(Event* event);
// Tells the page which KeyboardEvent.code values are keys of the PC
// keyboard, whose default action the page then prevents.
void announce_keys();
// Copies `count` rows from `first` on of the frame to the canvas, whose
// backing store takes the frame's size.
void present_rows(const host::Frame& frame, int first, int count, bool graphics);
// Waits until the next input event or `ms` milliseconds (negative: no limit).
// The first wait tells the page that the program is ready for input.
void wait_for_input(double ms);
// window.vellumark.passes.
void count_pass(double passes);
// The end: the exit status and the final text screen, one line each row.
void finish(int status, const std::vector<uint16_t>& text);
// Ends the run: the program stays suspended for good.
[[noreturn]] void halt();
double now_ms();

// ---- recordings (recording.js) ---------------------------------------------

// The recording's next lines, and its end (the page offers it for download).
void record_text(const std::string& text);
void record_end();
// The current UTC date and time, as a recording's header gives it.
std::string utc_date();
// The recording opened has played: the program is the user's.
void played();
// The recording the page opened to play, as its reader module packed it
// (packed_commands.h), or empty for none.
std::string recording_to_play();
// The recording cannot be played: the page shows `message`, status 4.
void refuse_recording(const std::string& message);

// ---- the screen --------------------------------------------------------------

// Presents the rows of the display that changed since the last present:
// the rows the model marked, and those where blinking that shows has
// turned (host/shared/screen_watch.h, as in the window).
class Screen {
  public:
    // True when it presented.
    bool present_changes(platform::Machine& m, double now);
    // Milliseconds until the cursor or the blinking characters next turn on
    // or off, or a negative number when nothing on the screen changes by
    // itself.
    double until_blink(const platform::Machine& m, double now) const;
    // The whole frame as the ended program left it.
    void present_final(platform::Machine& m);

  private:
    void present(platform::Machine& m, const host::TextLook& look, platform::DirtyRows rows);

    host::ScreenWatch watch_;
    bool shown_ = false;
    host::Frame frame_;
};

// ---- the input ---------------------------------------------------------------

// Applies the page's events to the machine at the program's input calls.
class Input {
  public:
    // Takes the queued events; true when any reached the model. A press
    // that comes right after the host pointer moved waits in the queue,
    // with what follows it, until the program has made a few passes with
    // the pointer at its new place, as a hand rests before it clicks; that
    // is, unless `polling` is false (the program waits for a key and makes
    // no passes) or the display shows text (the pointer is the program's).
    bool take_events(platform::Machine& m, bool polling);
    // True while a press waits for the pointer to settle.
    bool holding() const { return has_held_; }
    // At each of the program's input calls, for the click rule.
    void program_called(platform::InputCall call) { clicks_.program_called(call); }
    // At each keyboard poll: counts the passes a press has been seen for
    // and lets go of buttons released too early.
    bool pass(platform::Machine& m);
    // At each mouse call: the motion that puts the picture's pointer under
    // the host pointer.
    void follow_host_pointer(platform::Machine& m) const;
    // The Record control's presses taken since the last call. The events
    // after a press wait in the queue for the next input call, so that a
    // recording starts and stops between the events around it.
    int take_record_presses() {
        const int n = record_presses_;
        record_presses_ = 0;
        return n;
    }

  private:
    bool apply(platform::Machine& m, const Event& e);
    bool key(platform::Machine& m, const Event& e) const;
    bool button(platform::Machine& m, uint16_t bit, bool down);
    bool settled(const platform::Machine& m, bool polling) const;

    bool has_target_ = false;
    int target_x_ = 0, target_y_ = 0;
    uint64_t passes_ = 0;
    uint64_t moved_at_ = 0; // the pass of the host pointer's last move
    bool has_held_ = false; // a press that waits for the pointer to settle
    Event held_;
    // A click is held for at least two passes (host/shared/click_hold.h).
    host::ClickHold clicks_{2};
    int record_presses_ = 0;
};

} // namespace web
