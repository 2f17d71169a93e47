#include "tests/support/build_root.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path build_root() {
    const char* root = std::getenv("VELLUMARK_BUILD");
    return root && *root ? std::filesystem::path(root) : std::filesystem::path(VELLUMARK_BUILD_DIR);
}

} // namespace testing_support
