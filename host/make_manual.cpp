// make_manual DATE OUT.1: writes the manual page from the same tables as
// --help, so that the two say the same.
#include <cstdio>

#include "host/shared/help.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_manual YYYY-MM-DD OUT.1\n", stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    host::write_manual(out, argv[1]);
    return std::fclose(out) == 0 ? 0 : 1;
}
