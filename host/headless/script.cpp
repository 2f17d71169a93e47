// Script reading: lines from a descriptor or a text, and the table of the
// script's words, which parses each line.
#include "host/headless/script.h"

#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "host/shared/keys.h"
#include "host/shared/recording.h"
#include "host/shared/signals.h"

namespace host {

namespace {

// Ctrl+Break: the BIOS empties its key buffer and stores a key word of 0
// (the buffer is empty already: each key is read before the next command).
constexpr const char* kCtrlBreak = "ctrl+break";
// Bounds what a reader on a descriptor holds: before each read, read_line keeps only an unfinished
// line of at most kMaxScriptLine bytes, so buffer_ grows to at most 4096 + 65536 = 69632 bytes.
constexpr size_t kReadSize = 65536;

// A line split for its word: the text after the word (the rest of the
// line, for `type`) and the blank-separated words there.
struct Args {
    std::string rest;
    std::vector<std::string> words;
};

// The whole text must be a decimal number: "12x" leaves `end` at the x and fails. *value is
// written even when the result is false, so callers use it only after true.
bool parse_int(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    *value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// Whether the mouse driver's 16-bit motion counters hold `v`.
bool motion_count(long v) {
    return v >= -32768 && v <= 32767;
}

// Gives 0 for a name it does not know, which parse_button reads as an error. Names are matched in
// lower case only.
uint16_t mouse_button(const std::string& name) {
    if (name == "left") return 1;
    if (name == "right") return 2;
    if (name == "middle") return 4;
    return 0;
}

// '\r' counts as a blank, so a line that ended in CR LF loses its CR here; read_line has already
// taken the newline off.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool ends_with_ignoring_case(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    // Strictly longer than the suffix: "a.PNG" passes for ".png", but a bare ".png" has no name
    // before the extension and is refused.
    return s.size() > n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// ---- the words ---------------------------------------------------------------

bool parse_key(const Args& a, Command* c, std::string* why) {
    if (a.words.size() == 1) {
        const uint16_t word = named_key_word(a.words[0]);
        // A key word of 0 means "no such name", yet it is also the word Ctrl+Break stores.
        // Comparing the name tells the two apart, and the 0 is then pushed like any other key
        // word.
        if (word || strcasecmp(a.words[0].c_str(), kCtrlBreak) == 0) {
            c->keys.push_back(word);
            return true;
        }
    }
    *why = "unknown key (a printable character, or one of " + script_key_names() + ", " +
           kCtrlBreak + ")";
    return false;
}

bool parse_type(const Args& a, Command* c, std::string* why) {
    // Walks `rest` and not `words`, so blanks are typed as well: "type  a" has the rest " a" and
    // gives two key words, the space and the a.
    for (char ch : a.rest) {
        const uint16_t word = char_key_word(ch);
        if (!word) {
            *why = "a character no key types";
            return false;
        }
        c->keys.push_back(word);
    }
    // A bare `type` ends here. Blanks after it do not help, since without_comment has trimmed the
    // line's end.
    if (c->keys.empty()) *why = "nothing to type";
    return !c->keys.empty();
}

bool parse_move(const Args& a, Command* c, std::string* why) {
    long x = 0, y = 0;
    if (a.words.size() != 2 || !parse_int(a.words[0], &x) || !parse_int(a.words[1], &y)) {
        *why = "move takes two whole numbers";
        return false;
    }
    // Checked while the values are still long, so nothing is lost in the casts to int below: 32767
    // passes, 32768 is refused.
    if (!motion_count(x) || !motion_count(y)) {
        *why = "the mouse driver's counts are -32768..32767";
        return false;
    }
    c->dx = static_cast<int>(x);
    c->dy = static_cast<int>(y);
    return true;
}

bool parse_button(const Args& a, Command* c, std::string* why) {
    // A missing or extra word gives the same 0 as an unknown name, so one message serves both.
    c->button = a.words.size() == 1 ? mouse_button(a.words[0]) : 0;
    if (!c->button) *why = "the button is left, right or middle";
    return c->button != 0;
}

// A count of passes or input calls.
bool parse_count(const Args& a, Command* c, std::string* why, const char* word) {
    long n = 0;
    // Zero is a valid count; only negative ones are refused. `word` serves the message alone.
    if (a.words.size() != 1 || !parse_int(a.words[0], &n) || n < 0) {
        *why = std::string(word) + " takes a count";
        return false;
    }
    c->count = n;
    return true;
}
bool parse_passes(const Args& a, Command* c, std::string* why) {
    return parse_count(a, c, why, "passes");
}
bool parse_calls(const Args& a, Command* c, std::string* why) {
    return parse_count(a, c, why, "calls");
}

// A key word in hexadecimal, 0x0000..0xFFFF.
bool parse_key_word(const std::string& text, uint16_t* word) {
    // "0x" and one to four characters after it, so the value fits 16 bits and the cast below drops
    // nothing: 0x1C0D is six characters long, the most allowed.
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str() + 2, &end, 16);
    // strtoul itself takes a leading sign, so without the look at text[2] "0x-1" would pass as a
    // number.
    if (*end != '\0' || text[2] == '-' || text[2] == '+' || text[2] == ' ') return false;
    *word = static_cast<uint16_t>(v);
    return true;
}

bool parse_stroke(const Args& a, Command* c, std::string* why) {
    if (a.words.size() != 1) {
        *why = "one key expected";
        return false;
    }
    uint16_t word = named_key_word(a.words[0]);
    // Tried in order: a key's name, then Ctrl+Break, for which `word` stays 0 and is pushed as it
    // is, then the hexadecimal form. Unlike `key`, this also lets 0x0000 through as a key word of
    // 0.
    if (!word && strcasecmp(a.words[0].c_str(), kCtrlBreak) != 0 &&
        !parse_key_word(a.words[0], &word)) {
        *why = "stroke takes a key's name or its key word (0x1C0D)";
        return false;
    }
    c->keys.push_back(word);
    return true;
}

// The milliseconds since the run started (that they never go back is the
// reader's rule).
bool parse_at(const Args& a, Command* c, std::string* why) {
    long ms = 0;
    // parse_int accepts a sign, so "+5" and "-0" have to be caught by their first character.
    if (a.words.size() != 1 || !parse_int(a.words[0], &ms) || a.words[0][0] == '-' ||
        a.words[0][0] == '+') {
        *why = "at takes the milliseconds since the run started";
        return false;
    }
    // Shares `count` with `passes` and `calls`; read_command compares it with the last `at`.
    c->count = ms;
    return true;
}

// One file name with the extension of what the word writes.
bool parse_file(const Args& a, Command* c, std::string* why, const char* extension) {
    // Words are split at blanks, so a file name with a blank in it arrives as two words and is
    // refused here.
    if (a.words.size() != 1) {
        *why = "one file name expected";
        return false;
    }
    if (!ends_with_ignoring_case(a.words[0], extension)) {
        *why = std::string("the file's name must end in ") + extension;
        return false;
    }
    c->path = a.words[0];
    return true;
}

bool parse_capture(const Args& a, Command* c, std::string* why) {
    return parse_file(a, c, why, ".png");
}
bool parse_dump_vram(const Args& a, Command* c, std::string* why) {
    return parse_file(a, c, why, ".vram");
}
bool parse_dump_dac(const Args& a, Command* c, std::string* why) {
    return parse_file(a, c, why, ".dac");
}
bool parse_dump_text(const Args& a, Command* c, std::string* why) {
    return parse_file(a, c, why, ".text");
}

bool parse_gif(const Args& a, Command* c, std::string* why) {
    return parse_file(a, c, why, ".gif");
}

// For words that stand alone. The command needs no more than the op and line that read_command has
// set, so it is left as it is.
bool parse_nothing(const Args& a, Command*, std::string* why) {
    if (!a.words.empty()) *why = "nothing may follow the word";
    return a.words.empty();
}

// The script's words: what each takes is its parser's, and whether it may
// stand after `ended`, where the program has ended and only what writes
// files has something to act on. A word is added here alone (and in the
// README's table).
struct Word {
    const char* name;
    Op op;
    bool after_end;
    // Called with a fresh Command whose op and line are set. On false it gives only the reason in
    // *why; read_command adds the line number and the quoted line.
    bool (*parse)(const Args& args, Command* command, std::string* why);
};

// `press` and `release` share a parser and differ only in their op. `at` writes no file but may
// still follow `ended`, so the dumps there can be paced. The error messages list the words in this
// order.
constexpr Word kWords[] = {
    {"key", Op::key, false, parse_key},
    {"type", Op::type, false, parse_type},
    {"move", Op::move, false, parse_move},
    {"press", Op::press, false, parse_button},
    {"release", Op::release, false, parse_button},
    {"passes", Op::passes, false, parse_passes},
    {"capture", Op::capture, true, parse_capture},
    {"dump-vram", Op::dump_vram, true, parse_dump_vram},
    {"dump-dac", Op::dump_dac, true, parse_dump_dac},
    {"dump-text", Op::dump_text, true, parse_dump_text},
    {"ended", Op::ended, false, parse_nothing},
    {"may-end", Op::may_end, false, parse_nothing},
    {"gif-start", Op::gif_start, false, parse_gif},
    {"gif-stop", Op::gif_stop, false, parse_nothing},
    {"calls", Op::calls, false, parse_calls},
    {"stroke", Op::stroke, false, parse_stroke},
    {"at", Op::at, true, parse_at},
};

// Exact match, case included: "Key" is unknown. The pointer is into the constant table, so it
// stays valid and nobody frees it.
const Word* find_word(const std::string& name) {
    for (const Word& w : kWords)
        if (name == w.name) return &w;
    return nullptr;
}

// With `after_end` true, only the words allowed after `ended`; with false, all of them. Built from
// the table, so a word added there shows up in the messages too.
std::string word_names(bool after_end) {
    std::string names;
    for (const Word& w : kWords) {
        if (after_end && !w.after_end) continue;
        if (!names.empty()) names += ", ";
        names += w.name;
    }
    return names;
}

// The line without its comment, trimmed: TEXT of `type` keeps its spaces
// and '#', and `key #` types the character (a comment may follow after a
// blank).
std::string without_comment(const std::string& raw) {
    const std::string line = trim(raw);
    // Returned before any search for '#', so "type a#b" types three characters.
    if (line.rfind("type ", 0) == 0 || line == "type") return line;
    // Only a '#' that stands alone after "key " is the key. In "key #x" it starts a comment, which
    // leaves a bare `key` for parse_key to refuse.
    const bool key_hash =
        line.rfind("key #", 0) == 0 && (line.size() == 5 || line[5] == ' ' || line[5] == '\t');
    // For `key #` the search starts behind the key: in "key # # note" it finds the '#' at 6 and
    // leaves "key #". With no '#' found, substr takes the whole line.
    return trim(line.substr(0, line.find('#', key_hash ? 5 : 0)));
}

} // namespace

void split_words(const std::string& line, std::string* const* words, int count) {
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        // `at` does not move here, so once the line has run out every later word is cleared too,
        // and no caller sees an old value.
        if (start == std::string::npos) {
            words[i]->clear();
            continue;
        }
        // Becomes npos when the word reaches the line's end, and the next search from npos finds
        // nothing: "a b" with a count of 3 gives "a", "b" and an empty word.
        at = line.find_first_of(" \t\r", start);
        *words[i] = line.substr(start, at == std::string::npos ? std::string::npos : at - start);
    }
}

