// The C++ start of the DOS program, called by start.S in unreal mode: the
// memory windows, the heaps, then the program.
#include "platform/dos/dos.h"
#include "platform/platform.h"

[[noreturn]] void vellumark_main();

extern "C" uint8_t __bss_end[];

namespace platform::dos {

uint16_t segment;
uint8_t* a000;
uint8_t* b000;
uint8_t* b800;

namespace {

uint16_t data_segment() {
    uint16_t ds;
    asm volatile("movw %%ds, %0" : "=r"(ds));
    return ds;
}

// The top of the memory DOS gave the program, as a segment: word 2 of the
// program segment prefix, at offset 2 of the program's segment.
uint16_t memory_top() {
    return *reinterpret_cast<volatile uint16_t*>(2);
}

} // namespace

} // namespace platform::dos

extern "C" [[noreturn]] void dos_main(uint32_t near_heap_end) {
    using namespace platform::dos;
    segment = data_segment();
    a000 = at_linear(0xA0000);
    b000 = at_linear(0xB0000);
    b800 = at_linear(0xB8000);
    // The data-segment heap fills the segment from the zeroed data to the
    // floor start.S keeps for the stack; the general heap, all memory above the segment that DOS
    // gave the program.
    uint8_t* const near_begin = __bss_end;
    uint8_t* const near_end = reinterpret_cast<uint8_t*>(near_heap_end);
    const uint32_t top = static_cast<uint32_t>(memory_top()) << 4;
    const uint32_t far_floor = (static_cast<uint32_t>(segment) << 4) + 0x10000;
    uint8_t* const far_begin = at_linear(far_floor);
    uint8_t* const far_end = top > far_floor ? at_linear(top) : far_begin;
    heaps_start(near_begin, near_end, far_begin, far_end);
    breaks_start();
    vellumark_main();
}
