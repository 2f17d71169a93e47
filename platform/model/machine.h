// The software model of the PC behind platform.h: a VGA adapter with its
// register blocks and DAC, the video and keyboard BIOS, DOS's files and
// standard output, the runtime's console, the mouse driver and two heaps.
// Front ends and tests build a Machine, attach it, and drive it through a
// Host that supplies input and takes the program's exit.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/model/dirty_rows.h"
#include "platform/platform.h"
#include "platform/vga.h"

namespace platform {

// The adapter's ports, register indices and bits under the names the
// program uses too.
using namespace vga;

// ---- the adapter -----------------------------------------------------------

// An index/data register block. `writes` counts data writes per register, so
// tests can check a routine's register traffic.
template <int N> struct RegisterBlock {
    uint8_t index = 0;
    uint8_t regs[N] = {};
    uint32_t writes[N] = {};
    uint8_t& operator[](int i) { return regs[i]; }
    uint8_t operator[](int i) const { return regs[i]; }
    void reset_counts() {
        for (auto& w : writes) w = 0;
    }
};

struct Sequencer : RegisterBlock<5> {};
struct GraphicsController : RegisterBlock<9> {};
struct CrtController : RegisterBlock<25> {};

// How the DAC's read index responds to a write-index selection.
enum class DacReadIndexRule {
    before_write_index, // v - 1, as the careful emulators model the chips
    unchanged,          // left where it was (an older emulated S3 card)
};

struct Dac {
    uint8_t rgb[768] = {};
    uint8_t write_index = 0;
    uint8_t read_index = 0;
    uint8_t write_component = 0;
    uint8_t read_component = 0;
    uint8_t latch[3] = {}; // components of the entry being written
    bool reading = false;  // the last selection was for reading (3C7h)
    DacReadIndexRule rule = DacReadIndexRule::before_write_index;
    uint32_t data_writes = 0;
    uint32_t data_reads = 0;
    // Entry i as 8-bit RGBA (bytes R, G, B, 255 in memory), kept current.
    uint32_t rgba[256] = {};
    void set_entry(int entry, const uint8_t components[3]);
};

enum class Display { text, graphics };

// Each plane of the adapter holds 128 KB (a 512 KB card, as every card that
// offers 640x480 in 256 colours has at least). The CPU's window reaches the
// first 64 KB of each; the 480-line modes show the planes beyond that.
constexpr uint32_t kPlaneBytes = 0x20000;

struct Vga {
    Vga();
    Sequencer seq;
    GraphicsController gc;
    CrtController crtc;
    Dac dac;
    std::vector<uint8_t> vram;        // four interleaved planes of kPlaneBytes, see VgaWindow
    uint8_t text_memory[0x8000] = {}; // B800h: eight pages of 4,096 bytes
    Display display = Display::text;
    int graphics_lines = 400;
    uint32_t status_reads = 0; // drives the headless retrace bit
    // When set, gives the retrace bit from a real clock (the window).
    bool (*retrace_clock)() = nullptr;
    // Bumped whenever something that shows on the screen may have changed
    // in a way that the marks below do not tell: a mode set, the DAC, the
    // screen-off bit, the CRT controller, the BIOS's text services.
    uint64_t generation = 0;
    // What changed since take_dirty_rows last ran, besides the marks of the
    // stores into the planes (Attachment::marks, the attached machine's):
    // a bit per text row of each page set by the stores into B800h, and
    // `generation` as it was.
    uint32_t text_marks[8] = {};
    uint64_t marks_generation = ~0ull;
    uint64_t marks_attachment = ~0ull; // Attachment::attachments at that take