std::string quoted_line(const std::string& line) {
    std::string out;
    const size_t shown = std::min(line.size(), kQuotedLine);
    for (size_t i = 0; i < shown; ++i) {
        // Through unsigned char, because a plain char may be signed: byte 0x80 would then reach
        // %02X as a negative int and print as FFFFFF80.
        const auto ch = static_cast<unsigned char>(line[i]);
        if (ch >= 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
        } else {
            // Backslash, x, two digits and the closing NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", ch);
            out += escaped;
        }
    }
    if (line.size() > shown) out += "...";
    return out;
}

// Takes the next line out of buffer_, reading more only when no whole line is there. A reader of a
// text has eof_ set from the start, so it never gets as far as poll or read and its fd_ of -1 is
// not used.
ScriptReader::Line ScriptReader::read_line(std::string* line, std::string* error) {
    for (;;) {
        const size_t newline = buffer_.find('\n', at_);
        const size_t length = (newline == std::string::npos ? buffer_.size() : newline) - at_;
        // Also tested on a line whose newline has not come yet, so input without newlines is
        // refused once it passes the limit instead of filling memory. The line is not counted yet,
        // hence number_ + 1, and one byte more than kQuotedLine is passed so that quoted_line adds
        // its "...".
        if (length > kMaxScriptLine) {
            *error = "script line " + std::to_string(number_ + 1) + ": longer than the " +
                     std::to_string(kMaxScriptLine) +
                     " bytes a line may have: " + quoted_line(buffer_.substr(at_, kQuotedLine + 1));
            return Line::error;
        }
        // At the end of input, a last line without a newline still counts. After "a\n" at_ equals
        // the buffer's size, so no empty line follows.
        if (newline != std::string::npos || (eof_ && at_ < buffer_.size())) {
            *line = buffer_.substr(at_, length);
            at_ = newline == std::string::npos ? buffer_.size() : newline + 1;
            ++number_;
            return Line::text;
        }
        if (eof_) return Line::end;
        // Drops the lines already given; what stays is the start of an unfinished line, which the
        // next chunk is appended to.
        buffer_.erase(0, at_);
        at_ = 0;
        // A signal that ends the run wakes the wait for more of the script.
        pollfd waits[2] = {{fd_, POLLIN, 0}, {end_signal_fd(), POLLIN, 0}};
        // An interrupted poll is no error in itself: end_signal() below decides whether the signal
        // ends the run.
        if (poll(waits, waits[1].fd < 0 ? 1 : 2, -1) < 0 && errno != EINTR) {
            *error = std::string("cannot read the script: ") + std::strerror(errno);
            return Line::error;
        }
        if (end_signal()) return Line::interrupted;
        char chunk[kReadSize];
        const ssize_t got = read(fd_, chunk, sizeof chunk);
        if (got > 0) {
            buffer_.append(chunk, static_cast<size_t>(got));
        } else if (got == 0) {
            // Goes round once more rather than returning, so that an unfinished last line is given
            // before Line::end.
            eof_ = true;
        } else if (errno == EINTR) {
            if (end_signal()) return Line::interrupted;
        } else {
            *error = std::string("cannot read the script: ") + std::strerror(errno);
            return Line::error;
        }
    }
}

