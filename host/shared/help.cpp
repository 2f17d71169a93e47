// --help, --version and the manual page, written from the option rows and
// the tables of keys and statuses.
#include "host/shared/help.h"

#include <string>
#include <vector>

#include "host/shared/version.h"
#include "host/shared/window_keys.h"

namespace host {

namespace {

// The window's rows of --help beside its keys (window_keys.cpp): the mouse
// before them, the end of the program and of the window after.
const HelpRow kBeforeWindowKeys[] = {
    {"click in the window", "captures the mouse (the host pointer hides)"},
};
const HelpRow kAfterWindowKeys[] = {
    {"ESC", "ends the program, in the video-card menu and in the editor"},
    {"any key or a click, once the program has ended", "closes the window"},
    {"closing the window", "switches the machine off: the run ends at once"},
};

// Read by exit_statuses(), --help and the manual page. The manual prints the first column without
// roff(), so it must hold nothing that roff would interpret; the second column is escaped there.
const HelpRow kExitStatuses[] = {
    {"0", "after ESC, or when the window is closed while the program runs"},
    {"1", "memory ran out or the font could not be loaded (or there is no display for the window)"},
    {"2", "a picture file could not be opened or is damaged"},
    {"3", "headless: the script ended while the program still ran"},
    {"4",
     "a command line that cannot be used (an unknown option, a value out of range, a --dos-dir "
     "that is not a folder, a file that cannot be written), or an output file whose write "
     "failed during the run; headless, also a script line that cannot be read, a file it names "
     "that cannot be written, or a line after the program's end; a recording that cannot be "
     "played (cut short, edited badly, from a newer version), in every front end"},
    {"128+N", "ended by signal N: 129 SIGHUP, 130 SIGINT, 143 SIGTERM"},
};

// Continues a sentence in --help and follows the name in the manual, hence the small first letter
// and no full stop.
constexpr char kSummary[] =
    "the preview of a paint program for small bitmapped animations, as it ran under MS-DOS";

struct Group {
    FrontEnd front;
    const char* title;
};
// The order here is the order of the sections in both --help and the manual. A row is listed only
// under the group whose front end equals its own, so one marked `both` isn't repeated under the
// window or the headless harness, and a value without a group here would be listed nowhere.
const Group kGroups[] = {
    {FrontEnd::window, "Options of the window"},
    {FrontEnd::headless, "Options of the headless harness"},
    {FrontEnd::both, "Options of both"},
    {FrontEnd::none, "Other options"},
};

constexpr int kWidth = 79;  // of a --help line
// Leaves 79 - 26 = 53 columns for a description.
constexpr int kIndent = 26; // where the descriptions start

// `text` wrapped into lines of at most kWidth, each but the first indented
// by `indent`; the first starts at column `column`.
void write_wrapped(std::FILE* out, const std::string& text, int column, int indent) {
    size_t at = 0;
    bool first_word = true;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // Counts the space before the word too. At column 70 a word of 8 letters needs 9 and just
        // fits in 79; one of 9 letters goes to the next line.
        const int needed = static_cast<int>(word.size()) + (first_word ? 0 : 1);
        // The first word never causes a break, so text that opens with a very long word doesn't
        // leave an empty line. A word wider than the line is never split: it runs past the edge.
        if (!first_word && column + needed > kWidth) {
            // An empty string padded to `indent` gives the spaces; an indent of 0 gives none.
            std::fprintf(out, "\n%*s", indent, "");
            column = indent;
            first_word = true;
        }
        std::fprintf(out, "%s%s", first_word ? "" : " ", word.c_str());
        column += static_cast<int>(word.size()) + (first_word ? 0 : 1);
        first_word = false;
        // Steps over the space. After the last word this is one past the size, which ends the
        // loop.
        at = end + 1;
    }
    std::fputc('\n', out);
}

// Writes `tag` and then `text` in the description column (on a line of its
// own when the tag reaches it).
void write_item(std::FILE* out, const std::string& tag, const std::string& text) {
    std::fprintf(out, "  %s", tag.c_str());
    int column = 2 + static_cast<int>(tag.size());
    // Keeps at least two blanks between tag and description: a tag of 22 characters ends at column
    // 24 and stays on the line, one of 23 sends the description to the next.
    if (column + 2 > kIndent) {
        std::fputc('\n', out);
        column = 0;
    }
    // The test above keeps this width at 2 or more. A negative width would still pad, by its
    // absolute value.
    std::fprintf(out, "%*s", kIndent - column, "");
    write_wrapped(out, text, kIndent, kIndent);
}

std::string option_tag(const OptionRow& row) {
    std::string tag = row.name;
    if (row.value) tag += std::string(" ") + row.value;
    // -h has no row of its own; it is added here for --help and separately in write_manual, so a
    // change to it belongs in both places.
    if (tag == "--help") tag += ", -h";
    return tag;
}

std::string option_text(const OptionRow& row) {
    std::string text = row.help;
    // Only rows with `take` set get the sentence about the default, so default_text matters for
    // those alone. The help text needs its own full stop, since this sentence is simply appended.
    if (row.take) text += std::string(" Default: ") + row.default_text + ".";
    return text;
}

// A line of the window's keys in --help and the manual page.
struct KeyItem {
    // A string of its own, because labels of later keys may be appended to it; `meaning` only
    // points at the table's text, which must outlive the list.
    std::string what;
    const char* meaning;
};

// The window's keys as --help lists them: the rows about the mouse, each
// key of the table with those listed with it, then the rows about the end.
std::vector<KeyItem> window_key_items() {
    std::vector<KeyItem> items;
    for (const HelpRow& row : kBeforeWindowKeys) items.push_back({row.what, row.meaning});
    // A key with help starts an item, and a key with just a label joins the item before it: "A"
    // with help followed by "B" without gives "A, B". A key with neither is left out. The order of
    // the table therefore decides which keys are listed together.
    for (const WindowKey& key : window_key_rows()) {
        if (key.help)
            items.push_back({key.label, key.help});
        else if (key.label)
            items.back().what += std::string(", ") + key.label;
    }
    for (const HelpRow& row : kAfterWindowKeys) items.push_back({row.what, row.meaning});
    return items;
}

// ---- roff ---------------------------------------------------------------

// `text` for roff: backslashes and minus signs escaped, a dot or quote at
// a line's start kept from being read as a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each character is handled once, so the backslashes put in here aren't escaped again:
        // "--dos-dir" becomes "\-\-dos\-dir".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // \& prints nothing but takes the first place on the line. Only the start of the text is
    // checked, so a text with a line break inside could still begin a request on its second line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

} // namespace

