// The front ends that show and drive the machine: the headless, scripted
// harness and the desktop window, with the renderer and PNG writer they share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/model/machine.h"

namespace host {

// ---- options ---------------------------------------------------------------

enum class Aspect { four_by_three, square };
enum class MouseMode { capture, seamless };

struct Options {
    bool headless = false;
    std::string script; // "-" for standard input
    std::string trace;
    std::string exit_dump; // prefix
    uint32_t near_heap = platform::kDefaultNearHeap;
    uint32_t far_heap = platform::kDefaultFarHeap;
    platform::DacReadIndexRule dac_rule = platform::DacReadIndexRule::before_write_index;
    int scale = 0; // 0: the largest that fits the desktop
    bool fullscreen = false;
    Aspect aspect = Aspect::four_by_three;
    MouseMode mouse = MouseMode::capture;
    // The host folder DOS calls its current directory; empty: the working
    // directory, or for the window, when that holds no DATA, the program's
    // own folder.
    std::string dos_dir;
    // The host file DOS's standard output goes to, as `VELLUMRK > FILE`
    // sends it; empty: the screen, as on a PC with nothing redirected.
    std::string dos_stdout;
    // The window closes as soon as the program ends, rather than showing
    // its final screen until a key, a click or closing.
    bool close_on_exit = false;
    // The window records the session into this script file from the start.
    std::string record;
    // The window plays this recording at its pace, then leaves the program
    // to the user.
    std::string play;
    // The folder the window's screenshots go to; empty: Vellumark in the
    // desktop's pictures folder.
    std::string screenshot_dir;
    // The harness: the whole run as an animated GIF into this file.
    std::string gif;
    // The window: its GIFs at the 4:3 picture, as its 4:3 screenshots,
    // rather than at the frame's own size.
    bool gif_4x3 = false;
};

// Sets the machine up as the options say: heaps, DAC behaviour, DOS's
// current directory, whether standard output is redirected, the trace. False, with a
// message on standard error, when the folder is not one or an output the
// options name cannot be written: all are checked before the trace opens.
bool configure_machine(platform::Machine& machine, const Options& options);
// Why the trace could not be written (a message naming it), or empty.
std::string trace_failure(const platform::Machine& machine, const std::string& path);
// Closes the trace, if one is open; the same message when a write or the
// close failed.
std::string close_trace(platform::Machine& machine, const std::string& path);
// The host folder DOS starts in, as the options say.
std::string dos_directory(const Options& options);
// The same for a window whose program is in `program_folder` (empty when
// unknown): the working directory when it holds DATA, otherwise the
// program's folder, or when only that holds DATA, the installed data's
// folder beside it.
std::string dos_directory(const Options& options, const std::string& program_folder);
// Where an install puts the data folder, from the program's folder.
constexpr char kInstalledDataFolder[] = "share/vellumark";

// Parses the command line; on an error prints it with the usage and gives
// false with *status set to the exit status.
bool parse_options(int argc, char** argv, Options* options, int* status);

// ---- DOS's standard output -------------------------------------------------

// Standard output redirected to a host file (--dos-stdout), and the last
// line the program wrote to it, for the report of a failed run.
class DosStdout {
  public:
    // Opens `path` for writing; an empty path opens nothing. False, with a
    // message on standard error, when the file cannot be written.
    bool open(const std::string& path);
    // The bytes DOS writes, newlines as CR LF already. False when the file
    // could not take them; nothing more goes to it then.
    bool write(const char* bytes, size_t count);
    // False when the file could not be written, now or before.
    bool close();
    // Why the file could not be written, named: empty while it could.
    const std::string& failure() const { return failure_; }
    // Whether that was because nothing reads the pipe it is any more.
    bool reader_gone() const { return reader_gone_; }
    // The last line with text written so far, without its blanks.
    std::string last_line() const;

  private:
    void failed(int error);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string failure_;
    bool reader_gone_ = false;
    std::string line_; // the line being written
    std::string last_; // the last finished line with text
};

// What the program said last: its last line with text on the screen, or in
// the redirected output; as UTF-8.
std::string program_message(const platform::Machine& m, const DosStdout& out);
// After the program ended with a failure (status 1 or 2): its message and
// status, and the host folder DOS was in, on standard error.
void report_failure(const platform::Machine& m, const DosStdout& out, int status);
// The host folder DOS's current directory is, as an absolute path.
std::string dos_host_folder(const platform::Machine& m);

// ---- rendering -------------------------------------------------------------

// What the display shows, as 8-bit RGBA pixels (bytes R, G, B, A in memory).
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct TextLook {
    int cell_width = 8;     // 8 for captures, 9 as a VGA shows text
    bool blink_on = true;   // characters with attribute bit 7 show now (they blink)
    bool cursor_on = false; // the cursor shows now (false in its blink's off half, or none)
};

// Graphics: every visible pixel through the DAC, black while the screen is
// off; text: the active page's 80x25 cells, 16 pixels high.
void render(const platform::Machine& m, const TextLook& look, Frame* frame);
// Renders only `rows` into `frame`, which holds the display as rendered
// before; a frame of another size is rendered whole and every row marked.
// A text row of cells is rendered whole, and its 16 lines added to `rows`,
// so that `rows` names what changed in the frame.
void render_rows(const platform::Machine& m, const TextLook& look, platform::DirtyRows* rows,
                 Frame* frame);
// The 16 colours of the text attributes.
extern const uint32_t text_colours[16];

// Writes an RGB PNG; a pixel aspect (width : height) other than 1 goes into a
// pHYs chunk.
bool write_png(const std::string& path, const Frame& frame, int aspect_x = 1, int aspect_y = 1);
// The same into an open file, which stays open; false on any failed write.
bool write_png(std::FILE* file, const Frame& frame, int aspect_x = 1, int aspect_y = 1);

// ---- dumps -----------------------------------------------------------------

// A capture and the dumps, each written whole: a failed write leaves what
// was there before. False with the reason in *why.
bool write_capture(const platform::Machine& m, const std::string& path, std::string* why);
bool dump_vram(const platform::Machine& m, const std::string& path, std::string* why);
bool dump_dac(const platform::Machine& m, const std::string& path, std::string* why);
bool dump_text(const platform::Machine& m, const std::string& path, std::string* why);
// PREFIX.png, .vram, .dac and .text: all four or none. False with the file
// that failed and the reason in *why.
bool write_exit_dump(const platform::Machine& m, const std::string& prefix, std::string* why);

// ---- front ends ------------------------------------------------------------

// Runs the program against the model as the script says; gives the exit status.
int run_headless(const Options& options);
// Runs it in a window; gives the exit status.
int run_window(const Options& options);

// Prints the text screen down to the cursor to a terminal in ANSI colours.
void print_text_screen(const platform::Machine& m);
// Appends the code page 437 character `ch` in UTF-8.
void append_cp437(std::string* out, uint8_t ch);

} // namespace host
