// The DOS machine's heap allocator, run on the host over a plain buffer:
// blocks fit or give null, the free figure counts what is left after the
// headers, and freed blocks are taken again and joined with their free
// neighbours after them.
#include "platform/dos/first_fit_heap.h"

#include <gtest/gtest.h>

namespace {

using platform::dos::FirstFitHeap;

struct HeapOnBuffer : testing::Test {
    alignas(4) uint8_t buffer[72] = {};
    FirstFitHeap heap;
    uint8_t* at(int offset) { return buffer + offset; }
};

TEST_F(HeapOnBuffer, TheRunLessOneHeaderIsFreeAndABlockTooLargeGivesNull) {
    heap.start(at(0), at(64));
    EXPECT_EQ(heap.free_bytes(), 56u);
    EXPECT_EQ(heap.allocate(57), nullptr);
    EXPECT_EQ(heap.free_bytes(), 56u) << "failed allocations take nothing";
    void* all = heap.allocate(56);
    EXPECT_EQ(all, at(8));
    EXPECT_EQ(heap.free_bytes(), 0u);
    EXPECT_EQ(heap.allocate(1), nullptr);
}

TEST_F(HeapOnBuffer, ABlockOfNoBytesIsGivenAndTakesNothingEvenWhenTheHeapIsFull) {
    // As the model's heaps do: a picture of no pixels is not a want of memory.
    heap.start(at(0), at(64));
    void* none = heap.allocate(0);
    EXPECT_NE(none, nullptr);
    EXPECT_EQ(heap.free_bytes(), 56u);
    ASSERT_NE(heap.allocate(56), nullptr);
    EXPECT_NE(heap.allocate(0), nullptr);
    heap.release(none);
    EXPECT_EQ(heap.free_bytes(), 0u) << "its release frees nothing";
}

TEST_F(HeapOnBuffer, BlocksAreRoundedToFourBytesAndTheRestSplitOff) {
    heap.start(at(0), at(64));
    uint8_t* a = static_cast<uint8_t*>(heap.allocate(10)); // 12 bytes
    uint8_t* b = static_cast<uint8_t*>(heap.allocate(1));  // 4 bytes
    EXPECT_EQ(a, at(8));
    EXPECT_EQ(b, at(8 + 12 + 8));
    EXPECT_EQ(heap.free_bytes(), 56u - 12 - 8 - 4 - 8);
}

TEST_F(HeapOnBuffer, ABlockTooSmallToSplitIsGivenWhole) {
    heap.start(at(0), at(64));
    // 48 of 56 leaves 8 bytes: room for a header but not for a block of 4.
    ASSERT_NE(heap.allocate(48), nullptr);
    EXPECT_EQ(heap.free_bytes(), 0u);
}

TEST_F(HeapOnBuffer, AFreedBlockIsTakenFirstAndJoinsTheFreeBlocksAfterIt) {
    heap.start(at(0), at(64));
    void* a = heap.allocate(8);
    void* b = heap.allocate(8);
    void* c = heap.allocate(8);
    ASSERT_NE(c, nullptr);
    const uint32_t rest = heap.free_bytes();
    EXPECT_EQ(rest, 56u - 3 * 8 - 2 * 8 - 8);
    heap.release(a);
    EXPECT_EQ(heap.allocate(8), a) << "first fit";
    heap.release(b);
    heap.release(a); // a, b: one block of 8 + 8 + 8 bytes
    EXPECT_EQ(heap.free_bytes(), rest + 8 + 8 + 8);
    EXPECT_EQ(heap.allocate(24), a);
    heap.release(c); // c joins the free tail
    EXPECT_EQ(heap.free_bytes(), rest + 8 + 8);
    heap.release(nullptr);
    EXPECT_EQ(heap.free_bytes(), rest + 8 + 8);
}

TEST_F(HeapOnBuffer, TheRunIsTrimmedToFourByteBoundariesAndATinyRunIsEmpty) {
    heap.start(at(1), at(67)); // [4, 64)
    EXPECT_EQ(heap.free_bytes(), 60u - 8);
    EXPECT_EQ(heap.allocate(1), at(4 + 8));

    FirstFitHeap tiny;
    tiny.start(at(0), at(8));
    EXPECT_EQ(tiny.free_bytes(), 0u);
    EXPECT_EQ(tiny.allocate(1), nullptr);

    FirstFitHeap none; // an end below the start, as when memory is short
    none.start(at(32), at(16));
    EXPECT_EQ(none.free_bytes(), 0u);
    EXPECT_EQ(none.allocate(1), nullptr);
}

} // namespace
