// Script parsing.
#include "host/headless/script.h"

#include <cstdlib>
#include <istream>

#include "host/shared/keys.h"
#include "host/shared/recording.h"

namespace host {

namespace {

// Ctrl+Break: the BIOS empties its key buffer and stores a key word of 0
// (the buffer is empty already: each key is read before the next command).
constexpr const char* kCtrlBreak = "ctrl+break";

bool parse_int(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

// Whether the mouse driver's 16-bit motion counters hold `v`.
bool motion_count(long v) {
    return v >= -32768 && v <= 32767;
}

uint16_t mouse_button(const std::string& name) {
    if (name == "left") return 1;
    if (name == "right") return 2;
    if (name == "middle") return 4;
    return 0;
}

// A key word in hexadecimal, 0x0000..0xFFFF.
bool parse_key_word(const std::string& text, uint16_t* word) {
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str() + 2, &end, 16);
    if (*end != '\0' || text[2] == '-' || text[2] == '+' || text[2] == ' ') return false;
    *word = static_cast<uint16_t>(v);
    return true;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

} // namespace

void split_words(const std::string& line, std::string* const* words, int count) {
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string::npos) {
            words[i]->clear();
            continue;
        }
        at = line.find_first_of(" \t\r", start);
        *words[i] = line.substr(start, at == std::string::npos ? std::string::npos : at - start);
    }
}

namespace {

// The script's lines one by one from `next_line`, which gives false after
// the last.
template <typename NextLine>
bool parse_lines(NextLine next_line, std::vector<Command>* commands, std::string* error,
                 ScriptHeader* header) {
    std::string raw;
    ScriptHeader own_header;
    if (!header) header = &own_header;
    bool leading = true; // no command yet: the comments may be a recording's header
    long last_at = 0;
    int number = 1;
    int end_line = 0; // a recording's end line
    for (; next_line(&raw); ++number) {
        if (header->recording && trim(raw) == kRecordingLastLine) {
            end_line = number;
            continue;
        }
        if (end_line > 0 && !trim(raw).empty()) {
            *error = "script line " + std::to_string(number) +
                     ": a line after the end of the recording: " + trim(raw);
            return false;
        }
        if (leading && trim(raw).rfind('#', 0) == 0) {
            std::string why;
            if (!read_header_line(trim(raw), number, header, &why)) {
                *error = "script line " + std::to_string(number) + ": " + why + ": " + trim(raw);
                return false;
            }
        }
        // TEXT of `type` keeps its spaces and '#'; elsewhere '#' starts a comment.
        std::string line = trim(raw);
        const bool is_type = line.rfind("type ", 0) == 0 || line == "type";
        // `key #` types the character; a comment may follow after a blank.
        const bool is_key_hash =
            line.rfind("key #", 0) == 0 && (line.size() == 5 || line[5] == ' ' || line[5] == '\t');
        if (!is_type) line = trim(line.substr(0, line.find('#', is_key_hash ? 5 : 0)));
        if (line.empty()) continue;
        std::string verb, a, b, extra;
        std::string* const words[] = {&verb, &a, &b, &extra};
        split_words(line, words, 4);
        Command cmd{};
        cmd.line = number;
        auto fail = [&](const std::string& why) {
            *error = "script line " + std::to_string(number) + ": " + why + ": " + trim(raw);
            return false;
        };
        long x = 0, y = 0;
        if (verb == "key") {
            const uint16_t word = named_key_word(a);
            if ((!word && a != kCtrlBreak) || !b.empty()) return fail("unknown key");
            cmd.op = Op::key;
            cmd.keys.push_back(word);
        } else if (verb == "type") {
            cmd.op = Op::type;
            const std::string text = line.size() > 5 ? line.substr(5) : "";
            for (char c : text) {
                const uint16_t word = char_key_word(c);
                if (!word) return fail("a character no key types");
                cmd.keys.push_back(word);
            }
            if (cmd.keys.empty()) return fail("nothing to type");
        } else if (verb == "move") {
            if (!parse_int(a, &x) || !parse_int(b, &y) || !extra.empty())
                return fail("move takes two whole numbers");
            if (!motion_count(x) || !motion_count(y))
                return fail("the mouse driver's counts are -32768..32767");
            cmd.op = Op::move;
            cmd.dx = static_cast<int>(x);
            cmd.dy = static_cast<int>(y);
        } else if (verb == "press" || verb == "release") {
            cmd.op = verb == "press" ? Op::press : Op::release;
            cmd.button = mouse_button(a);
            if (!cmd.button || !b.empty()) return fail("the button is left, right or middle");
        } else if (verb == "passes" || verb == "calls") {
            if (!parse_int(a, &x) || x < 0 || !b.empty()) return fail(verb + " takes a count");
            cmd.op = verb == "passes" ? Op::passes : Op::calls;
            cmd.count = x;
        } else if (verb == "stroke") {
            uint16_t word = named_key_word(a);
            if (!word && a != kCtrlBreak && !parse_key_word(a, &word))
                return fail("stroke takes a key's name or its key word (0x1C0D)");
            if (!b.empty()) return fail("one key expected");
            cmd.op = Op::stroke;
            cmd.keys.push_back(word);
        } else if (verb == "at") {
            if (!parse_int(a, &x) || a[0] == '-' || a[0] == '+' || !b.empty())
                return fail("at takes the milliseconds since the run started");
            if (x < last_at) return fail("at goes back in time");
            cmd.op = Op::at;
            cmd.count = last_at = x;
        } else if (verb == "capture" || verb == "dump-vram" || verb == "dump-dac" ||
                   verb == "dump-text") {
            if (a.empty() || !b.empty()) return fail("one file name expected");
            cmd.op = verb == "capture"     ? Op::capture
                     : verb == "dump-vram" ? Op::dump_vram
                     : verb == "dump-dac"  ? Op::dump_dac
                                           : Op::dump_text;
            cmd.path = a;
        } else {
            return fail("unknown command");
        }
        if (leading && header->recording && header->version.empty())
            return fail("a recording without its version line before it");
        leading = false;
        commands->push_back(cmd);
    }
    // A recording that stops before its end line was cut short.
    if (header->recording && end_line == 0) {
        *error = "script line " + std::to_string(number - 1) +
                 ": the recording is cut short here, before its end line (" + kRecordingLastLine +
                 ")";
        return false;
    }
    return true;
}

} // namespace

bool parse_script(std::istream& in, std::vector<Command>* commands, std::string* error,
                  ScriptHeader* header) {
    auto next_line = [&in](std::string* raw) { return static_cast<bool>(std::getline(in, *raw)); };
    return parse_lines(next_line, commands, error, header);
}

bool parse_script_text(const std::string& text, std::vector<Command>* commands, std::string* error,
                       ScriptHeader* header) {
    size_t at = 0;
    auto next_line = [&](std::string* raw) {
        if (at >= text.size()) return false;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        *raw = text.substr(at, end - at);
        at = end + 1;
        return true;
    };
    return parse_lines(next_line, commands, error, header);
}

} // namespace host
