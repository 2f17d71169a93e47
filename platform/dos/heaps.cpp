// The two heaps: the data-segment heap between the program's zeroed data
// and its stack, and the general heap in the conventional memory above the
// program's segment.
#include "platform/dos/dos.h"
#include "platform/dos/first_fit_heap.h"
#include "platform/platform.h"

namespace platform {

namespace {

dos::FirstFitHeap near_heap, far_heap;

} // namespace

namespace dos {

void heaps_start(uint8_t* near_begin, uint8_t* near_end, uint8_t* far_begin, uint8_t* far_end) {
    near_heap.start(near_begin, near_end);
    far_heap.start(far_begin, far_end);
}

} // namespace dos

void* near_alloc(size_t size) {
    return near_heap.allocate(size);
}

void near_free(void* block) {
    near_heap.release(block);
}

uint16_t near_free_size() {
    const uint32_t f = near_heap.free_bytes();
    return static_cast<uint16_t>(f > 0xFFFF ? 0xFFFF : f);
}

void* far_alloc(uint32_t size) {
    return far_heap.allocate(size);
}

void far_free(void* block) {
    far_heap.release(block);
}

uint32_t far_free_size() {
    return far_heap.free_bytes();
}

} // namespace platform
