// The program's version, as the build's project() gives it, the commit it
// was built from, and the desktop's id for it.
#pragma once

namespace host {

extern const char kVersion[]; // "0.1.0"
extern const char kCommit[];  // "abc1234", or "" when not built from a checkout
extern const char kAppId[];   // the desktop entry's id: "io.github.vellumark.Vellumark"

} // namespace host
