// The command line's one description: every option with its value, a
// sentence and its default, and the exit statuses. The parser, --help and
// the manual page all read these tables; --help and the manual page list
// the window's keys from theirs (window_keys.h).
#pragma once

#include <cstdio>
#include <span>

#include "host/shared/host.h"

namespace host {

// Which front end an option configures.
enum class FrontEnd { both, window, headless, none };

struct OptionRow {
    const char* name;  // "--scale"
    const char* value; // "N"; nullptr for an option without a value
    FrontEnd front;
    const char* help;         // one sentence
    const char* default_text; // what holds without the option
    // Takes the value (nullptr without one) into the options; false when it
    // is not one the option takes. nullptr for --help and --version.
    bool (*take)(const char* value, Options* options);
    // What the value may be, for the message on a wrong one: "1..16".
    const char* takes;
    // --help and --version: prints instead of running.
    void (*print)(std::FILE* out);
};

// A line of the tables of keys and statuses: the key or the status, and
// what it does or means.
struct HelpRow {
    const char* what;
    const char* meaning;
};

std::span<const OptionRow> option_rows();
std::span<const HelpRow> exit_statuses();
// Where the script commands of --headless are described.
extern const char kScriptWordsAt[];

// The short usage lines, for a command line in error.
void write_usage(std::FILE* out);
// The whole help: usage, options, keys, statuses (--help).
void write_help(std::FILE* out);
// The program's name, version and, built from a checkout, its commit.
void write_version(std::FILE* out);
// The same as a manual page (section 1) in roff; `date` as YYYY-MM-DD.
void write_manual(std::FILE* out, const char* date);

} // namespace host
