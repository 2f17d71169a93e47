// The harness's script: every command form, comments and blank lines, and
// errors that name their line.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/script.h"
#include "host/shared/keys.h"

namespace {

using host::Command;
using host::Op;

// Parses a script held in a string and passes no header. The tests that need the recording header
// call host::parse_script themselves with a fourth argument.
bool parse(const std::string& text, std::vector<Command>* commands, std::string* error) {
    std::istringstream in(text);
    return host::parse_script(in, commands, error);
}

// One line of script and the command expected from it. The fields a command doesn't use are given
// as zero or empty and are compared too, so each row also checks that the parser leaves them
// alone.
struct FormCase {
    const char* line;
    Op op;
    // Scan code in the high byte, character in the low byte: enter is 0x1C0D, scan code 0x1C with
    // carriage return 0x0D. Keys without a character, such as up (0x4800), have a zero low byte.
    // `type` gives one word for each character.
    std::vector<uint16_t> keys;
    // Signed 16-bit distances: the rows below take both ends of the range, and ErrorsNameTheLine
    // has 32768 and -32769 refused.
    int dx, dy;
    // A button mask, not an index: left is 1, right 2, middle 4.
    uint16_t button;
    // The number after `passes`, `calls` or `at`.
    long count;
    const char* path;
};

// Words are matched with some care for case: `key ESC` gives the same key as `key esc`, and
// extensions such as .GIF and .DAC are taken in capitals, with the path kept as written. Command
// words themselves must be in small letters, as the refused `KEY enter` further down shows.
TEST(ScriptParse, EveryCommandForm) {
    const FormCase cases[] = {
        {"key enter", Op::key, {0x1C0D}, 0, 0, 0, 0, ""},
        {"key esc", Op::key, {0x011B}, 0, 0, 0, 0, ""},
        {"key up", Op::key, {0x4800}, 0, 0, 0, 0, ""},
        {"key pgdn", Op::key, {0x5100}, 0, 0, 0, 0, ""},
        {"key f10", Op::key, {0x4400}, 0, 0, 0, 0, ""},
        {"key a", Op::key, {0x1E61}, 0, 0, 0, 0, ""},
        {"key 5", Op::key, {0x0635}, 0, 0, 0, 0, ""},
        // Shifted characters keep the key's scan code; spaces and '#' are text.
        {"type Hi #1", Op::type, {0x2348, 0x1769, 0x3920, 0x0423, 0x0231}, 0, 0, 0, 0, ""},
        {"move -5 12", Op::move, {}, -5, 12, 0, 0, ""},
        {"move 0 -400", Op::move, {}, 0, -400, 0, 0, ""},
        {"move 32767 -32768", Op::move, {}, 32767, -32768, 0, 0, ""},
        {"press left", Op::press, {}, 0, 0, 1, 0, ""},
        {"release right", Op::release, {}, 0, 0, 2, 0, ""},
        {"press middle", Op::press, {}, 0, 0, 4, 0, ""},
        {"passes 0", Op::passes, {}, 0, 0, 0, 0, ""},
        {"passes 250", Op::passes, {}, 0, 0, 0, 250, ""},
        {"capture shot.png", Op::capture, {}, 0, 0, 0, 0, "shot.png"},
        {"dump-vram v.vram", Op::dump_vram, {}, 0, 0, 0, 0, "v.vram"},
        {"dump-dac d.DAC", Op::dump_dac, {}, 0, 0, 0, 0, "d.DAC"},
        {"dump-text out/t.text", Op::dump_text, {}, 0, 0, 0, 0, "out/t.text"},
        {"ended", Op::ended, {}, 0, 0, 0, 0, ""},
        {"may-end", Op::may_end, {}, 0, 0, 0, 0, ""},
        {"key ESC", Op::key, {0x011B}, 0, 0, 0, 0, ""},
        {"gif-start run.GIF", Op::gif_start, {}, 0, 0, 0, 0, "run.GIF"},
        {"gif-stop", Op::gif_stop, {}, 0, 0, 0, 0, ""},
        {"calls 0", Op::calls, {}, 0, 0, 0, 0, ""},
        {"calls 12345", Op::calls, {}, 0, 0, 0, 12345, ""},
        {"stroke enter", Op::stroke, {0x1C0D}, 0, 0, 0, 0, ""},
        {"stroke ctrl+break", Op::stroke, {0x0000}, 0, 0, 0, 0, ""},
        {"stroke 0x2C1A", Op::stroke, {0x2C1A}, 0, 0, 0, 0, ""},
        {"stroke 0x0", Op::stroke, {0x0000}, 0, 0, 0, 0, ""},
        {"at 0", Op::at, {}, 0, 0, 0, 0, ""},
        {"at 86400000", Op::at, {}, 0, 0, 0, 86400000, ""},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<Command> commands;
        std::string error;
        ASSERT_TRUE(parse(c.line, &commands, &error)) << error;
        // Must stop the test when it fails, because commands[0] is read next.
        ASSERT_EQ(commands.size(), 1u);
        const Command& cmd = commands[0];
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.line, 1);
        EXPECT_EQ(cmd.keys, c.keys);
        EXPECT_EQ(cmd.dx, c.dx);
        EXPECT_EQ(cmd.dy, c.dy);
        EXPECT_EQ(cmd.button, c.button);
        EXPECT_EQ(cmd.count, c.count);
        EXPECT_EQ(cmd.path, c.path);
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedButCounted) {
    const std::string script = "# start the editor\n"
                               "\n"
                               "   key enter   \r\n"
                               "\t\n"
                               "passes 3  # let it draw\n"
                               "    # indented comment\n"
                               "type a # b\n"
                               "key esc";
    std::vector<Command> commands;
    std::string error;
    ASSERT_TRUE(parse(script, &commands, &error)) << error;
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].op, Op::key);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].count, 3);
    EXPECT_EQ(commands[1].line, 5);
    // The five characters are a, space, #, space and b. After `passes 3` the same sign starts a
    // comment, so comments can't be stripped before the command word is known.
    EXPECT_EQ(commands[2].keys.size(), 5u) << "'#' after type is text";
    EXPECT_EQ(commands[2].line, 7);
    EXPECT_EQ(commands[3].keys, std::vector<uint16_t>{0x011B});
    EXPECT_EQ(commands[3].line, 8) << "a last line without a newline";

    // Emptied so that the check for no commands sees only what the next parse gives.
    commands.clear();
    EXPECT_TRUE(parse("# nothing but comments\n\n", &commands, &error));
    EXPECT_TRUE(commands.empty());

    // `key #` is the character; a comment may follow it.
    ASSERT_TRUE(parse("key #\nkey #  # the hash key\n", &commands, &error)) << error;
    // On the second line the first # is the key and the second one starts the comment, so both
    // lines give the same word.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].keys, std::vector<uint16_t>{0x0423});
    EXPECT_EQ(commands[1].keys, std::vector<uint16_t>{0x0423});
}