ScriptReader::Result ScriptReader::start(std::string* error) {
    // Whatever comes of the first read is held, an error or the end as well as a command, so
    // next() reports the same thing. *error gets a copy because next() moves the held text away.
    held_result_ = read_command(&held_command_, &held_error_);
    held_ = true;
    *error = held_error_;
    return held_result_;
}

ScriptReader::Result ScriptReader::next(Command* command, std::string* error) {
    if (!held_) return read_command(command, error);
    // The held result is given once; after that each call reads on from the line where start()
    // stopped.
    held_ = false;
    *command = std::move(held_command_);
    *error = std::move(held_error_);
    return held_result_;
}

// Works on the raw line, before its comment is cut, since the header is made of comments. It
// passes anything that is not its concern.
bool ScriptReader::recording_line(const std::string& raw, std::string* error) {
    const std::string line = trim(raw);
    auto fail = [&](const std::string& why) {
        *error = "script line " + std::to_string(number_) + ": " + why + ": " + quoted_line(line);
        return false;
    };
    // Blank lines may follow the end line, but comments may not. end_line_ is set only in a
    // recording, so ordinary scripts never fail here.
    if (end_line_ > 0 && !line.empty()) return fail("a line after the end of the recording");
    if (leading_ && line.rfind('#', 0) == 0) {
        std::string why;
        if (!read_header_line(line, number_, &header_, &why)) return fail(why);
    }
    return true;
}