    uint8_t plane_byte(int plane, uint16_t offset) const { return vram[offset * 4u + plane]; }
    bool screen_off() const { return (seq[kSeqClockingMode] & kClockingScreenOff) != 0; }
    // Recomputes the A000h decoding after a register change, when this is
    // the attached adapter (the only one whose window the stores reach).
    void update_window();
    // The part of it that a map mask write changes: what the stores reach.
    void update_write_planes();
};

// Whether `vga` is the attached machine's adapter.
inline bool is_attached(const Vga& vga) {
    return detail::attachment.adapter == &vga;
}

namespace detail {
// The store fields of the attached window for `map_mask`, when `vga` is the
// attached adapter. Inline, so that the port write makes no further call
// (put_image's column loop stores right after it).
inline void set_write_planes(const Vga& vga, uint8_t map_mask) {
    if (!is_attached(vga)) return;
    VgaWindow& w = attachment.window;
    PlaneByte* const planes = w.planar; // as update_window left it
    const uint32_t m = map_mask & 0x0Fu;
    // Not std::has_single_bit: without -mpopcnt it is a library call.
    const bool one_plane = m != 0 && (m & (m - 1)) == 0;
    PlaneByte* const one = planes && one_plane ? planes + std::countr_zero(m) : nullptr;
    w.write_plane = one;
    w.write_mask = plane_bytes(m);
}
} // namespace detail

inline void Vga::update_write_planes() {
    detail::set_write_planes(*this, seq[kSeqMapMask]);
}

// A 16-bit OUT of `value` to the map mask (index 2 at port 3C4h): what
// vga_port_write16 makes of it, the stores' fields first.
inline void write_map_mask(Vga& vga, uint8_t value) {
    detail::set_write_planes(vga, value);
    vga.seq.index = kSeqMapMask;
    vga.seq.regs[kSeqMapMask] = value;
    ++vga.seq.writes[kSeqMapMask];
}

void vga_port_write(Vga& vga, uint16_t port, uint8_t value);
uint8_t vga_port_read(Vga& vga, uint16_t port);
// The BIOS default DAC contents after a 256-colour mode set.
extern const uint8_t default_vga_palette[768];

// ---- BIOS, DOS, runtime ----------------------------------------------------

struct VideoBios {
    uint8_t mode = 3;
    uint8_t active_page = 0;
    uint16_t cursor_shape = 0x0607;
    uint16_t cursor[8] = {}; // row in the high byte, column in the low byte
};

struct KeyboardBios {
    // A ring of 16 key words that holds at most 15, as the BIOS's does.
    uint16_t ring[16] = {};
    uint8_t head = 0;
    uint8_t tail = 0;
    uint32_t reads = 0; // key words taken out, for the harness
    bool empty() const { return head == tail; }
    bool full() const { return static_cast<uint8_t>((tail + 1) & 15) == head; }
    bool store(uint16_t key);
    uint16_t take();
    uint16_t peek() const { return ring[head]; }
};

struct Mouse {
    int16_t motion_x = 0;
    int16_t motion_y = 0;
    uint16_t buttons = 0;
    // Buttons the program has read down (function 03h) since they were last
    // pressed: a front end holds a quick click until the program saw it.
    uint16_t seen_down = 0;
    int16_t x = 320, y = 100; // the driver's own position, unused by the program
    void move(int dx, int dy);
};

// A live block of a heap: where it is and its size.
struct HeapBlock {
    void* block;
    uint32_t size;
};

// A heap with a byte budget: an allocation succeeds while it fits what is
// left, and the free figure is the budget less the live blocks' sizes.
struct Heap {
    uint32_t capacity = 0;
    uint32_t free = 0;
    // In address order (a sorted vector: lighter in the page's download
    // than a hash table, and the program keeps few blocks).
    std::vector<HeapBlock> blocks;
    void* allocate(uint32_t size);
    void release(void* block);
    void reset(uint32_t size);
    ~Heap();
};

// A DOS machine with 640 KB: about 580 KB are free for programs once DOS and
// a mouse driver are resident; the program's code and its 64 KB data segment
// take about 100 KB of that. The data segment keeps some 15 KB of static
// data and stack, leaving the rest to its heap.
constexpr uint32_t kDefaultNearHeap = 50000;
constexpr uint32_t kDefaultFarHeap = 480000;

struct OpenFile {
    std::FILE* file = nullptr;
    std::string name;
};

struct Stream {
    std::FILE* file = nullptr;
    bool writable = false;
    std::string name; // as the program gave it, for the trace
};

struct Dos {
    OpenFile handles[20];
    int pending_scan = -1; // second code of an extended key for 07h
    bool stdout_is_console = true;
    std::string current_directory = "."; // the host folder DOS calls the current one
    std::vector<std::unique_ptr<Stream>> streams;

