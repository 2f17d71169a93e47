/*
 * Runs the program's start-up inside the test process with one data file swapped, and works out
 * from the file headers how such a run should end. A run writes the variant into a scratch
 * directory, attaches a new machine whose host answers the input calls, and calls the program's
 * main. The host ends the run with longjmp, so control comes back to run() from any call depth
 * with the outcome stored in the host. The scratch files and the program's globals outlive a run,
 * so run() restores the former and resets the latter.
 */
#include "tests/fuzz/startup_run.h"
#include "tests/support/program_globals.h"

#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/app.h"
#include "console/console.h"
#include "font/font.h"
#include "gfx/vorq.h"
#include "platform/model/machine.h"
#include "pointer/pointer.h"
#include "ui/ui.h"

#ifndef VELLUMARK_DATA_DIR_DEFAULT
#define VELLUMARK_DATA_DIR_DEFAULT "DATA"
#endif

namespace robustness {

namespace {

// Indexed by the value of DataFile, so the order must match the enumerators; expected_outcome
// reads its array in the same order.
const char* const kNames[kDataFiles] = {"FONT37.FNT", "ANGER.DAT", "MOUSE.DAT", "BUTTON3S.DAT",
                                        "BUTTON3M.DAT"};

constexpr uint16_t kEnterKey = 0x1C0D;
// Counts input calls only; a loop that makes none is not stopped here, and the sweep's alarm has
// to end it.
constexpr uint32_t kCallLimit = 100000;

// A few editor passes after the first one: the pointer into both far
// corners, then clicks over the first tool button and elsewhere.
struct TourStep {
    int dx, dy;
    uint16_t buttons;
};
// A click takes two steps, because the buttons keep their state until the next one: {0, 0, 1}
// presses, {0, 0, 0} releases.
const TourStep kTour[] = {
    {2000, 2000, 0}, {-2000, -2000, 0}, {83, 275, 0}, {0, 0, 1}, {0, 0, 0}, {-40, 30, 2}, {0, 0, 0},
};

[[noreturn]] void give_up(const std::string& why) {
    std::fprintf(stderr, "startup bench: %s\n", why.c_str());
    std::abort();
}

Bytes read_all(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) give_up("cannot read " + path + " (build the data files, or set VELLUMARK_DATA)");
    Bytes bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

// The menu gets Enter; the first keyboard poll in graphics mode is the end
// of the first editor pass; the program's own exit ends the run too.
class StartupHost final : public platform::Host {
  public:
    explicit StartupHost(bool tour) : tour_steps_(tour ? std::size(kTour) : 0) {}
    // run() must fill this with setjmp before the program starts, since each way out below jumps
    // to it.
    std::jmp_buf landing;
    StartupOutcome outcome;

    void input(platform::Machine& m, platform::InputCall call) override {
        if (++calls_ > kCallLimit) land(kStatusTooManyCalls);
        if (call == platform::InputCall::key_status &&
            m.vga.display == platform::Display::graphics) {
            // Each poll uses up one step and lets the program go on, so with the seven steps of
            // the tour the eighth poll ends the run.
            if (step_ < tour_steps_) {
                const TourStep& s = kTour[step_++];
                m.mouse.move(s.dx, s.dy);
                m.mouse.buttons = s.buttons;
                return;
            }
            outcome.reached_editor = true;
            // Jumps directly instead of through land(), so that status keeps its -1.
            std::longjmp(landing, 1);
        }
        // Steps in only when the program would block. The first such wait gets Enter, a second one
        // ends the run.
        if (call == platform::InputCall::key_wait && m.keyboard.empty()) {
            if (enter_given_) land(kStatusWaitedForKey);
            // Everything before this is the menu's drawing.
            outcome.messages.clear();
            m.keyboard.store(kEnterKey);
            enter_given_ = true;
        }
    }
    [[noreturn]] void exit(platform::Machine&, int status) override { land(status); }
    void write_stdout(const char* bytes, size_t count) override {
        outcome.messages.append(bytes, count);
    }