// Skips blank and comment lines until one holds a command, then checks it in turn: known word,
// allowed at this place, its own parser, and the rules that span lines. The members that carry
// those rules from line to line (after_end_, may_end_, last_at_, leading_) change as lines are
// accepted, so lines must be read in order and once each.
ScriptReader::Result ScriptReader::read_command(Command* command, std::string* error) {
    std::string raw;
    for (;;) {
        switch (read_line(&raw, error)) {
        case Line::end:
            // A recording that stops before its end line was cut short.
            if (header_.recording && end_line_ == 0) {
                *error = "script line " + std::to_string(number_) +
                         ": the recording is cut short here, before its end line (" +
                         kRecordingLastLine + ")";
                return Result::error;
            }
            return Result::end;
        case Line::error:
            return Result::error;
        case Line::interrupted:
            return Result::interrupted;
        case Line::text:
            break;
        }
        // Must come before recording_line, which refuses any nonblank line once end_line_ is set.
        // A second end line fails the end_line_ == 0 test and is refused there.
        if (header_.recording && end_line_ == 0 && trim(raw) == kRecordingLastLine) {
            end_line_ = number_;
            continue;
        }
        if (!recording_line(raw, error)) return Result::error;
        const std::string line = without_comment(raw);
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) {
            *error = "script line " + std::to_string(number_) + ": " + why + ": " +
                     quoted_line(trim(raw));
            return Result::error;
        };
        // Only the one blank after the word is dropped; further ones stay in `rest` for `type`.
        const size_t blank = line.find_first_of(" \t");
        const std::string name = line.substr(0, blank);
        Args args;
        args.rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        for (size_t at = 0;;) {
            const size_t start = args.rest.find_first_not_of(" \t\r", at);
            if (start == std::string::npos) break;
            at = args.rest.find_first_of(" \t\r", start);
            args.words.push_back(
                args.rest.substr(start, at == std::string::npos ? at : at - start));
            if (at == std::string::npos) break;
        }
        const Word* word = find_word(name);
        if (!word) return fail("unknown command (the commands are " + word_names(false) + ")");
        // Catches a second `ended` too, since the table does not allow that word after itself.
        if (after_end_ && !word->after_end)
            return fail("after `ended` only " + word_names(true) + " may follow");
        if (word->op == Op::may_end && may_end_) return fail("`may-end` stands once");
        *command = Command{};
        command->op = word->op;
        command->line = number_;
        std::string why;
        // The key parsers append to `keys`, so they depend on *command having been reset above;
        // otherwise a caller that reuses its Command would get the last line's keys again.
        if (!word->parse(args, command, &why)) return fail(why);
        // Equal times are fine: after `at 500`, another `at 500` passes and `at 400` fails.
        // last_at_ starts at 0, so the first `at` may be 0.
        if (word->op == Op::at && command->count < last_at_) return fail("at goes back in time");
        if (word->op == Op::at) last_at_ = command->count;
        // leading_ is still true only at the first command, the last point where the version can
        // have come. An empty version means no such line, as read_header_line refuses one without
        // a value.
        if (leading_ && header_.recording && header_.version.empty())
            return fail("a recording without its version line before it");
        // From here on, comments are plain comments, even ones that look like header lines.
        leading_ = false;
        if (word->op == Op::ended) after_end_ = true;
        if (word->op == Op::may_end) may_end_ = true;
        return Result::command;
    }
}

