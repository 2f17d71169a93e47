// The program's version, as the build's project() gives it, and the commit
// it was built from.
#pragma once

namespace host {

extern const char kVersion[]; // "0.1.0"
extern const char kCommit[];  // "abc1234", or "" when not built from a checkout

} // namespace host
