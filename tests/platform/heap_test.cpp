// The two heaps: blocks are given while they fit, and the free figures
// follow the live blocks.
#include <cstdint>
#include <cstring>

#include "tests/support/test_machine.h"

namespace {

class HeapTest : public testing_support::MachineTest {};

// The near and far heaps through the same calls.
struct HeapCalls {
    const char* name;
    platform::Heap platform::Machine::*heap;
    void* (*alloc)(uint32_t);
    void (*release)(void*);
    uint32_t (*free_size)();
};

const HeapCalls kHeaps[] = {
    {"near", &platform::Machine::near_heap, [](uint32_t n) { return platform::near_alloc(n); },
     platform::near_free, [] { return static_cast<uint32_t>(platform::near_free_size()); }},
    {"far", &platform::Machine::far_heap, platform::far_alloc, platform::far_free,
     platform::far_free_size},
};

TEST_F(HeapTest, AllocationFailsWhenTheBlockDoesNotFitAndFreeingGivesItBack) {
    for (const HeapCalls& h : kHeaps) {
        SCOPED_TRACE(h.name);
        (machine.*h.heap).reset(1000);
        EXPECT_EQ(h.free_size(), 1000u);
        void* a = h.alloc(600);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(h.free_size(), 400u);
        EXPECT_EQ(h.alloc(401), nullptr);
        EXPECT_EQ(h.free_size(), 400u) << "a failed allocation takes nothing";
        void* b = h.alloc(400);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(h.free_size(), 0u);
        EXPECT_EQ(h.alloc(1), nullptr);
        h.release(a);
        EXPECT_EQ(h.free_size(), 600u);
        h.release(a); // a second free of the same block is ignored
        EXPECT_EQ(h.free_size(), 600u);
        int outsider = 0;
        h.release(&outsider);
        EXPECT_EQ(h.free_size(), 600u);
        h.release(b);
        EXPECT_EQ(h.free_size(), 1000u);
    }
}

TEST_F(HeapTest, BlocksStartZeroedSoThatRunsRepeat) {
    for (const HeapCalls& h : kHeaps) {
        SCOPED_TRACE(h.name);
        auto* first = static_cast<unsigned char*>(h.alloc(256));
        ASSERT_NE(first, nullptr);
        std::memset(first, 0xA5, 256);
        h.release(first);
        auto* second = static_cast<unsigned char*>(h.alloc(256));
        ASSERT_NE(second, nullptr);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(second[i], 0) << i;
        h.release(second);
    }
}

TEST_F(HeapTest, NearHeapLivesInsideTheSixtyFourKilobyteDataSegment) {
    EXPECT_EQ(platform::near_free_size(), platform::kDefaultNearHeap);
    EXPECT_EQ(platform::far_free_size(), platform::kDefaultFarHeap);
    machine.near_heap.reset(100000);
    EXPECT_EQ(platform::near_free_size(), 0xFFFF) << "the figure is a 16-bit count";
    EXPECT_EQ(platform::near_alloc(0x10000), nullptr);
    machine.far_heap.reset(200000);
    void* big = platform::far_alloc(0x10000);
    EXPECT_NE(big, nullptr) << "the far heap gives blocks beyond 64 KB";
    EXPECT_EQ(platform::far_free_size(), 200000u - 0x10000);
    platform::far_free(big);
}

} // namespace
