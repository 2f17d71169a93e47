// vellumark: the program on the model of the PC, in a window or headless.
#include "host/shared/host.h"

int main(int argc, char** argv) {
    host::Options options;
    int status = 0;
    if (!host::parse_options(argc, argv, &options, &status)) return status;
    return options.headless ? host::run_headless(options) : host::run_window(options);
}