  private:
    [[noreturn]] void land(int status) {
        outcome.status = status;
        std::longjmp(landing, 1);
    }
    size_t tour_steps_;
    size_t step_ = 0;
    uint32_t calls_ = 0;
    bool enter_given_ = false;
};

// Reads a little-endian word: bytes 02 01 give 0102h. If either byte lies past the end, the whole
// word counts as FFFFh.
uint16_t word_or_missing(const Bytes& b, size_t at) {
    if (b.size() < at + 2) return 0xFFFF;
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// font_load sets the header fields to 0 first, and a short file leaves the
// bytes it does not reach at 0.
bool font_loads(const Bytes& b) {
    auto at = [&](size_t k) -> uint32_t { return k < b.size() ? b[k] : 0; };
    // 64 bits are needed: two 16-bit sizes times a byte can come to about 2 to the 40th.
    const uint64_t width = at(0) | at(1) << 8, height = at(2) | at(3) << 8, count = at(260);
    if (width == 0 || height == 0) return false;
    if (width * height * count > FONT_GLYPH_BLOCK) return false;
    // An entry equal to count still passes. In a file cut before byte 260 count reads as 0, so one
    // nonzero entry is enough to reject it.
    for (size_t k = 4; k < 260; ++k)
        if (at(k) > count) return false;
    return true;
}

// 0 when the image set loads, else the status; `far_free` is what the
// general heap has left, and is reduced by what the set takes.
int image_set_status(const Bytes& b, bool pointer, int at_least, int at_most, uint32_t* far_free) {
    uint32_t width = word_or_missing(b, 0), height = word_or_missing(b, 2);
    if (b.size() < 5) return 2;
    const int count = b[4];
    if (count > at_most || count < at_least) return 2;
    if (pointer) {
        // Only the low bytes count for a pointer set: a width word of 0110h is taken as 16. This
        // branch returns without touching far_free.
        width &= 0xFF;
        height &= 0xFF;
        return width == 0 || height == 0 || width * height > POINTER_SAVE_BYTES ? 2 : 0;
    }
    const uint64_t size = uint64_t{width} * height;
    for (int i = 0; i < count; ++i) {
        // Comparing before subtracting keeps far_free from wrapping. With 1000 bytes left and
        // images of 300, three fit and the fourth gives status 1.
        if (size > *far_free) return 1;
        *far_free -= static_cast<uint32_t>(size);
    }
    return 0;
}

} // namespace

const char* data_file_name(DataFile file) {
    return kNames[static_cast<int>(file)];
}

// The first failing file decides the status, so the checks must stay in the order font, ANGER,
// MOUSE, BUTTON3S, BUTTON3M.
StartupOutcome expected_outcome(const Bytes (&files)[kDataFiles]) {
    StartupOutcome out;
    auto ends = [&](int status) {
        out.status = status;
        return out;
    };
    if (!font_loads(files[0])) return ends(1);

    const Bytes& head = files[1];
    const uint32_t head_width = word_or_missing(head, 0) & 0xFF;
    const uint32_t head_height = word_or_missing(head, 2) & 0xFF;
    // The limits are 150 and 305. A missing width word becomes 255 and fails; a missing height
    // word also becomes 255 but passes.
    if (head_width > 640 - 490 || head_height > 400 - 95) return ends(2);
    uint32_t far_free = platform::kDefaultFarHeap - head_width * head_height;

    if (int s = image_set_status(files[2], true, 2, 4, &far_free)) return ends(s);
    // Both button sets draw on the same far_free, so a large first set can make the second one run
    // out.
    if (int s = image_set_status(files[3], false, 22, 24, &far_free)) return ends(s);
    if (int s = image_set_status(files[4], false, 46, 46, &far_free)) return ends(s);
    out.reached_editor = true;
    return out;
}

std::string contract_fault(const StartupOutcome& o, DataFile changed) {
    if (o.reached_editor)
        return o.messages.empty() ? "" : "reached the editor but printed: " + o.messages;
    if (o.status == kStatusWaitedForKey) return "waited for a key during start-up";
    if (o.status == kStatusTooManyCalls) return "made too many input calls (a hang?)";
    if (o.status != 1 && o.status != 2) return "ended with status " + std::to_string(o.status);
    // One line: DOS's output turns each newline into CR LF.
    std::string text = o.messages;
    // One blank line before the message is allowed.
    if (text.rfind("\r\n", 0) == 0) text.erase(0, 2);
    // Nine characters are the prefix of seven plus CR LF. The first CR and the first LF must also
    // be the last two characters, which rules out a second line.
    if (text.rfind("ERROR: ", 0) != 0 || text.size() < 9 ||
        text.compare(text.size() - 2, 2, "\r\n") != 0 || text.find('\n') != text.size() - 1 ||
        text.find('\r') != text.size() - 2)
        return "status " + std::to_string(o.status) + " without one message line: [" + o.messages +
               "]";
    const bool memory = o.messages.find("Not enough mem") != std::string::npos;
    const int wanted = changed == DataFile::font || memory ? 1 : 2;
    if (o.status != wanted)
        return "status " + std::to_string(o.status) + " after the message " + o.messages;
    return "";
}

StartupBench::StartupBench(const std::string& good_data_dir) {
    std::string source = good_data_dir.empty() ? VELLUMARK_DATA_DIR_DEFAULT : good_data_dir;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("VELLUMARK_DATA"); env && *env) source = env;
    for (int i = 0; i < kDataFiles; ++i) good_[i] = read_all(source + "/" + kNames[i]);

