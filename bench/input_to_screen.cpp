// The time from each pointer move to the first present that shows it (or
// a later move), from pointer_mover's log of the moves and the window's
// VELLUMARK_INPUT_TIMES log of its presents.
//   input_to_screen MOVES PRESENTS ORIGIN_X ORIGIN_Y
// ORIGIN is the window's position on the screen: a present's window
// position plus it is the screen position of the move it shows. Prints
// "moves SHOWN of ALL median M p95 P p99 P max M window W present P", the
// times in microseconds: the percentiles of the time from input to screen,
// then the medians of the window's own part, from taking the event to the
// end of the present, and of the present itself.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Move {
    long long at;
    int x, y;
};

struct Present {
    long long at, taken;
    int x, y;
    long long started;
};

long long at_quantile(std::vector<long long> v, double q) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: input_to_screen MOVES PRESENTS ORIGIN_X ORIGIN_Y\n", stderr);
        return 2;
    }
    const int ox = std::atoi(argv[3]), oy = std::atoi(argv[4]);
    std::vector<Move> moves;
    std::vector<Present> presents;
    if (FILE* f = std::fopen(argv[1], "r")) {
        Move m;
        while (std::fscanf(f, "%lld %d %d", &m.at, &m.x, &m.y) == 3) moves.push_back(m);
        std::fclose(f);
    }
    if (FILE* f = std::fopen(argv[2], "r")) {
        Present p;
        while (std::fscanf(f, "%lld %lld %d %d %lld", &p.at, &p.taken, &p.x, &p.y, &p.started) == 5)
            presents.push_back(p);
        std::fclose(f);
    }
    if (moves.empty() || presents.empty()) {
        std::fprintf(stderr, "input_to_screen: %zu moves, %zu presents\n", moves.size(),
                     presents.size());
        return 1;
    }
    // For each present, the last move to its position sent before it; the
    // moves up to the furthest one shown so far are on the screen.
    std::vector<long long> latency, window_part, present_part;
    size_t shown_up_to = 0; // moves before this one are shown
    for (const Present& p : presents) {
        if (p.at < moves.front().at) continue;
        const int x = p.x + ox, y = p.y + oy;
        size_t j = std::upper_bound(moves.begin(), moves.end(), p.at,
                                    [](long long t, const Move& m) { return t < m.at; }) -
                   moves.begin();
        bool found = false;
        while (j > shown_up_to && !found) {
            --j;
            found = moves[j].x == x && moves[j].y == y;
        }
        if (!found) continue;
        window_part.push_back(p.at - p.taken);
        present_part.push_back(p.at - p.started);
        for (; shown_up_to <= j; ++shown_up_to) latency.push_back(p.at - moves[shown_up_to].at);
    }
    std::printf(
        "moves %zu of %zu median %lld p95 %lld p99 %lld max %lld window %lld present %lld\n",
        latency.size(), moves.size(), at_quantile(latency, 0.5) / 1000,
        at_quantile(latency, 0.95) / 1000, at_quantile(latency, 0.99) / 1000,
        at_quantile(latency, 1.0) / 1000, at_quantile(window_part, 0.5) / 1000,
        at_quantile(present_part, 0.5) / 1000);
    return latency.empty() ? 1 : 0;
}