// The span points at a static table, so it stays valid for the whole run.
std::span<const HelpRow> exit_statuses() {
    return kExitStatuses;
}

// Plain text without a final full stop: both --help and the manual put it inside a sentence, and
// the manual escapes it.
const char kScriptWordsAt[] =
    "README.md, section \"The headless harness\" (in the source tree; installed as "
    "share/doc/vellumark/README.md under the prefix, /usr for the Debian package)";

// write_help has its own copy of the two usage lines, so a change to the syntax has to be made in
// both, and in the manual's synopsis.
void write_usage(std::FILE* out) {
    std::fputs("usage: vellumark [OPTION...]\n"
               "       vellumark --headless --script FILE|- [OPTION...]\n"
               "vellumark --help lists the options.\n",
               out);
}

void write_help(std::FILE* out) {
    std::fputs("usage: vellumark [OPTION...]\n"
               "       vellumark --headless --script FILE|- [OPTION...]\n\n",
               out);
    write_wrapped(out,
                  std::string("Vellumark, ") + kSummary +
                      ": in a window, or headless, without a display, as a script says.",
                  0, 0);
    // Goes through all the rows once per group, so within a group they keep the order of
    // option_rows(). The heading is printed even when no row matches.
    for (const Group& group : kGroups) {
        std::fprintf(out, "\n%s:\n", group.title);
        for (const OptionRow& row : option_rows())
            if (row.front == group.front) write_item(out, option_tag(row), option_text(row));
    }
    std::fputs("\nKeys in the window:\n", out);
    for (const KeyItem& key : window_key_items()) write_item(out, key.what, key.meaning);
    std::fputs("\nExit statuses:\n", out);
    for (const HelpRow& status : kExitStatuses) write_item(out, status.what, status.meaning);
    std::fputc('\n', out);
    write_wrapped(out, std::string("The script commands of --headless: ") + kScriptWordsAt + ".", 0,
                  0);
    write_wrapped(out, "The manual page: man vellumark.", 0, 0);
}