    std::string pattern = (std::filesystem::temp_directory_path() / "vellumark-startup.XXXXXX");
    // mkdtemp replaces the X's inside the string's own buffer, so pattern holds the real name only
    // after this call.
    if (!mkdtemp(pattern.data())) give_up("cannot make a scratch directory");
    dir_ = pattern;
    std::filesystem::create_directory(dir_ + "/DATA");
    for (int i = 0; i < kDataFiles; ++i)
        write(static_cast<DataFile>(i), good_[i].data(), good_[i].size());
}

StartupBench::~StartupBench() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void StartupBench::write(DataFile file, const uint8_t* bytes, size_t size) {
    const std::string path = dir_ + "/DATA/" + kNames[static_cast<int>(file)];
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An empty variant skips fwrite, so bytes may then be null. fclose is checked too, because
    // buffered data may fail to reach the disk only there.
    if (!f || (size > 0 && std::fwrite(bytes, 1, size, f) != size) || std::fclose(f) != 0)
        give_up("cannot write " + path);
}

StartupOutcome StartupBench::run(DataFile file, const uint8_t* bytes, size_t size) {
    // Restores the file an earlier call replaced. Variants of the same file in a row skip this,
    // since write() truncates and overwrites it anyway.
    if (replaced_ >= 0 && replaced_ != static_cast<int>(file)) {
        const Bytes& good = good_[replaced_];
        write(static_cast<DataFile>(replaced_), good.data(), good.size());
    }
    write(file, bytes, size);
    replaced_ = static_cast<int>(file);

    testing_support::reset_program_globals();
    // The host is on the heap and this pointer does not change after setjmp, so both are still
    // valid after the jump; a local changed in between would not be.
    auto host = std::make_unique<StartupHost>(tour_);
    auto machine = std::make_unique<platform::Machine>(host.get());
    machine->dos.current_directory = dir_;
    machine->dos.stdout_is_console = false; // the messages come to the host
    platform::attach(*machine);
    // The jump comes back here with 1, so main is not entered again. If main simply returned, the
    // outcome would keep status -1, which contract_fault reports.
    if (setjmp(host->landing) == 0) vellumark_main();
    StartupOutcome outcome = host->outcome;
    machine.reset();
    testing_support::reset_program_globals(); // nothing keeps pointers into the freed heaps
    return outcome;
}

} // namespace robustness
