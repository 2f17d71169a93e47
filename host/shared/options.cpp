// The command line: options of the machine model and of the front ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/shared/host.h"

namespace host {

namespace {

const char kUsage[] =
    "usage: vellumark [--scale N] [--fullscreen] [--aspect 4:3|square] [--mouse capture|seamless]\n"
    "                 [--close-on-exit] [--record FILE] [--play FILE]\n"
    "                 (Ctrl+F6 starts and stops a recording, Ctrl+F5 takes a screenshot)\n"
    "       vellumark --headless --script FILE|- [--trace FILE] [--near-heap BYTES]\n"
    "                 [--far-heap BYTES]\n"
    "common: [--dos-dir FOLDER] [--dos-stdout FILE] [--exit-dump PREFIX]\n"
    "        [--dac-read-index before|unchanged]\n";

bool parse_count(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!*text || *end || v > 0xFFFFFFFFull || text[0] == '-') return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

} // namespace

bool parse_options(int argc, char** argv, Options* o, int* status) {
    auto fail = [&](const char* what, const char* arg) {
        std::fprintf(stderr, "vellumark: %s%s\n%s", what, arg, kUsage);
        *status = 4;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Whether the argument is the option `name` (with a value or without).
        auto arg_matches = [&](const char* name) { return std::strcmp(a, name) == 0; };
        if (arg_matches("--headless")) {
            o->headless = true;
            continue;
        }
        if (arg_matches("--fullscreen")) {
            o->fullscreen = true;
            continue;
        }
        if (arg_matches("--close-on-exit")) {
            o->close_on_exit = true;
            continue;
        }
        if (arg_matches("--help") || arg_matches("-h")) {
            std::fputs(kUsage, stdout);
            *status = 0;
            return false;
        }
        const bool valued =
            arg_matches("--script") || arg_matches("--trace") || arg_matches("--exit-dump") ||
            arg_matches("--near-heap") || arg_matches("--far-heap") || arg_matches("--scale") ||
            arg_matches("--aspect") || arg_matches("--mouse") || arg_matches("--dac-read-index") ||
            arg_matches("--dos-dir") || arg_matches("--dos-stdout") || arg_matches("--record") ||
            arg_matches("--play");
        if (!valued) return fail("unknown option ", a);
        if (!v) return fail("a value is missing after ", a);
        ++i;
        uint32_t n = 0;
        if (arg_matches("--script"))
            o->script = v;
        else if (arg_matches("--trace"))
            o->trace = v;
        else if (arg_matches("--exit-dump"))
            o->exit_dump = v;
        else if (arg_matches("--dos-dir"))
            o->dos_dir = v;
        else if (arg_matches("--dos-stdout"))
            o->dos_stdout = v;
        else if (arg_matches("--record"))
            o->record = v;
        else if (arg_matches("--play"))
            o->play = v;
        else if (arg_matches("--near-heap")) {
            if (!parse_count(v, &n) || n > 0xFFFF)
                return fail("--near-heap takes 0..65535, not ", v);
            o->near_heap = n;
        } else if (arg_matches("--far-heap")) {
            if (!parse_count(v, &n) || n > 1048576)
                return fail("--far-heap takes 0..1048576, not ", v);
            o->far_heap = n;
        } else if (arg_matches("--scale")) {
            if (!parse_count(v, &n) || n < 1 || n > 16) return fail("--scale takes 1..16, not ", v);
            o->scale = static_cast<int>(n);
        } else if (arg_matches("--aspect")) {
            if (std::strcmp(v, "4:3") == 0)
                o->aspect = Aspect::four_by_three;
            else if (std::strcmp(v, "square") == 0)
                o->aspect = Aspect::square;
            else
                return fail("--aspect takes 4:3 or square, not ", v);
        } else if (arg_matches("--mouse")) {
            if (std::strcmp(v, "capture") == 0)
                o->mouse = MouseMode::capture;
            else if (std::strcmp(v, "seamless") == 0)
                o->mouse = MouseMode::seamless;
            else
                return fail("--mouse takes capture or seamless, not ", v);
        } else if (arg_matches("--dac-read-index")) {
            if (std::strcmp(v, "before") == 0)
                o->dac_rule = platform::DacReadIndexRule::before_write_index;
            else if (std::strcmp(v, "unchanged") == 0)
                o->dac_rule = platform::DacReadIndexRule::unchanged;
            else
                return fail("--dac-read-index takes before or unchanged, not ", v);
        }
    }
    if (o->headless && o->script.empty()) return fail("--headless needs --script", "");
    if (o->headless && !(o->record.empty() && o->play.empty()))
        return fail("--record and --play are the window's; the harness replays with --script", "");
    return true;
}

} // namespace host
