// Measuring the time from input to the screen. With the environment
// variable VELLUMARK_INPUT_TIMES naming a file, the window writes a line
// for every present that is the first to show a pointer motion the program
// has read: "PRESENTED TAKEN X Y STARTED", the steady clock's nanoseconds
// (Linux's CLOCK_MONOTONIC) when the present was done and when the front
// end took the latest motion event shown, that event's position in the
// window, and when the present started.
// A benchmark that moves the pointer matches the lines with the moves it
// made. Without the variable nothing is measured.
#pragma once

#include <cstdio>

#include "host/window/pacing.h"

namespace host {

class InputTimes {
  public:
    void open_from_environment();
    // A motion event at window position (x, y) reached the model.
    void motion_arrived(Clock::time_point now, int x, int y);
    // The program read the mouse: the motions that arrived so far are its.
    void mouse_read();
    // A present of changed content, started at `start`, is done at `done`.
    void presented(Clock::time_point start, Clock::time_point done);

  private:
    struct Stamp {
        long long ns = -1;
        int x = 0, y = 0;
    };
    std::FILE* file_ = nullptr;
    Stamp arrived_, read_;
};

} // namespace host
