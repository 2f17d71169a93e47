// A set of the display's pixel rows: which ones changed since a front end
// last drew them. Plain bits, so that a front end can keep, merge and walk
// them without asking the machine again.
#pragma once

#include <bit>
#include <cstdint>

namespace platform {

struct DirtyRows {
    static constexpr int kRows = 512; // room for the 480-line modes
    uint64_t bits[kRows / 64] = {};

    void mark(int row) { bits[row >> 6] |= 1ull << (row & 63); }
    // Rows first .. end - 1.
    void mark_range(int first, int end) {
        for (int row = first; row < end; ++row) mark(row);
    }
    void mark_all() {
        for (auto& word : bits) word = ~0ull;
    }
    bool test(int row) const { return (bits[row >> 6] >> (row & 63)) & 1; }
    bool any() const {
        uint64_t all = 0;
        for (uint64_t word : bits) all |= word;
        return all != 0;
    }
    // How many of the rows 0 .. rows - 1 are marked.
    int count(int rows) const {
        int n = 0;
        for (int i = 0; i * 64 < rows; ++i) {
            const int left = rows - i * 64;
            const uint64_t in = left >= 64 ? ~0ull : (1ull << left) - 1;
            n += std::popcount(bits[i] & in);
        }
        return n;
    }
    DirtyRows& operator|=(const DirtyRows& other) {
        for (int i = 0; i < kRows / 64; ++i) bits[i] |= other.bits[i];
        return *this;
    }
    // The first run of marked rows at or after `from` and before `limit`, as
    // [*first, *end); false when there is none.
    bool next_run(int from, int limit, int* first, int* end) const {
        int row = next_marked(from, limit, true);
        if (row >= limit) return false;
        *first = row;
        *end = next_marked(row, limit, false);
        return true;
    }

  private:
    // The first row at or after `from` (and before `limit`) whose bit equals
    // `marked`; `limit` when there is none.
    int next_marked(int from, int limit, bool marked) const {
        while (from < limit) {
            const uint64_t word = (marked ? bits[from >> 6] : ~bits[from >> 6]) >> (from & 63);
            if (word != 0) {
                const int row = from + std::countr_zero(word);
                return row < limit ? row : limit;
            }
            from = (from | 63) + 1;
        }
        return limit;
    }
};

} // namespace platform
