// The command line: options of the machine model and of the front ends,
// one row each; the parser, --help and the manual page read the same rows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <strings.h>

#include "host/shared/help.h"
#include "host/shared/host.h"

namespace host {

namespace {

// Fills an Options from argv by way of one table. Each row of kRows pairs an option's name with a
// small function that checks the value's text and stores it in a field, built mostly on the take_
// helpers, which leave the field alone when they refuse. parse_options looks up each argument in
// turn, hands the row its value and stops at the first failure; combinations of options are judged
// only after the last argument. A false return covers both a finished --help or --version (status
// 0) and a wrong command line (status 4).
bool parse_count(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!*text || *end || v > 0xFFFFFFFFull || text[0] == '-') return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

// A count in [low, high] into *to.
template <typename T> bool take_count(const char* text, uint32_t low, uint32_t high, T* to) {
    // The text goes through a uint32_t first, so the range is tested before the cast narrows it:
    // --near-heap 65536 parses, exceeds 0xFFFF and is refused instead of becoming 0. Both bounds
    // are inclusive, and `high` has to fit T.
    uint32_t n = 0;
    if (!parse_count(text, &n) || n < low || n > high) return false;
    *to = static_cast<T>(n);
    return true;
}

// One of two words into *to.
template <typename T>
bool take_word(const char* text, const char* first, T first_value, const char* second,
               T second_value, T* to) {
    // The comparison is exact, case included, and *to keeps its earlier value when neither word
    // matches.
    if (std::strcmp(text, first) == 0)
        *to = first_value;
    else if (std::strcmp(text, second) == 0)
        *to = second_value;
    else
        return false;
    return true;
}

// A file or folder name into *to: an empty one names none (--dos-dir "" is
// not the working directory).
bool take_name(const char* text, std::string* to) {
    if (!*text) return false;
    *to = text;
    return true;
}

// A file name that ends in `extension` (any case), as the file written is.
bool take_name_ending(const char* text, const char* extension, std::string* to) {
    // The name must be longer than the extension, so ".gif" alone (4 <= 4) is refused; the same
    // test keeps text + n - e inside the string. For "a.GIF" n is 5 and e is 4, and the comparison
    // starts at offset 1.
    const size_t n = std::strlen(text), e = std::strlen(extension);
    if (n <= e || strcasecmp(text + n - e, extension) != 0) return false;
    return take_name(text, to);
}

// Works on the text alone, without touching the disk, so the folder need not exist yet.
// Normalizing first catches longer spellings: "/tmp/.." becomes "/".
bool is_root_folder(const char* text) {
    const std::filesystem::path p = std::filesystem::path(text).lexically_normal();
    return p == "/" || p == "//";
}

using DacRule = platform::DacReadIndexRule;

// Each row's value goes to one field; keep them in the order --help lists
// them: the window's, the harness's, then both.
const OptionRow kRows[] = {
    {"--scale", "N", FrontEnd::window,
     "The window's size as a multiple of the picture; a scale that does not fit the desktop's "
     "usable area is lowered to the largest that does.",
     "the largest scale that fits",
     [](const char* v, Options* o) { return take_count(v, 1, 16, &o->scale); }, "1..16", nullptr},
    {"--fullscreen", nullptr, FrontEnd::window, "Starts in fullscreen.", "a window",
     [](const char*, Options* o) { return o->fullscreen = true; }, nullptr, nullptr},
    {"--aspect", "4:3|square", FrontEnd::window,
     "Shows the picture at 4:3, as a monitor showed these modes, or with square pixels.", "4:3",
     [](const char* v, Options* o) {
         return take_word(v, "4:3", Aspect::four_by_three, "square", Aspect::square, &o->aspect);
     },
     "4:3 or square", nullptr},
    {"--mouse", "capture|seamless", FrontEnd::window,
     "capture: a click captures the mouse and Ctrl+F10 releases it; seamless: no capture, the "
     "picture's pointer sits under the host pointer.",
     "capture",
     [](const char* v, Options* o) {
         return take_word(v, "capture", MouseMode::capture, "seamless", MouseMode::seamless,
                          &o->mouse);
     },
     "capture or seamless", nullptr},
    {"--screenshot-dir", "FOLDER", FrontEnd::window,
     "The folder Ctrl+F5 saves screenshots in (made when missing); not /.",
     "Vellumark in the pictures folder (XDG_PICTURES_DIR of ~/.config/user-dirs.dirs, else "
     "~/Pictures, else the home folder)",
     [](const char* v, Options* o) {
         // Both tests come before the assignment, so a refused folder leaves screenshot_dir as it
         // was.
         if (!*v || is_root_folder(v)) return false;
         o->screenshot_dir = v;
         return true;
     },
     "a folder other than /", nullptr},
    {"--gif-aspect", "native|4:3", FrontEnd::window,
     "The shape of the GIFs Ctrl+F7 records: the frame's own size, or the 4:3 picture of the 4:3 "
     "screenshots.",
     "native",
     [](const char* v, Options* o) {
         return take_word(v, "native", false, "4:3", true, &o->gif_4x3);
     },
     "native or 4:3", nullptr},
    {"--record", "FILE", FrontEnd::window,
     "Records the session from the start into FILE, a harness script, until Ctrl+F6 or the "
     "program's end.",
     "no recording until Ctrl+F6",
     [](const char* v, Options* o) {
         // The name is stored before it is tested; for an empty one the false return makes
         // parse_options stop with status 4.
         o->record = v;
         return *v != '\0';
     },
     "a file name", nullptr},
    {"--play", "FILE", FrontEnd::window,
     "Plays the recording FILE at its recorded pace, then leaves the program to the user.",
     "the user's input from the start",
     [](const char* v, Options* o) {
         o->play = v;
         return *v != '\0';
     },
     "a file name", nullptr},
    {"--close-on-exit", nullptr, FrontEnd::window,
     "Closes the window as soon as the program ends, for scripts.",
     "the final screen stays until a key, a click or closing the window",
     [](const char*, Options* o) { return o->close_on_exit = true; }, nullptr, nullptr},
    {"--headless", nullptr, FrontEnd::headless,
     "Runs without a display, as the script given with --script says.", "the window",
     [](const char*, Options* o) { return o->headless = true; }, nullptr, nullptr},
    {"--script", "FILE|-", FrontEnd::headless,
     "The script of keystrokes, mouse motion and captures; - reads standard input.",
     "none: --headless needs one",
     [](const char* v, Options* o) { return take_name(v, &o->script); }, "a file's name or -",
     nullptr},
    {"--trace", "FILE", FrontEnd::headless,
     "Writes one line per service call of the program (BIOS, DOS, mouse driver) to FILE.",
     "no trace", [](const char* v, Options* o) { return take_name(v, &o->trace); }, "a file's name",
     nullptr},
    {"--gif", "FILE", FrontEnd::headless,
     "Writes the whole run as an animated GIF to FILE: a frame for each change of the screen, "
     "on the script's pace (at MS) or 20 ms a poll of the program.",
     "no GIF", [](const char* v, Options* o) { return take_name_ending(v, ".gif", &o->gif); },
     "a file's name ending in .gif", nullptr},
    {"--near-heap", "BYTES", FrontEnd::headless,
     "The free size of the data-segment heap at the program's start (0..65535).", "50000",
     [](const char* v, Options* o) { return take_count(v, 0, 0xFFFF, &o->near_heap); }, "0..65535",
     nullptr},
    {"--far-heap", "BYTES", FrontEnd::headless,
     "The free size of the general heap at the program's start (0..1048576).", "480000",
     [](const char* v, Options* o) { return take_count(v, 0, 1048576, &o->far_heap); },
     "0..1048576", nullptr},
    {"--dac-read-index", "before|unchanged", FrontEnd::both,
     "unchanged: the DAC of an older S3 card, whose read index stays where it was when an entry "
     "is selected for writing.",
     "before",
     [](const char* v, Options* o) {
         return take_word(v, "before", DacRule::before_write_index, "unchanged", DacRule::unchanged,
                          &o->dac_rule);
     },
     "before or unchanged", nullptr},
    {"--dos-dir", "FOLDER", FrontEnd::both,
     "The host folder that DOS starts in as its current directory, where the program opens "
     "DATA\\.",
     "the working directory; for the window, when that holds no DATA folder, the program's own "
     "folder or the installed data beside it",
     [](const char* v, Options* o) { return take_name(v, &o->dos_dir); }, "a folder's name",
     nullptr},
    {"--dos-stdout", "FILE", FrontEnd::both,
     "Sends DOS's standard output to FILE, as VELLUMRK > FILE does under DOS, with CR LF line "
     "ends.",
     "the PC's screen", [](const char* v, Options* o) { return take_name(v, &o->dos_stdout); },
     "a file's name", nullptr},
    {"--exit-dump", "PREFIX", FrontEnd::both,
     "When the program ends, writes PREFIX.png, .vram, .dac and .text: the screen, the four "
     "planes, the DAC and text page 0.",
     "no dump", [](const char* v, Options* o) { return take_name(v, &o->exit_dump); },
     "a prefix of file names", nullptr},
    {"--help", nullptr, FrontEnd::none, "Prints this help and ends with status 0.", "-", nullptr,
     nullptr, write_help},
    {"--version", nullptr, FrontEnd::none,
     "Prints the program's name and version and ends with status 0.", "-", nullptr, nullptr,
     write_version},
};

// Gives the row whose name equals `arg` exactly, or null. As nothing is split at an equals sign,
// "--scale=2" matches no row; a value has to be an argument of its own. The row lives in a static
// table, so the pointer stays valid.
const OptionRow* find_row(const char* arg) {
    // The short form has no row of its own; it is turned into the long name before the search.
    if (std::strcmp(arg, "-h") == 0) arg = "--help";
    for (const OptionRow& row : kRows)
        if (std::strcmp(arg, row.name) == 0) return &row;
    return nullptr;
}

} // namespace

// A view of the static table, not a copy, in the order the rows are written.
std::span<const OptionRow> option_rows() {
    return kRows;
}

// On true, *status is not written. On false the caller finds the exit status there, and *o may
// already hold the options that came before the one that stopped the parse. An option given twice
// keeps its last value.
bool parse_options(int argc, char** argv, Options* o, int* status) {
    // Gives false so that each check can report and leave in one return statement.
    auto fail = [&](const char* what, const char* arg) {
        std::fprintf(stderr, "vellumark: %s%s\n", what, arg);
        write_usage(stderr);
        *status = 4;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const OptionRow* row = find_row(argv[i]);
        if (!row) return fail("unknown option ", argv[i]);
        // This test has to come before the call of row->take, which is null in the rows that
        // print. It also acts at once: "--help --bogus" prints the help with status 0, while
        // "--bogus --help" fails with status 4.
        if (row->print) {
            row->print(stdout);
            *status = 0;
            return false;
        }
        // Stays null for a switch such as --fullscreen, whose function ignores it.
        const char* value = nullptr;
        if (row->value) {
            if (i + 1 >= argc) return fail("a value is missing after ", argv[i]);
            // The next argument is the value whatever it looks like: "--script --trace" names a
            // script called --trace. Advancing i here keeps the loop from reading the value as an
            // option.
            value = argv[++i];
        }
        // Switches give true every time, so the message below is built only for rows with a value,
        // where neither row->takes nor `value` is null. For "--scale 17" it reads "--scale takes
        // 1..16, not 17".
        if (!row->take(value, o)) {
            const std::string what = std::string(row->name) + " takes " + row->takes + ", not ";
            // `what` is a named string so that the pointer from c_str() lasts through the call.
            return fail(what.c_str(), value && !*value ? "an empty name" : value);
        }
    }
    // These checks wait for the end of the loop because options may come in any order: --script
    // may precede or follow --headless. An empty string can stand for "not given" since the rows
    // refuse empty names.
    if (o->headless && o->script.empty()) return fail("--headless needs --script", "");
    if (!o->headless && !o->gif.empty())
        return fail("--gif is the harness's (with --headless); in the window Ctrl+F7 records", "");
    if (o->headless && !(o->record.empty() && o->play.empty()))
        return fail("--record and --play are the window's; the harness replays with --script", "");
    return true;
}

} // namespace host
