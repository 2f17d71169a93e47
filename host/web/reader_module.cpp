// The page's recording reader, a WebAssembly module of its own that the page
// fetches only when a recording is opened: the shared script reader checks
// the file and gives its header and commands as a packed list, which the
// program's module unpacks (play_commands.cpp). The program's own download
// stays free of the reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/script.h"
#include "host/web/packed_commands.h"

namespace {

std::string input;
std::string output;

} // namespace

// Room for the recording's `length` bytes, which the page writes there.
extern "C" [[gnu::used]] char* reader_input(int length) {
    input.assign(static_cast<size_t>(length), '\0');
    return input.data();
}

// Reads the recording in the input; gives the packed result's address, its
// length at reader_output_length().
extern "C" [[gnu::used]] const char* reader_read() {
    std::vector<host::Command> commands;
    std::string error;
    host::ScriptHeader header;
    const bool ok = host::parse_script_text(input, &commands, &error, &header);
    output = web::pack_recording(ok, header, commands, error);
    return output.data();
}

extern "C" [[gnu::used]] int reader_output_length() {
    return static_cast<int>(output.size());
}