    Dos() = default;
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;
    // The files a program left open close with its machine, as DOS closes
    // them when a process ends (every start-up failure ends with one open).
    ~Dos();
};

struct Console {
    uint8_t attribute = 0x07;
    bool started = false;
};

enum class InputCall {
    key_status, // DOS 0Bh: the poll of a running program, once per editor pass
    key_wait,   // DOS 07h, BIOS 16h/00h: called until a key is buffered
    key_read,   // DOS 07h handing over the second code of an extended key
    mouse,      // INT 33h
};

// What drives the machine: a window, the scripted harness, or a test.
struct Host {
    virtual ~Host() = default;
    // Called at every input call of the program, before it is answered.
    virtual void input(struct Machine& machine, InputCall call);
    // The program ended; must not return.
    [[noreturn]] virtual void exit(struct Machine& machine, int status);
    // Bytes DOS writes to a redirected standard output.
    virtual void write_stdout(const char* bytes, size_t count);
};

struct Machine {
    explicit Machine(Host* host = nullptr);
    // A machine that ends while attached detaches itself, so that nothing
    // is left pointing at it.
    ~Machine();
    Vga vga;
    VideoBios video;
    KeyboardBios keyboard;
    Mouse mouse;
    Dos dos;
    Console console;
    Heap near_heap;
    Heap far_heap;
    Host* host;
    std::FILE* trace = nullptr;
    bool trace_failed = false; // a write to the trace failed (errno in trace_errno)
    int trace_errno = 0;
    int exit_status = -1;

    void trace_line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void input(InputCall call) { host->input(*this, call); }
};

// Makes the machine the one that platform.h talks to, with no marks of
// stores yet.
void attach(Machine& machine);
// Leaves no machine attached: platform.h then has nothing to talk to.
void detach();
// Whether `machine` is the one attached.
inline bool is_attached(const Machine& machine) {
    return detail::attachment.machine == &machine;
}
// The attached machine; there must be one. Inline: every call of platform.h
// starts here, the pixel loops' port writes included.
inline Machine& attached() {
    return *detail::attachment.machine;
}

// Model services behind platform.h, on an explicit machine.
void video_bios(Machine& m, Regs& regs);
void keyboard_bios(Machine& m, Regs& regs);
void mouse_driver(Machine& m, Regs& regs);
// Text-screen output at page 0's cursor: the teletype of the console device
// (keeps cell colours; CR, LF, tab to the next multiple of 8) and the
// runtime's direct video (writes the attribute; LF moves down only).
void teletype(Machine& m, char c);
void console_put(Machine& m, char c);
void stdout_write(Machine& m, const char* bytes, size_t count);
// Resolves a DOS name against the current directory, matching each
// component case-insensitively; false for names that would leave it.
bool resolve_dos_name(const Machine& m, const char* name, bool create, std::string* host_path);
uint8_t text_cell_char(const Machine& m, int page, int column, int row);
uint8_t text_cell_attr(const Machine& m, int page, int column, int row);
// The pixel rows of the display that changed since the last call, then
// forgets them: every row on the first call and after anything that bumps
// `generation`; otherwise the rows that stores reached (16 for a text row of
// the active page). The cursor's and the characters' blinking are the front
// end's to add.
DirtyRows take_dirty_rows(Machine& m);

} // namespace platform