TEST(ScriptParse, ErrorsNameTheLine) {
    // A case without a quote must have its bad line last and no newline after it. With a newline
    // at the end the expected quote would be empty, and an empty string is found in any message.
    struct Case {
        std::string script;
        int line;
        const char* quote = nullptr; // how the message quotes it; null: the last line as it is
    };
    // Together with "bogus " this makes a line of 106 bytes, past the 80 that a message quotes, so
    // the message has to cut it.
    const std::string long_word(100, 'x');
    // Besides wrong words and argument counts, these cover numbers just outside their range, one
    // too long even for 64 bits, and rules that span lines: `at` may not go back in time (500,
    // then 499), and `ended` and `may-end` may each appear once.
    const Case cases[] = {
        {"key nosuchkey", 1},
        {"key a b", 1},
        {"key", 1},
        {"KEY enter", 1},
        {"key enter\n\nmove 1", 3},
        {"move 1 2 3", 1},
        {"move x 2", 1},
        {"move 1.5 2", 1},
        {"move 32768 0", 1},
        {"# the counters are 16-bit\nmove 0 -32769", 2},
        {"move 99999999999999999999 0", 1},
        {"press both", 1},
        {"release", 1},
        {"press left right", 1},
        {"# fine\npasses -1", 2},
        {"passes 2.5", 1},
        {"passes", 1},
        {"passes 3 4", 1},
        {"capture", 1},
        {"dump-vram a b", 1},
        {"dump-dac", 1},
        {"dump-text", 1},
        {"type", 1},
        {"key enter\npasses 1\njump 3", 3},
        // Each file word takes the extension of what it writes.
        {"capture shot.bmp", 1},
        {"capture png", 1},
        {"dump-vram v.bin", 1},
        {"dump-dac d.vram", 1},
        {"dump-text t.png", 1},
        // `ended` stands alone, once, and after it only the file words.
        {"ended now", 1},
        {"key esc\nended\nkey enter", 3},
        {"ended\ncapture a.png\nended", 3},
        {"ended\npasses 1", 2},
        {"ended\nmay-end", 2},
        {"may-end\nkey esc\nmay-end", 3},
        {"may-end 2", 1},
        // Bytes that are not printable ASCII are quoted as \xNN; a long
        // line by its first 80 bytes.
        {"type caf\xC3\xA9", 1, "type caf\\xC3\\xA9"},
        {"type a\tb", 1, "type a\\x09b"},
        {"key \x1B[2J", 1, "key \\x1B[2J"},
        {"bogus " + long_word, 1,
         "bogus xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        {"key enter\ntype " + std::string(5000, 'a'), 2,
         "longer than the 4096 bytes a line may have: typ"
         "e aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
        {"gif-start", 1},
        {"gif-start a.gif b.gif", 1},
        {"gif-start a.png", 1},
        {"ended\ngif-start a.gif", 2},
        {"gif-stop now", 1},
        {"at", 1},
        {"at -5", 1},
        {"at +5", 1},
        {"at 1.5", 1},
        {"at 10 20", 1},
        {"at 500\nkey enter\nat 499", 3},
    };
    for (const Case& c : cases) {
        // Cut to 100 bytes so that the case with 5000 letters doesn't flood a failure report.
        SCOPED_TRACE(c.script.substr(0, 100));
        std::vector<Command> commands;
        std::string error;
        EXPECT_FALSE(parse(c.script, &commands, &error));
        const std::string named = "script line " + std::to_string(c.line) + ":";
        EXPECT_EQ(error.rfind(named, 0), 0u) << error;
        // The message quotes the offending line, and no more than 80 bytes of it.
        std::string quote = c.quote ? c.quote : c.script.substr(c.script.rfind('\n') + 1);
        // For a script of one line, rfind gives npos and npos + 1 wraps to 0, so the quote taken
        // above is the whole script.
        EXPECT_NE(error.find(quote), std::string::npos) << error;
        // Room for the wording and an escaped quote, but far too little for the line of over 5000
        // bytes if it were quoted whole.
        EXPECT_LT(error.size(), 400u) << error;
    }
}

// Both messages are compared whole, so adding, renaming or reordering a key or command means
// changing the text here as well.
TEST(ScriptParse, UnknownWordsListTheKnownOnes) {
    std::vector<Command> commands;
    std::string error;
    EXPECT_FALSE(parse("key escape", &commands, &error));
    EXPECT_EQ(error,
              "script line 1: unknown key (a printable character, or one of enter, esc, "
              "backspace, tab, space, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, ins, home, pgup, "
              "del, end, pgdn, right, left, down, up, ctrl+c, ctrl+break): key escape");
    // Reuses the string that still holds the first message; the exact comparison fails if the
    // parser appends to it.
    EXPECT_FALSE(parse("click left", &commands, &error));
    EXPECT_EQ(
        error,
        "script line 1: unknown command (the commands are key, type, move, press, release, "
        "passes, capture, dump-vram, dump-dac, dump-text, ended, may-end, gif-start, gif-stop, "
        "calls, stroke, at): click left");
}

// The README's table of the script's words names each word the harness
// reads, and no other: a word added to the parser's table must be written
// down there too.
TEST(ScriptParse, TheReadmeTableHoldsEveryWord) {
    // The macro has to be a string literal, since the compiler joins it to the file name.
    std::ifstream readme(VELLUMARK_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "no README.md";
    std::set<std::string> documented;
    bool in_table = false;
    for (std::string line; std::getline(readme, line);) {
        // The heading must match to the letter. If the README's heading changes, no table is
        // found, the documented set stays empty and the comparison at the end fails.
        if (line == "| command | takes | effect |")
            in_table = true;
        else if (in_table && line.rfind("|", 0) != 0)
            break;
        // Passes over the heading and the rule below it, as neither starts with a backticked form.
        if (!in_table || line.rfind("| `", 0) != 0) continue;
        // "| `press BUTTON`, `release BUTTON` | ...": each backticked form's word.
        const std::string forms = line.substr(2, line.find(" |", 2) - 2);
        // Here at stands on an opening backtick, and each step jumps past the closing one to the
        // next opening one. In "`press BUTTON`, `release BUTTON`" it goes from 0 over the closing
        // backtick at 13 to 16.
        for (size_t at = forms.find('`'); at != std::string::npos;
             at = forms.find('`', forms.find('`', at + 1) + 1)) {
            // The word ends at a space when arguments follow, as in `press BUTTON`, or at the
            // closing backtick when it stands alone, as in `ended`.
            const size_t end = forms.find_first_of(" `", at + 1);
            documented.insert(forms.substr(at + 1, end - at - 1));
        }
    }
    std::vector<Command> commands;
    std::string error;
    // An unknown word makes the parser list its own commands, which saves this test a second copy
    // of them.
    ASSERT_FALSE(parse("nosuchword", &commands, &error));
    const std::string list = "(the commands are ";
    // Means nothing if the list isn't in the message; the assertion on the next line ends the test
    // before the value is used.
    const size_t from = error.find(list) + list.size();
    ASSERT_NE(error.find(list), std::string::npos) << error;
    std::set<std::string> parsed;
    std::istringstream names(error.substr(from, error.find(')', from) - from));
    // Skipping white space first drops the blank after each comma, which would otherwise become
    // part of the name.
    for (std::string name; std::getline(names >> std::ws, name, ',');) parsed.insert(name);
    EXPECT_EQ(documented, parsed);
    // Two empty sets would also compare equal, so a lower bound makes sure that words were really
    // read.
    EXPECT_GE(parsed.size(), 12u);
}

TEST(ScriptKeys, CharactersGiveTheKeyWordsOfAUsKeyboard) {
    // Letters map to their scan code rows; upper and lower case share one.
    const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Scan codes of q, a and z. Within a row the codes run on by one for each letter.
    const uint8_t first[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (size_t i = 0; i < rows[r].size(); ++i) {
            const char c = rows[r][i];
            // For s, the second letter of the middle row, this is 0x1F00; adding the character
            // gives 0x1F73, and 0x1F53 for S.
            const uint16_t scan = static_cast<uint16_t>((first[r] + i) << 8);
            EXPECT_EQ(host::char_key_word(c), scan | static_cast<uint8_t>(c)) << c;
            const char upper = static_cast<char>(c - 'a' + 'A');
            EXPECT_EQ(host::char_key_word(upper), scan | static_cast<uint8_t>(upper)) << upper;
        }
    for (int c = 0x20; c <= 0x7E; ++c) {
        const uint16_t word = host::char_key_word(static_cast<char>(c));
        EXPECT_EQ(word & 0xFF, c) << "every printable character has a key";
        EXPECT_NE(word >> 8, 0) << static_cast<char>(c);
    }
    // Zero means that the character has no key word. Tab can still be pressed by its name, which
    // is looked up separately.
    EXPECT_EQ(host::char_key_word('\t'), 0);
    EXPECT_EQ(host::char_key_word('\x7F'), 0);
    EXPECT_EQ(host::named_key_word("nosuchkey"), 0);
}

} // namespace

// Header comments count only when the recording line opens the script, and only up to the first
// command.
TEST(ScriptParse, ARecordingsHeaderGivesItsMachineAndOtherCommentsAreNone) {
    const std::string text = "# vellumark recording\n# version 0.0.9\n# front-end page\n"
                             "# date 2027-01-03T22:50:11Z\n# near-heap 1234\n# far-heap 99\n"
                             "# dac-read-index unchanged\n# any other remark\nstroke enter\n"
                             "# version 99.0.0 after the first command is a comment\n"
                             "# end of the recording\n";
    std::istringstream in(text);
    std::vector<Command> commands;
    std::string error;
    host::ScriptHeader header;
    ASSERT_TRUE(host::parse_script(in, &commands, &error, &header)) << error;
    EXPECT_TRUE(header.recording);
    // The later "# version 99.0.0" follows a command and must not replace this value.
    EXPECT_EQ(header.version, "0.0.9");
    EXPECT_TRUE(header.has_near_heap && header.has_far_heap && header.has_dac_rule);
    EXPECT_EQ(header.near_heap, 1234u);
    EXPECT_EQ(header.far_heap, 99u);
    EXPECT_TRUE(header.dac_unchanged);
    ASSERT_EQ(commands.size(), 1u);

    // Without the first line, the same comments are only comments.
    std::istringstream plain(text.substr(text.find('\n') + 1));
    // A fresh header, so that nothing set by the first parse can show up in the checks below.
    host::ScriptHeader none;
    commands.clear();
    ASSERT_TRUE(host::parse_script(plain, &commands, &error, &none)) << error;
    EXPECT_FALSE(none.recording);
    EXPECT_FALSE(none.has_near_heap);
}
