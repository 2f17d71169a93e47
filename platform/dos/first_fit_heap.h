// A first-fit allocator over one run of memory: the blocks lie one after
// another, each a header (its size, whether it is free) and its bytes;
// freeing a block joins it with the free blocks after it. The DOS machine's
// two heaps are each one of these.
#pragma once

#include <cstdint>

namespace platform::dos {

struct FirstFitHeap {
    struct Block {
        uint32_t size; // bytes after the header
        uint32_t free;
    };
    static constexpr uint32_t kHeader = sizeof(Block);

    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;

    // Takes [from, to), trimmed to 4-byte boundaries, as one free block;
    // too small a run leaves the heap empty.
    void start(uint8_t* from, uint8_t* to);
    // A block of at least `size` bytes on a 4-byte boundary, or null when
    // no free block holds it. A size of 0 gives a block of no bytes, which
    // takes nothing (as DOS's own allocation service gives a block of no
    // paragraphs).
    void* allocate(uint32_t size);
    void release(void* pointer);
    // The bytes of all free blocks, headers not counted.
    uint32_t free_bytes() const;
};

} // namespace platform::dos
