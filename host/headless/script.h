// The harness's script: one command a line.
#pragma once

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
    calls,  // the next command waits for this many input calls
    stroke, // a key word into the BIOS buffer at once, without waiting for its read
    at,     // the pace: when the next command happened, in ms since the run started
};

struct Command {
    Op op;
    int line = 0;
    std::vector<uint16_t> keys; // key, type: BIOS key words
    int dx = 0, dy = 0;         // move
    uint16_t button = 0;        // press, release: the driver's button bit
    long count = 0;             // passes, calls; at: the milliseconds
    std::string path;           // capture and dumps
};

// The header of a recording: `# vellumark recording` on the first line,
// then `# NAME VALUE` lines (script_header.cpp).
struct ScriptHeader {
    bool recording = false;
    std::string version;
    bool has_near_heap = false, has_far_heap = false, has_dac_rule = false;
    uint32_t near_heap = 0, far_heap = 0;
    bool dac_unchanged = false; // --dac-read-index unchanged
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

// Reads the script at `path` ("-": standard input); on an error says so on
// standard error and gives false.
bool read_script(const std::string& path, std::vector<Command>* commands, ScriptHeader* header);

struct Options;
// A recording's header sets the machine it was made on: its heaps and DAC.
void take_recorded_setup(const ScriptHeader& header, Options* options);

} // namespace host
