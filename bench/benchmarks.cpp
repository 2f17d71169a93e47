// The benchmarks, each figure next to the host work it is measured against.
#include "bench/benchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app/app.h"
#include "bench/allocations.h"
#include "bench/baselines.h"
#include "bench/program_run.h"
#include "gfx/vorq.h"
#include "host/shared/host.h"
#include "host/shared/present.h"
#include "pointer/pointer.h"
#include "ui/ui.h"

namespace bench {

namespace {

constexpr size_t kFrameBytes = 640u * 400u * 4u; // 1,024,000
constexpr size_t kScreenBytes = 4u * 64000u;     // what clear_screen stores: 256,000
constexpr int16_t kBarX = 101, kBarY = 50;       // x mod 4 = 1: all three passes run
constexpr int16_t kBarW = 200, kBarRows = 100;   // fill_bar takes h = rows - 1
constexpr int16_t kImageW = 100, kImageH = 100;

// A machine in the planar 640x400 mode, as set_graphics_mode leaves it, for
// the drawing routines; nothing of the program runs on it.
struct PlanarMachine {
    platform::Host host;
    platform::Machine machine{&host};
    PlanarMachine() {
        platform::attach(machine);
        set_graphics_mode(5, 0, 0); // VESA 640x400
    }
};

// Buffers for the baselines at fixed places: page-aligned, and each half a
// page off the one before it, so that a copy's loads never share the low 12
// address bits of the stores just made (which would make the time depend on
// where the allocator put them).
uint8_t* fixed_buffer(int slot) {
    constexpr size_t kStride = kFrameBytes + 4096 + 2048;
    alignas(4096) static uint8_t area[3 * kStride];
    return area + static_cast<size_t>(slot) * kStride;
}

// The image that put_image and its baseline take, in buffer 0.
const uint8_t* test_image(size_t bytes) {
    uint8_t* image = fixed_buffer(0);
    for (size_t i = 0; i < bytes; ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    return image;
}

// Fails the benchmark when its loop allocated, and shows the count.
void check_no_allocation(benchmark::State& state, uint64_t before) {
    const uint64_t made = allocation_count() - before;
    state.counters["allocations"] = static_cast<double>(made);
    if (made != 0) state.SkipWithError("the loop allocated on the heap");
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// ---- present ----------------------------------------------------------------

// Makes `path` the conversion taken while it lives, and puts back the one
// taken before; `ok` is false when the CPU lacks it.
struct PathTaken {
    host::ConvertPath before = host::convert_path();
    bool ok;
    explicit PathTaken(host::ConvertPath path) : ok(host::set_convert_path(path)) {}
    ~PathTaken() { host::set_convert_path(before); }
};

// The frame must be every pixel's DAC entry, as a plain lookup gives it.
bool frame_is_plain_lookup(const platform::Vga& vga, const host::Frame& frame) {
    for (size_t i = 0; i < frame.pixels.size(); ++i)
        if (frame.pixels[i] != vga.dac.rgba[vga.vram[i]]) return false;
    return true;
}

// The whole screen rendered again and again into a reused frame.
void render_loop(benchmark::State& state, const platform::Machine& m) {
    host::Frame frame;
    host::render(m, host::TextLook{}, &frame);
    if (frame.width != 640 || frame.height != 400) {
        state.SkipWithError("the screen is not 640x400");
        return;
    }
    if (!frame_is_plain_lookup(m.vga, frame)) {
        state.SkipWithError("the frame differs from a plain lookup through the DAC");
        return;
    }
    const uint64_t allocations = allocation_count();
    for (auto _ : state) {
        host::render(m, host::TextLook{}, &frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    check_no_allocation(state, allocations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrameBytes);
}

// Makes `path`, when one is named, the conversion taken while `*taken`
// lives; false, with the benchmark stopped, when the CPU lacks it.
bool take_path(benchmark::State& state, const host::ConvertPath* path,
               std::unique_ptr<PathTaken>* taken) {
    if (!path) return true;
    *taken = std::make_unique<PathTaken>(*path);
    if ((*taken)->ok) return true;
    state.SkipWithError("this CPU lacks the path");
    return false;
}

// The editor's screen by the path this CPU takes, or by the one named.
void present_editor(benchmark::State& state, const host::ConvertPath* path) {
    std::unique_ptr<PathTaken> taken;
    if (!take_path(state, path, &taken)) return;
    ProgramRun run;
    run.start();
    render_loop(state, run.machine());
}

void present(benchmark::State& state) {
    present_editor(state, nullptr);
}

void present_avx2_editor(benchmark::State& state) {
    const host::ConvertPath avx2 = host::ConvertPath::avx2;
    present_editor(state, &avx2);
}

void present_vbmi_editor(benchmark::State& state) {
    const host::ConvertPath vbmi = host::ConvertPath::vbmi;
    present_editor(state, &vbmi);
}

// Random planes through a random palette: nothing repeats, as in a picture
// with fine detail. By the path this CPU takes, or by the one named.
void present_random(benchmark::State& state, const host::ConvertPath* path) {
    std::unique_ptr<PathTaken> taken;
    if (!take_path(state, path, &taken)) return;
    PlanarMachine pm;
    platform::Vga& vga = pm.machine.vga;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (size_t i = 0; i < kFrameBytes / 4; ++i) vga.vram[i] = static_cast<uint8_t>(next() >> 24);
    for (int i = 0; i < 256; ++i) {
        const uint32_t v = next();
        const uint8_t c[3] = {static_cast<uint8_t>(v >> 10), static_cast<uint8_t>(v >> 18),
                              static_cast<uint8_t>(v >> 26)};
        vga.dac.set_entry(i, c);
    }
    render_loop(state, pm.machine);
}

void present_random_taken(benchmark::State& state) {
    present_random(state, nullptr);
}

void present_avx2_random(benchmark::State& state) {
    const host::ConvertPath avx2 = host::ConvertPath::avx2;
    present_random(state, &avx2);
}

// The lookup that render takes on CPUs without AVX2, written out here:
// every pixel's DAC entry in turn.
void present_plain_lookup(benchmark::State& state) {
    ProgramRun run;
    run.start();
    const platform::Vga& vga = run.machine().vga;
    std::vector<uint32_t> frame(640u * 400u);
    for (auto _ : state) {
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = vga.dac.rgba[vga.vram[i]];
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrameBytes);
}

// What a front end does to show what changed: takes the model's marks and
// renders only their rows into the frame it presented last. Gives the rows
// it rendered.
int present_changes(platform::Machine& m, host::Frame* frame) {
    platform::DirtyRows rows = platform::take_dirty_rows(m);
    host::render_rows(m, host::TextLook{}, &rows, frame);
    benchmark::DoNotOptimize(frame->pixels.data());
    return rows.count(frame->height);
}

// The editor started, and its whole screen rendered once.
struct EditorPresented {
    ProgramRun run;
    host::Frame frame;
    EditorPresented() {
        run.start();
        present_changes(run.machine(), &frame);
    }
};

// The pointer moves one pixel, the editor draws it (not timed), and the
// rows that changed are rendered.
void present_after_pointer_move(benchmark::State& state) {
    EditorPresented editor;
    platform::Machine& m = editor.run.machine();
    host::Frame& frame = editor.frame;
    int step = 1, most_rows = 0;
    const uint64_t allocations = allocation_count();
    for (auto _ : state) {
        m.mouse.move(step, 0);
        step = -step;
        editor_pass();
        const Clock::time_point start = Clock::now();
        const int rows = present_changes(m, &frame);
        state.SetIterationTime(seconds(Clock::now() - start));
        most_rows = std::max(most_rows, rows);
    }
    check_no_allocation(state, allocations);
    state.counters["rows"] = most_rows;
    host::Frame whole;
    host::render(m, host::TextLook{}, &whole);
    if (most_rows == 0 || most_rows > 64)
        state.SkipWithError("the move did not mark a few rows");
    else if (whole.pixels != frame.pixels)
        state.SkipWithError("the frame of marked rows differs from the whole screen rendered");
}

// The same on the resting editor screen: nothing is marked, nothing rendered.
void present_nothing_changed(benchmark::State& state) {
    EditorPresented editor;
    platform::Machine& m = editor.run.machine();
    host::Frame& frame = editor.frame;
    int rows = 0;
    const uint64_t allocations = allocation_count();
    for (auto _ : state) rows += present_changes(m, &frame);
    check_no_allocation(state, allocations);
    if (rows != 0) state.SkipWithError("the resting screen had rows to render");
}

void present_memcpy(benchmark::State& state) {
    uint8_t* const from = fixed_buffer(0);
    uint8_t* const to = fixed_buffer(1);
    std::memset(from, 1, kFrameBytes);
    std::memset(to, 0, kFrameBytes);
    for (auto _ : state) {
        std::memcpy(to, from, kFrameBytes);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrameBytes);
}

// ---- clear_screen -------------------------------------------------------------

void clear_screen_bench(benchmark::State& state) {
    PlanarMachine pm;
    const uint64_t allocations = allocation_count();
    for (auto _ : state) {
        clear_screen(UI_DARK);
        benchmark::ClobberMemory();
    }
    check_no_allocation(state, allocations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kScreenBytes);
}

void clear_screen_memset(benchmark::State& state) {
    uint8_t* const planes = fixed_buffer(1);
    for (auto _ : state) {
        std::memset(planes, UI_DARK, kScreenBytes);
        benchmark::DoNotOptimize(planes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kScreenBytes);
}

// ---- fill_bar -------------------------------------------------------------------

constexpr size_t kBarBytes = static_cast<size_t>(kBarW) * kBarRows; // 20,000

void fill_bar_bench(benchmark::State& state) {
    PlanarMachine pm;
    uint8_t colour = 1;
    const uint64_t allocations = allocation_count();
    for (auto _ : state) {
        fill_bar(kBarX, kBarY, kBarW, kBarRows - 1, colour);
        benchmark::ClobberMemory();
    }
    check_no_allocation(state, allocations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBarBytes);
}

void fill_bar_plain_loop(benchmark::State& state) {
    uint8_t* const array = fixed_buffer(1);
    for (auto _ : state) {
        plain_fill(array, kBarBytes, 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBarBytes);
}

void fill_bar_memset(benchmark::State& state) {
    uint8_t* const array = fixed_buffer(1);
    for (auto _ : state) {
        std::memset(array, 1, kBarBytes);
        benchmark::DoNotOptimize(array);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBarBytes);
}

// ---- put_image --------------------------------------------------------------------

constexpr size_t kImageBytes = static_cast<size_t>(kImageW) * kImageH; // 10,000

void put_image_bench(benchmark::State& state) {
    PlanarMachine pm;
    const uint8_t* const image = test_image(kImageBytes);
    const uint64_t allocations = allocation_count();
    for (auto _ : state) {
        put_image(kBarX, kBarY, kImageW, kImageH, image);
        benchmark::ClobberMemory();
    }
    check_no_allocation(state, allocations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}

void put_image_plain_loop(benchmark::State& state) {
    const uint8_t* const image = test_image(kImageBytes);
    uint8_t* const array = fixed_buffer(1);
    for (auto _ : state) {
        plain_copy(array, image, kImageBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}

void put_image_memcpy(benchmark::State& state) {
    const uint8_t* const image = test_image(kImageBytes);
    uint8_t* const array = fixed_buffer(1);
    for (auto _ : state) {
        std::memcpy(array, image, kImageBytes);
        benchmark::DoNotOptimize(array);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}

// ---- the editor pass ----------------------------------------------------------------

void editor_pass_resting(benchmark::State& state) {
    ProgramRun run;
    run.start();
    const uint64_t before = screen_digest(run.machine());
    const uint64_t allocations = allocation_count();
    for (auto _ : state) editor_pass();
    check_no_allocation(state, allocations);
    if (screen_digest(run.machine()) != before)
        state.SkipWithError("a resting pass changed the screen");
}

void empty_model_poll(benchmark::State& state) {
    ProgramRun run;
    run.start();
    const uint64_t allocations = allocation_count();
    for (auto _ : state) {
        platform::Regs regs;
        regs.ax = 0x000B; // motion counters, with no motion made
        platform::int33(regs);
        benchmark::DoNotOptimize(regs);
    }
    check_no_allocation(state, allocations);
}

void editor_pass_moving(benchmark::State& state) {
    ProgramRun run;
    run.start();
    const int16_t home = pointer_state.pos_x;
    int step = 1;
    const uint64_t allocations = allocation_count();
    for (auto _ : state) {
        run.machine().mouse.move(step, 0);
        step = -step;
        editor_pass();
    }
    check_no_allocation(state, allocations);
    // Each pass moved the pointer one pixel, away from home and back; the
    // readouts show where it was when the pass began.
    const int64_t n = state.iterations();
    if (n > 0 &&
        (pointer_state.pos_x != home + (n & 1) || pass_state.last_x != home + ((n - 1) & 1)))
        state.SkipWithError("the pointer did not follow the mouse");
}

// ---- start-up -----------------------------------------------------------------------

void start_up_bench(benchmark::State& state) {
    static uint64_t first_digest = 0;
    for (auto _ : state) {
        auto run = std::make_unique<ProgramRun>();
        state.SetIterationTime(seconds(run->start()));
        // Every run must build the same screen as the first one.
        const uint64_t digest = screen_digest(run->machine());
        if (first_digest == 0) first_digest = digest;
        if (digest != first_digest) {
            state.SkipWithError("a start-up built a different screen");
            break;
        }
        run.reset();
    }
}

// ---- the suite ----------------------------------------------------------------------

// Every benchmark, each named here alone; the figures and comparisons below
// take them by these constants.
constexpr Benchmark kPresentMemcpy{"present/memcpy_1024000", "memcpy of 1,024,000 bytes",
                                   present_memcpy};
constexpr Benchmark kPresent{"present", "present: the editor screen by the path this CPU takes",
                             present};
constexpr Benchmark kPresentRandom{"present/random",
                                   "present: random planes and palette by the path this CPU takes",
                                   present_random_taken};
constexpr Benchmark kPresentAvx2Editor{
    "present/avx2_editor", "present: the editor screen, AVX2 path", present_avx2_editor};
constexpr Benchmark kPresentAvx2Random{
    "present/avx2_random", "present: random planes and palette, AVX2 path", present_avx2_random};
constexpr Benchmark kPresentVbmiEditor{
    "present/vbmi_editor", "present: the editor screen, VBMI path", present_vbmi_editor};
constexpr Benchmark kPresentAfterPointerMove{"present/after_pointer_move",
                                             "present after a one-pixel pointer move (marked rows)",
                                             present_after_pointer_move, Timing::manual};
constexpr Benchmark kPresentNothingChanged{"present/nothing_changed",
                                           "present when nothing changed", present_nothing_changed};
constexpr Benchmark kPresentPlainLookup{
    "present/plain_lookup", "present's plain lookup (the path without AVX2)", present_plain_lookup};
constexpr Benchmark kClearScreenMemset{"clear_screen/memset_256000", "memset of 256,000 bytes",
                                       clear_screen_memset};
constexpr Benchmark kClearScreen{"clear_screen", "clear_screen: 16,000 dword stores, all planes",
                                 clear_screen_bench};
constexpr Benchmark kFillBarPlainLoop{"fill_bar_200x100/plain_loop_20000",
                                      "plain loop, 20,000 byte stores", fill_bar_plain_loop};
constexpr Benchmark kFillBarMemset{"fill_bar_200x100/memset_20000", "memset of 20,000 bytes",
                                   fill_bar_memset};
constexpr Benchmark kFillBar{"fill_bar_200x100", "fill_bar of 200x100", fill_bar_bench};
constexpr Benchmark kPutImagePlainLoop{"put_image_100x100/plain_loop_10000",
                                       "plain loop, 10,000 byte copies", put_image_plain_loop};
constexpr Benchmark kPutImageMemcpy{"put_image_100x100/memcpy_10000", "memcpy of 10,000 bytes",
                                    put_image_memcpy};
constexpr Benchmark kPutImage{"put_image_100x100", "put_image of 100x100", put_image_bench};
constexpr Benchmark kEmptyModelPoll{"editor_pass/empty_model_poll", "one empty model poll",
                                    empty_model_poll};
constexpr Benchmark kEditorPassResting{"editor_pass/resting", "editor_pass, pointer resting",
                                       editor_pass_resting};
constexpr Benchmark kEditorPassMoving{"editor_pass/moving", "editor_pass, pointer moving one pixel",
                                      editor_pass_moving};
constexpr Benchmark kStartUp{"start_up", "start-up, Enter to the first editor pass", start_up_bench,
                             Timing::manual_ms};

} // namespace

// In the order they run: each figure right after its baseline, so that
// both see the machine in the same state.
const Benchmark* const benchmarks[] = {
    &kPresentMemcpy,
    &kPresent,
    &kPresentRandom,
    &kPresentAvx2Editor,
    &kPresentAvx2Random,
    &kPresentVbmiEditor,
    &kPresentAfterPointerMove,
    &kPresentNothingChanged,
    &kPresentPlainLookup,
    &kClearScreenMemset,
    &kClearScreen,
    &kFillBarPlainLoop,
    &kFillBarMemset,
    &kFillBar,
    &kPutImagePlainLoop,
    &kPutImageMemcpy,
    &kPutImage,
    &kEmptyModelPoll,
    &kEditorPassResting,
    &kEditorPassMoving,
    &kStartUp,
};
const size_t benchmark_count = sizeof benchmarks / sizeof benchmarks[0];

// The store paths' ratios before the row marks, on the machine of the
// figures in README.md (commit 4271689, the medians of one bench/run): the marks
// may make them at most 10% slower.
constexpr double kClearScreenBefore = 1.04, kFillBarBefore = 1.10, kPutImageBefore = 2.41;
constexpr double kMarksAllowance = 1.10;

const char* path_taken() {
    return host::convert_path_name(host::convert_path());
}

const Figure figures[] = {
    {.benchmark = &kPresent, .baseline = &kPresentMemcpy, .target = Target::ratio, .limit = 1.5},
    {.benchmark = &kPresentRandom,
     .baseline = &kPresentMemcpy,
     .target = Target::ratio,
     .limit = 2.0},
    {.benchmark = &kPresentAvx2Editor,
     .baseline = &kPresentMemcpy,
     .target = Target::ratio,
     .limit = 1.5,
     .path = "avx2"},
    {.benchmark = &kPresentAvx2Random,
     .baseline = &kPresentMemcpy,
     .target = Target::ratio,
     .limit = 2.0,
     .path = "avx2"},
    {.benchmark = &kPresentAfterPointerMove,
     .baseline = &kPresentMemcpy,
     .target = Target::ratio,
     .limit = 0.3},
    {.benchmark = &kPresentNothingChanged,
     .baseline = &kPresentMemcpy,
     .target = Target::ratio,
     .limit = 0.01},
    {.benchmark = &kClearScreen,
     .baseline = &kClearScreenMemset,
     .target = Target::ratio,
     .limit = kClearScreenBefore * kMarksAllowance},
    {.benchmark = &kFillBar,
     .baseline = &kFillBarPlainLoop,
     .target = Target::ratio,
     .limit = kFillBarBefore * kMarksAllowance},
    {.benchmark = &kPutImage,
     .baseline = &kPutImagePlainLoop,
     .target = Target::ratio,
     .limit = kPutImageBefore * kMarksAllowance},
    {.benchmark = &kEditorPassResting,
     .baseline = &kEmptyModelPoll,
     .target = Target::seconds,
     .limit = 300e-9},
    {.benchmark = &kEditorPassMoving, .target = Target::seconds, .limit = 10e-6},
    {.benchmark = &kStartUp, .target = Target::seconds, .limit = 5e-3},
};
const size_t figure_count = sizeof figures / sizeof figures[0];

// Further comparisons shown below the table, without a target.
const Comparison comparisons[] = {
    {.benchmark = &kPresentPlainLookup, .against = &kPresentMemcpy},
    {.benchmark = &kPresentVbmiEditor, .against = &kPresentMemcpy},
    {.benchmark = &kFillBar, .against = &kFillBarMemset},
    {.benchmark = &kPutImage, .against = &kPutImageMemcpy},
};
const size_t comparison_count = sizeof comparisons / sizeof comparisons[0];

void register_benchmarks() {
    for (const Benchmark* b : benchmarks) {
        auto* registered = benchmark::RegisterBenchmark(b->name, b->run);
        if (b->timing != Timing::automatic) registered->UseManualTime();
        if (b->timing == Timing::manual_ms) registered->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
