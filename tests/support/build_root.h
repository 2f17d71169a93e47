// The build tree that the tests and benchmarks run against.
#pragma once

#include <filesystem>

namespace testing_support {

// VELLUMARK_BUILD when set (ctest sets it), else the tree this was built in.
// Its top holds the programs and the DATA folder.
std::filesystem::path build_root();

} // namespace testing_support
