// The texts of the window's title, here alone: the window makes its title
// of them, and the end-to-end tests and the window benchmarks read them
// from this file (`title_text NAME` in tests/e2e/helpers.sh) rather than
// copy them. So each stays one line, `constexpr char NAME[] = "TEXT";`,
// TEXT a printf format where the title fills in a value, without quotes
// or backslashes.
#pragma once

namespace host {

// clang-format off
// The window's name, at the start of its title; a notice or a hint
// follows it after kTitleSeparator.
constexpr char kWindowName[] = "Vellumark";
constexpr char kTitleSeparator[] = " - ";
// While the mouse is captured.
constexpr char kReleaseHint[] = "Ctrl+F10 releases the mouse";
// Once the program has ended: its exit status, after a start-up error
// where DOS's folder was, and how to close the window.
constexpr char kEndedStatus[] = "exit status %d";
constexpr char kEndedDosFolder[] = "; DOS was in %s";
constexpr char kEndedClose[] = "; a key or a click closes the window";
// The notices of a screenshot (Ctrl+F5), with its path and that of its 4:3 copy.
constexpr char kShotSaved[] = "saved %s";
constexpr char kShotSavedWithCopy[] = "saved %s and its 4:3 copy";
constexpr char kShotCopyFailed[] = "saved %s, cannot write %s";
constexpr char kShotNoFolder[] = "no folder for screenshots: choose one with --screenshot-dir FOLDER";
constexpr char kShotCannotWrite[] = "cannot write screenshots into %s: choose another with --screenshot-dir FOLDER";
// While Ctrl+F7 records a GIF: its path and how long so far (M:SS); the
// notices of its start, its end (with its length), and of a file that
// cannot be written.
constexpr char kRecording[] = "recording %s %s";
constexpr char kRecordingStarted[] = "Ctrl+F7 stops the recording";
constexpr char kGifSaved[] = "saved %s (%s)";
constexpr char kGifCannotWrite[] = "cannot write %s: %s";
constexpr char kGifStopped[] = "cannot write %s: %s; the recording stopped";
constexpr char kGifNoFolder[] = "no folder for GIFs: choose one with --screenshot-dir FOLDER";
// The notices of F12 and of a capture that failed (with SDL's reason).
constexpr char kSquarePixels[] = "square pixels";
constexpr char kFourByThree[] = "4:3 picture";
constexpr char kCannotCapture[] = "cannot capture the mouse: %s";
// Recording (Ctrl+F6, --record) and playing (--play): the title's activity
// while it lasts, and the notices, with the recording's path.
constexpr char kRecordingActivity[] = "recording, Ctrl+F6 stops";
constexpr char kRecordingInto[] = "recording into %s";
constexpr char kRecordedNotice[] = "recorded %s";
constexpr char kRecordingCannotWrite[] = "cannot write %s";
constexpr char kPlayingActivity[] = "playing %s";
constexpr char kPlayedNotice[] = "played %s; the program is yours";
// clang-format on

} // namespace host
