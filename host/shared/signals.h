// The signals that end a run (SIGINT, SIGTERM, SIGHUP): caught, so that the
// front end ends the run itself, writes what it was asked to and exits with
// 128 + the signal's number; and SIGPIPE ignored, so that a reader that went
// away is a write error of that output and not the end of the process.
#pragma once

namespace host {

// Installs the handlers. Blocking reads and waits return with EINTR when a
// signal comes; a second signal while the first is handled ends the process
// at once.
void catch_end_signals();
// The signal that asked the run to end, or 0.
int end_signal();
// A descriptor that becomes readable when such a signal has come, for a
// poll beside what a front end waits on (so that none comes between a
// look at end_signal() and the wait); -1 before catch_end_signals().
int end_signal_fd();

} // namespace host
