// The harness's script reader on any text: it either gives commands whose
// fields are all within what the harness can apply, or one error that names
// the line.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/script.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "script reader: %s\n", what.c_str());
    std::abort();
}

void check(const host::Command& c, int previous_line) {
    const std::string where = "command of line " + std::to_string(c.line);
    if (c.line <= previous_line) fault(where + " out of order");
    switch (c.op) {
    case host::Op::key:
        if (c.keys.size() != 1 || c.keys[0] == 0) fault(where + ": key without one key word");
        break;
    case host::Op::type:
        if (c.keys.empty()) fault(where + ": type without keys");
        for (uint16_t k : c.keys)
            if ((k & 0xFF) < 0x20 || (k & 0xFF) > 0x7E) fault(where + ": type of a non-printable");
        break;
    case host::Op::press:
    case host::Op::release:
        if (c.button != 1 && c.button != 2 && c.button != 4) fault(where + ": no such button");
        break;
    case host::Op::passes:
    case host::Op::calls:
    case host::Op::at:
        if (c.count < 0) fault(where + ": negative count");
        break;
    case host::Op::stroke:
        if (c.keys.size() != 1) fault(where + ": stroke without one key word");
        break;
    case host::Op::capture:
    case host::Op::dump_vram:
    case host::Op::dump_dac:
    case host::Op::dump_text:
    case host::Op::gif_start:
        if (c.path.empty() || c.path.find_first_of(" \t\r\n#") != std::string::npos)
            fault(where + ": bad file name [" + c.path + "]");
        break;
    case host::Op::move:
    case host::Op::ended:
    case host::Op::may_end:
    case host::Op::gif_stop:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<host::Command> commands;
    std::string error;
    if (!host::parse_script(in, &commands, &error)) {
        if (error.rfind("script line ", 0) != 0) fault("an error that names no line: " + error);
        return 0;
    }
    if (!error.empty()) fault("success with an error: " + error);
    int previous = 0;
    long pace = 0;
    for (const host::Command& c : commands) {
        check(c, previous);
        previous = c.line;
        // The pace never goes back.
        if (c.op != host::Op::at) continue;
        if (c.count < pace) fault("the pace goes back at line " + std::to_string(c.line));
        pace = c.count;
    }
    return 0;
}
