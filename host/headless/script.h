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
    gif_start,
    gif_stop,
    at, // the pace: when the next command happened, in ms since the run started
};

struct Command {
    Op op;
    int line = 0;
    std::vector<uint16_t> keys; // key, type: BIOS key words
    int dx = 0, dy = 0;         // move
    uint16_t button = 0;        // press, release: the driver's button bit
    long count = 0;             // passes; at: the milliseconds
    std::string path;           // capture, dumps, gif-start
};

// Parses a whole script; on an error gives false with a message that names
// the line.
bool parse_script(std::istream& in, std::vector<Command>* commands, std::string* error);

} // namespace host
