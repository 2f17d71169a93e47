// The machine as the options configure it, shared by both front ends.
#include <unistd.h>

#include <cstdio>

#include "host/host.h"

namespace host {

bool configure_machine(platform::Machine& machine, const Options& options) {
    machine.near_heap.reset(options.near_heap);
    machine.far_heap.reset(options.far_heap);
    machine.vga.dac.rule = options.dac_rule;
    machine.dos.stdout_is_console = isatty(STDOUT_FILENO) != 0;
    if (options.trace.empty()) return true;
    machine.trace = std::fopen(options.trace.c_str(), "w");
    if (machine.trace) return true;
    std::fprintf(stderr, "vellumark: cannot write the trace %s\n", options.trace.c_str());
    return false;
}

} // namespace host