namespace {

// On false, *commands keeps the commands read before the bad line.
bool read_all(ScriptReader* reader, std::vector<Command>* commands, std::string* error,
              ScriptHeader* header) {
    for (;;) {
        Command command;
        const ScriptReader::Result r = reader->next(&command, error);
        // Copied after every call, before the result is looked at, so the caller has what was read
        // of the header even when the script fails.
        if (header) *header = reader->header();
        switch (r) {
        case ScriptReader::Result::command:
            commands->push_back(std::move(command));
            break;
        case ScriptReader::Result::end:
            return true;
        case ScriptReader::Result::error:
        // Both callers read from a text, which never waits, so only the error case arises from
        // them.
        case ScriptReader::Result::interrupted:
            return false;
        }
    }
}

} // namespace

bool parse_script(std::istream& in, std::vector<Command>* commands, std::string* error,
                  ScriptHeader* header) {
    // Drains the stream into memory first, so nothing is parsed until the input has ended.
    ScriptReader reader(std::string(std::istreambuf_iterator<char>(in), {}));
    return read_all(&reader, commands, error, header);
}

bool parse_script_text(const std::string& text, std::vector<Command>* commands, std::string* error,
                       ScriptHeader* header) {
    ScriptReader reader(text);
    return read_all(&reader, commands, error, header);
}

} // namespace host
