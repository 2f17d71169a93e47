// The two heaps: the data-segment heap between the program's zeroed data
// and its stack, and the general heap in the conventional memory above the
// program's segment. Both are one first-fit allocator over a run of blocks,
// each a header (its size, whether it is free) and its bytes; freeing joins
// a block with the free ones after it.
#include "platform/dos/dos.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct Block {
    uint32_t size; // bytes after the header
    uint32_t free;
};
constexpr uint32_t kHeader = sizeof(Block);

struct Heap {
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;

    Block* first() const { return reinterpret_cast<Block*>(begin); }
    Block* next(Block* b) const {
        return reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(b) + kHeader + b->size);
    }
    bool inside(Block* b) const { return reinterpret_cast<uint8_t*>(b) < end; }

    void start(uint8_t* from, uint8_t* to) {
        // Headers and blocks on 4-byte boundaries.
        from = reinterpret_cast<uint8_t*>((reinterpret_cast<uint32_t>(from) + 3) & ~3u);
        to = reinterpret_cast<uint8_t*>(reinterpret_cast<uint32_t>(to) & ~3u);
        begin = end = from;
        if (to < from + kHeader + 4) return;
        end = to;
        first()->size = static_cast<uint32_t>(to - from) - kHeader;
        first()->free = 1;
    }

    void* allocate(uint32_t size) {
        if (size == 0 || size > 0xFFFFFFF0u) return nullptr;
        size = (size + 3) & ~3u;
        for (Block* b = first(); inside(b); b = next(b)) {
            if (!b->free || b->size < size) continue;
            if (b->size >= size + kHeader + 4) { // split off the rest
                Block* rest =
                    reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(b) + kHeader + size);
                rest->size = b->size - size - kHeader;
                rest->free = 1;
                b->size = size;
            }
            b->free = 0;
            return reinterpret_cast<uint8_t*>(b) + kHeader;
        }
        return nullptr;
    }

    void release(void* pointer) {
        if (!pointer) return;
        Block* b = reinterpret_cast<Block*>(static_cast<uint8_t*>(pointer) - kHeader);
        b->free = 1;
        for (Block* n = next(b); inside(n) && n->free; n = next(b)) b->size += kHeader + n->size;
    }

    // The bytes of all free blocks.
    uint32_t free_bytes() const {
        uint32_t total = 0;
        for (Block* b = first(); inside(b); b = next(b))
            if (b->free) total += b->size;
        return total;
    }
};

Heap near_heap, far_heap;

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
