// vellumark-assets SOURCE OUTPUT: compiles one text source from assets/
// into its data file.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/asset_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vellumark-assets SOURCE OUTPUT\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string(argv[1]) + ": cannot open");
        std::ostringstream text;
        text << in.rdbuf();
        const vtools::Source source = vtools::parse_source(text.str(), argv[1]);
        vtools::write_file(argv[2], vtools::compile(source));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellumark-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
