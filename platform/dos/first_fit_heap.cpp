#include "platform/dos/first_fit_heap.h"

namespace platform::dos {

namespace {

using Block = FirstFitHeap::Block;
constexpr uint32_t kHeader = FirstFitHeap::kHeader;

Block* next(Block* b) {
    return reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(b) + kHeader + b->size);
}

uint8_t* aligned_up(uint8_t* p) {
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t{3});
}

uint8_t* aligned_down(uint8_t* p) {
    return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{3});
}

// What a request for no bytes gets: a block of its own, outside the run,
// that takes nothing and that release() leaves alone.
alignas(4) uint8_t empty_block[4];

} // namespace

void FirstFitHeap::start(uint8_t* from, uint8_t* to) {
    from = aligned_up(from);
    to = aligned_down(to);
    begin = end = from;
    if (to < from || static_cast<uint32_t>(to - from) < kHeader + 4) return;
    end = to;
    Block* const first = reinterpret_cast<Block*>(begin);
    first->size = static_cast<uint32_t>(to - from) - kHeader;
    first->free = 1;
}

void* FirstFitHeap::allocate(uint32_t size) {
    if (size == 0) return empty_block;
    if (size > 0xFFFFFFF0u) return nullptr;
    size = (size + 3) & ~3u;
    for (Block* b = reinterpret_cast<Block*>(begin); reinterpret_cast<uint8_t*>(b) < end;
         b = next(b)) {
        if (!b->free || b->size < size) continue;
        if (b->size >= size + kHeader + 4) { // the rest stays a free block
            Block* rest = reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(b) + kHeader + size);
            rest->size = b->size - size - kHeader;
            rest->free = 1;
            b->size = size;
        }
        b->free = 0;
        return reinterpret_cast<uint8_t*>(b) + kHeader;
    }
    return nullptr;
}

void FirstFitHeap::release(void* pointer) {
    if (!pointer || pointer == empty_block) return;
    Block* b = reinterpret_cast<Block*>(static_cast<uint8_t*>(pointer) - kHeader);
    b->free = 1;
    for (Block* n = next(b); reinterpret_cast<uint8_t*>(n) < end && n->free; n = next(b))
        b->size += kHeader + n->size;
}

uint32_t FirstFitHeap::free_bytes() const {
    uint32_t total = 0;
    for (Block* b = reinterpret_cast<Block*>(begin); reinterpret_cast<uint8_t*>(b) < end;
         b = next(b))
        if (b->free) total += b->size;
    return total;
}

} // namespace platform::dos
