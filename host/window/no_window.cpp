// The window front end where SDL2 was not built in.
#include <cstdio>

#include "host/shared/host.h"

namespace host {

int run_window(const Options&) {
    std::fprintf(stderr, "vellumark: no window front end is built in; run it with --headless\n");
    return 1;
}

} // namespace host