void write_version(std::FILE* out) {
    // Tests the first character: an empty commit string leaves out the brackets.
    if (*kCommit)
        std::fprintf(out, "vellumark %s (commit %s)\n", kVersion, kCommit);
    else
        std::fprintf(out, "vellumark %s\n", kVersion);
}

// `date` goes into the .TH line without quotes or escaping, so it must be one word; a space would
// shift the arguments after it.
void write_manual(std::FILE* out, const char* date) {
    std::fprintf(out, ".TH VELLUMARK 1 %s \"vellumark %s\" \"User Commands\"\n", date, kVersion);
    std::fputs(".nh\n", out); // no hyphenation: option names and paths stay whole
    std::fprintf(out, ".SH NAME\nvellumark \\- %s\n", roff(kSummary).c_str());
    // Fixed text like this bypasses roff(), so its minus signs are escaped by hand.
    std::fputs(".SH SYNOPSIS\n"
               ".B vellumark\n[\\fIOPTION\\fR...]\n.br\n"
               ".B vellumark \\-\\-headless \\-\\-script\n\\fIFILE\\fR|\\- [\\fIOPTION\\fR...]\n",
               out);
    std::fputs(".SH DESCRIPTION\n"
               "Vellumark starts with a text\\-mode menu that asks for the video card, then "
               "shows the editor on a 640x400 screen with 256 colours; ESC leaves it.\n"
               "It runs on a model of the PC, in a window or, with \\fB\\-\\-headless\\fR, "
               "without a display as a script says.\n",
               out);
    std::fputs(".SH OPTIONS\n", out);
    for (const Group& group : kGroups) {
        std::fprintf(out, ".SS %s\n", roff(group.title).c_str());
        for (const OptionRow& row : option_rows()) {
            if (row.front != group.front) continue;
            // .TP takes the next line as the tag and what follows as the indented body, so name,
            // value and -h must stay on one output line.
            std::fprintf(out, ".TP\n\\fB%s\\fR", roff(row.name).c_str());
            if (row.value) std::fprintf(out, " \\fI%s\\fR", roff(row.value).c_str());
            if (std::string(row.name) == "--help") std::fputs(", \\fB\\-h\\fR", out);
            // The description starts a line of its own, where roff()'s guard against a leading dot
            // or quote counts.
            std::fprintf(out, "\n%s\n", roff(option_text(row)).c_str());
        }
    }
    std::fputs(".SH WINDOW KEYS\n", out);
    for (const KeyItem& key : window_key_items())
        std::fprintf(out, ".TP\n\\fB%s\\fR\n%s\n", roff(key.what).c_str(),
                     roff(key.meaning).c_str());
    std::fputs(".SH EXIT STATUS\n", out);
    for (const HelpRow& status : kExitStatuses)
        std::fprintf(out, ".TP\n\\fB%s\\fR\n%s\n", status.what, roff(status.meaning).c_str());
    std::fprintf(
        out, ".SH SCRIPTS\nThe script commands of \\fB\\-\\-headless\\fR are described in %s.\n",
        roff(kScriptWordsAt).c_str());
    // This text is itself the format string, so a percent sign added to it would have to be
    // doubled.
    std::fprintf(out,
                 ".SH LICENCE\nMIT, copyright the Vellumark developers; the glyphs of the text "
                 "screen come from GNU Unifont (GPL\\-2+): see LICENSE and NOTICES in "
                 "share/doc/vellumark/.\n");
}

} // namespace host
