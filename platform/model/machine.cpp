// The machine as a whole: start-up state, the attached instance and the
// default host.
#include "platform/model/machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace platform {

void Host::input(Machine& machine, InputCall call) {
    // A machine with nobody at the keyboard: a wait for a key would never end.
    if (call == InputCall::key_wait && machine.keyboard.empty()) {
        std::fputs("vellumark: the program waits for a key and no host supplies one\n", stderr);
        std::abort();
    }
}

void Host::exit(Machine& machine, int status) {
    machine.exit_status = status;
    std::fflush(stdout);
    std::exit(status);
}

void Host::write_stdout(const char* bytes, size_t count) {
    std::fwrite(bytes, 1, count, stdout);
    std::fflush(stdout);
}

Machine::Machine(Host* h) : host(h) {
    static Host nobody;
    if (!host) host = &nobody;
    near_heap.reset(kDefaultNearHeap);
    far_heap.reset(kDefaultFarHeap);
    // What DOS leaves: BIOS mode 3, cleared, the cursor at the top left.
    Regs regs;
    regs.ax = 0x0003;
    video_bios(*this, regs);
}

Machine::~Machine() {
    if (is_attached(*this)) detach();
}

void Machine::trace_line(const char* format, ...) {
    if (!trace || trace_failed) return;
    va_list args;
    va_start(args, format);
    const bool written = std::vfprintf(trace, format, args) >= 0;
    va_end(args);
    // A failed write leaves the stream's error set; the front end ends the
    // run at the program's next call of it, and nothing more is written.
    if (std::fputc('\n', trace) == EOF || !written || std::ferror(trace)) {
        trace_failed = true;
        trace_errno = errno;
    }
}

namespace detail {
Attachment attachment;
} // namespace detail

void attach(Machine& machine) {
    detach();
    Attachment& a = detail::attachment;
    a.machine = &machine;
    a.adapter = &machine.vga;
    machine.vga.update_window();
}

void detach() {
    // The marks belong to the attached machine: they start anew, and the
    // count tells every machine that they are not what it last took.
    Attachment& a = detail::attachment;
    ++a.attachments;
    std::memset(a.marks, 0, sizeof a.marks);
    a.machine = nullptr;
    a.adapter = nullptr;
    a.window = VgaWindow{};
}

// ---- keyboard buffer and mouse ---------------------------------------------

bool KeyboardBios::store(uint16_t key) {
    if (full()) return false;
    ring[tail] = key;
    tail = static_cast<uint8_t>((tail + 1) & 15);
    return true;
}

uint16_t KeyboardBios::take() {
    const uint16_t key = ring[head];
    head = static_cast<uint8_t>((head + 1) & 15);
    ++reads;
    return key;
}

void Mouse::move(int dx, int dy) {
    // The driver's counters are 16-bit and wrap.
    motion_x = static_cast<int16_t>(static_cast<uint16_t>(motion_x) + static_cast<uint16_t>(dx));
    motion_y = static_cast<int16_t>(static_cast<uint16_t>(motion_y) + static_cast<uint16_t>(dy));
    // The position in 64 bits: a motion of any int size cannot overflow it.
    auto clamp = [](int64_t v, int64_t hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    x = static_cast<int16_t>(clamp(int64_t{x} + dx, 639));
    y = static_cast<int16_t>(clamp(int64_t{y} + dy, 199));
}

void mouse_driver(Machine& m, Regs& regs) {
    m.input(InputCall::mouse);
    switch (regs.ax) {
    case 0x0000: // reset: driver present, three buttons
        regs.ax = 0xFFFF;
        regs.bx = 3;
        m.mouse.motion_x = m.mouse.motion_y = 0;
        m.trace_line("int33 ax=0000 -> ax=%04X bx=%04X", regs.ax, regs.bx);
        break;
    case 0x0003:
        regs.bx = m.mouse.buttons;
        m.mouse.seen_down |= m.mouse.buttons;
        regs.cx = static_cast<uint16_t>(m.mouse.x);
        regs.dx = static_cast<uint16_t>(m.mouse.y);
        m.trace_line("int33 ax=0003 -> bx=%04X cx=%04X dx=%04X", regs.bx, regs.cx, regs.dx);
        break;
    case 0x000B:
        regs.cx = static_cast<uint16_t>(m.mouse.motion_x);
        regs.dx = static_cast<uint16_t>(m.mouse.motion_y);
        m.mouse.motion_x = m.mouse.motion_y = 0;
        m.trace_line("int33 ax=000B -> cx=%04X dx=%04X", regs.cx, regs.dx);
        break;
    default:
        m.trace_line("int33 ax=%04X", regs.ax);
        break; // functions the program does not use
    }
}

// ---- heaps -----------------------------------------------------------------

namespace {

// The first block at or after `block`'s address.
std::vector<HeapBlock>::iterator find_block(std::vector<HeapBlock>& blocks, void* block) {
    return std::lower_bound(blocks.begin(), blocks.end(), block, [](const HeapBlock& b, void* at) {
        return std::less<void*>()(b.block, at);
    });
}

} // namespace

void* Heap::allocate(uint32_t size) {
    if (size > free) return nullptr;
    // DOS hands out memory as it was; the model gives zeros so that runs repeat.
    void* block = std::calloc(size ? size : 1, 1);
    if (!block) return nullptr;
    free -= size;
    blocks.insert(find_block(blocks, block), {block, size});
    return block;
}

void Heap::release(void* block) {
    const auto it = find_block(blocks, block);
    if (it == blocks.end() || it->block != block) return; // not ours, or freed already: ignored
    free += it->size;
    std::free(block);
    blocks.erase(it);
}

void Heap::reset(uint32_t size) {
    for (const HeapBlock& b : blocks) std::free(b.block);
    blocks.clear();
    capacity = free = size;
}

Heap::~Heap() {
    for (const HeapBlock& b : blocks) std::free(b.block);
}

} // namespace platform
