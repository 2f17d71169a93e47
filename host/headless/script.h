// The harness's script: one command a line, read as the run needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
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
};

struct Command {
    Op op;
    int line = 0;
    std::vector<uint16_t> keys; // key, type: BIOS key words
    int dx = 0, dy = 0;         // move
    uint16_t button = 0;        // press, release: the driver's button bit
    long count = 0;             // passes
    std::string path;           // capture and dumps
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
// the words that write files; `ended` and `may-end` once each).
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

    Result next(Command* command, std::string* error);
    // Whether an `ended` line has been read.
    bool after_end() const { return after_end_; }
    // Whether a `may-end` line has been read.
    bool may_end() const { return may_end_; }

  private:
    enum class Line { text, end, error, interrupted };
    Line read_line(std::string* line, std::string* error);

    int fd_ = -1;
    std::string buffer_;
    size_t at_ = 0; // the next line's start in buffer_
    bool eof_ = false;
    int number_ = 0;
    bool after_end_ = false;
    bool may_end_ = false;
};

// Parses a whole script; on an error gives false with a message that names
// the line.
bool parse_script(std::istream& in, std::vector<Command>* commands, std::string* error);

} // namespace host
