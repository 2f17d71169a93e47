// A read recording packed into bytes, as the page's reader module hands it
// to the program's module: little-endian 32-bit numbers and counted texts.
#pragma once

#include <string>
#include <vector>

#include "host/headless/script.h"

namespace web {

// Whether it could be read; then the header's heaps and DAC rule and the
// commands, or else the error message.
std::string pack_recording(bool ok, const host::ScriptHeader& header,
                           const std::vector<host::Command>& commands, const std::string& error);
// False with *error for a recording that could not be read, or for bytes
// that are not such a list.
bool unpack_recording(const std::string& bytes, host::ScriptHeader* header,
                      std::vector<host::Command>* commands, std::string* error);

} // namespace web
