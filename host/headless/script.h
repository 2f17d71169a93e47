// The harness's script: one command a line, read as the run needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace host {

enum class Op {
    key,
    type,
    move,
    press,
    release,
    passes,
    capture,
    dump_vram,
    dump_dac,
    dump_text,
    ended,
    may_end,
    gif_start,
    gif_stop,
    calls,  // the next command waits for this many input calls
    stroke, // a key word into the BIOS buffer at once, without waiting for its read
    at,     // the pace: when the next command happened, in ms since the run started
};

struct Command {
    Op op;
    int line = 0;
    std::vector<uint16_t> keys; // key, type, stroke: BIOS key words
    int dx = 0, dy = 0;         // move
    uint16_t button = 0;        // press, release: the driver's button bit
    long count = 0;             // passes, calls; at: the milliseconds
    std::string path;           // capture, dumps, gif-start
};

// The header of a recording: `# vellumark recording` on the first line,
// then `# NAME VALUE` lines (script_header.cpp).
struct ScriptHeader {
    bool recording = false;
    std::string version;
    bool has_near_heap = false, has_far_heap = false, has_dac_rule = false;
    uint32_t near_heap = 0, far_heap = 0;
    bool dac_unchanged = false; // --dac-read-index unchanged
    // The lines that give them.
    int near_heap_line = 0, far_heap_line = 0, dac_rule_line = 0;
};

// The longest line a script may have, its newline not counted.
constexpr size_t kMaxScriptLine = 4096;
// How much of a line an error message quotes.
constexpr size_t kQuotedLine = 80;

// The line as a message quotes it: its first kQuotedLine bytes, those that
// are not printable ASCII written as \xNN, and "..." when there is more.
std::string quoted_line(const std::string& line);

// A script's commands, read line by line from a file descriptor (a file, a
// pipe, a terminal, a device) as they are asked for, or from a text: at
// most one line and one read's worth of bytes are held at a time. Each
// line is checked as it is read, with the order rules (after `ended` only
// the words that write files; `ended` and `may-end` once each; `at` never
// going back), and a recording's header and end line.
class ScriptReader {
  public:
    enum class Result {
        command,     // *command holds the next one
        end,         // no more lines
        error,       // *error names the line
        interrupted, // a signal that ends the run came during a read
    };

    // Reads `fd`, which the reader does not close.
    explicit ScriptReader(int fd) : fd_(fd) {}
    explicit ScriptReader(std::string text) : buffer_(std::move(text)), eof_(true) {}

    // Reads up to the first command and holds it, so that a recording's
    // header is known before the run starts; next() gives it first.
    Result start(std::string* error);
    Result next(Command* command, std::string* error);
    // A recording's header (read by start() or the first next()).
    const ScriptHeader& header() const { return header_; }
    // Whether an `ended` line has been read.
    bool after_end() const { return after_end_; }
    // Whether a `may-end` line has been read.
    bool may_end() const { return may_end_; }

  private:
    enum class Line { text, end, error, interrupted };
    Line read_line(std::string* line, std::string* error);
    Result read_command(Command* command, std::string* error);
    // A recording's comment lines and its end line; false with *error.
    bool recording_line(const std::string& raw, std::string* error);

    int fd_ = -1;
    std::string buffer_;
    size_t at_ = 0; // the next line's start in buffer_
    bool eof_ = false;
    int number_ = 0;
    bool after_end_ = false;
    bool may_end_ = false;
    ScriptHeader header_;
    bool leading_ = true; // no command yet: comments may be a recording's header
    int end_line_ = 0;    // a recording's end line
    long last_at_ = 0;
    bool held_ = false; // start() holds the first command
    Result held_result_ = Result::end;
    Command held_command_{};
    std::string held_error_;
};

// Parses a whole script; on an error gives false with a message that names
// the line. A recording's header goes into `header` when one is given.
bool parse_script(std::istream& in, std::vector<Command>* commands, std::string* error,
                  ScriptHeader* header = nullptr);

// The same for a script held in memory (the page's, which has no streams).
bool parse_script_text(const std::string& text, std::vector<Command>* commands, std::string* error,
                       ScriptHeader* header = nullptr);

// The first `count` words of `line`, split at blanks (empty where it has
// fewer).
void split_words(const std::string& line, std::string* const* words, int count);

// One comment line of a script's leading comments, `number` counting from
// 1: the first says whether the script is a recording, the rest of a
// recording's give its header. False, with the reason, for a header line
// this program cannot take (a version newer than its own among them).
bool read_header_line(const std::string& line, int number, ScriptHeader* header, std::string* why);

// Opens the script at `path` ("-": standard input). A regular file is
// checked whole first, read up to its first command (a recording's header)
// and then read again as the run goes; anything else (a pipe, a terminal, a
// device) is read only as the run needs it, so its header is known at the
// program's first input call. Null, with the reason on standard error and
// *status set (4, or 128+N for a signal), when it cannot be read.
std::unique_ptr<ScriptReader> open_script(const std::string& path, int* status);

struct Options;
// A recording's header sets the machine it was made on: its heaps and DAC.
void take_recorded_setup(const ScriptHeader& header, Options* options);
// A recording read as the run goes (from a pipe) comes after the machine
// was set up: false, with a message naming the line, when its header asks
// for another machine than the options gave.
bool recorded_setup_matches(const ScriptHeader& header, const Options& options, std::string* error);
// The same check, made once, when the reader's first command or its end has
// come (`result`); false, with the message on standard error, when the
// header asks for another machine. *checked remembers that it was made.
bool recorded_setup_checked(const ScriptReader& reader, ScriptReader::Result result,
                            const Options& options, bool* checked);

} // namespace host
