// The program's version, as the build's project() gives it.
#pragma once

namespace host {

extern const char kVersion[]; // "0.1.0"

} // namespace host
