// The recorder on a machine changed by hand between its two looks at an
// input call: where it places each change, how it counts a key wait, the
// motion it cannot write as one `move`, key words without a name, the
// header, and a recording started late.
#include <gtest/gtest.h>

#include <string>

#include "host/shared/recording.h"
#include "platform/model/machine.h"

namespace {

using platform::InputCall;
using platform::Machine;

// One input call: `change` is what the front end does at it.
template <typename Change>
void call(host::Recorder& r, Machine& m, InputCall kind, Change change, double ms = 0) {
    r.before(m);
    change(m);
    r.after(m, kind, ms);
}
void call(host::Recorder& r, Machine& m, InputCall kind) {
    call(r, m, kind, [](Machine&) {});
}

// The recording's lines after its header, without the header's comments.
std::string body(host::Recorder& r) {
    const std::string text = r.take_text();
    const size_t at = text.find("# recording\n");
    return at == std::string::npos ? text : text.substr(at + 12);
}

TEST(Recorder, PlacesEachChangeByTheCallsSinceTheLastAndAKeyWaitCountsOnce) {
    Machine m;
    host::Recorder r;
    r.start({"test", "2027-01-01T00:00:00Z"}, 0);
    call(r, m, InputCall::key_status);
    call(
        r, m, InputCall::mouse, [](Machine& m) { m.mouse.move(3, -2); }, 10);
    call(r, m, InputCall::mouse);
    call(
        r, m, InputCall::mouse, [](Machine& m) { m.mouse.buttons |= 2; }, 10);
    // A wait for a key: asked five times, a key at the fifth.
    for (int i = 0; i < 4; ++i) call(r, m, InputCall::key_wait);
    call(
        r, m, InputCall::key_wait, [](Machine& m) { m.keyboard.store(0x1C0D); }, 25.7);
    m.keyboard.take();
    call(
        r, m, InputCall::key_status, [](Machine& m) { m.mouse.buttons &= ~2; }, 40);
    r.stop(41);
    EXPECT_EQ(body(r), "at 0\n"
                       "calls 2\nat 10\nmove 3 -2\n"
                       "calls 2\npress right\n"
                       "calls 1\nat 25\nstroke enter\n"
                       "calls 1\nat 40\nrelease right\n# end of the recording\n");
}

TEST(Recorder, WritesTheCountersChangeInStepsThatFitAndKeyWordsWithoutANameInHex) {
    Machine m;
    host::Recorder r;
    r.start({"test", ""}, 0);
    m.mouse.motion_x = 30000;
    m.mouse.motion_y = -5;
    // Set outright to the far end, as the seamless mouse sets them.
    call(r, m, InputCall::mouse, [](Machine& m) {
        m.mouse.motion_x = -30000;
        m.mouse.motion_y = 7;
    });
    call(r, m, InputCall::key_status, [](Machine& m) {
        m.keyboard.store(0x1C0A); // Ctrl+Enter
        m.keyboard.store(0x0423); // '#', which would start a comment
        m.keyboard.store(0x0000); // Ctrl+Break
        m.keyboard.store(0x1E41); // 'A'
    });
    EXPECT_EQ(body(r), "at 0\ncalls 1\nmove -32768 12\nmove -27232 0\n"
                       "calls 1\nstroke 0x1C0A\nstroke 0x0423\nstroke ctrl+break\nstroke A\n");
}

TEST(Recorder, ALateStartHoldsTheInputBeforeItWithoutPaceAndOnlyThenItsCaptures) {
    Machine m;
    host::Recorder r;
    call(
        r, m, InputCall::key_wait, [](Machine& m) { m.keyboard.store(0x5000); }, 5);
    m.keyboard.take();
    r.capture("before.png"); // not recording: no line
    call(r, m, InputCall::key_wait);
    r.start({"window", "2027-01-03T22:50:11Z", 1234, 99, platform::DacReadIndexRule::unchanged},
            300);
    call(
        r, m, InputCall::key_wait, [](Machine& m) { m.keyboard.store(0x1C0D); }, 400);
    r.capture("shot.png");
    call(
        r, m, InputCall::key_status, [](Machine&) {}, 450);
    const std::string text = r.take_text();
    EXPECT_EQ(text, "# vellumark recording\n# version 0.1.0\n# front-end window\n"
                    "# date 2027-01-03T22:50:11Z\n# near-heap 1234\n# far-heap 99\n"
                    "# dac-read-index unchanged\n"
                    "# the input before the recording started\ncalls 1\nstroke down\n"
                    "# recording\nat 300\ncalls 1\nat 400\nstroke enter\ncalls 1\nat 450\n"
                    "capture shot.png\n");
}

TEST(Recorder, VersionsCompareByTheirNumbers) {
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {{"0.1.0", "0.1.0", 0},
                 {"0.1.0", "0.2.0", -1},
                 {"0.10.0", "0.9.9", 1},
                 {"1.0.0", "0.99.99", 1},
                 {"0.1.1", "0.1.0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        int order = 99;
        ASSERT_TRUE(host::compare_versions(c.a, c.b, &order));
        EXPECT_EQ(order, c.order);
    }
    int order = 0;
    for (const char* bad : {"", "1", "1.0", "1.0.x", "1.0.0.0", "-1.0.0", "1..0"})
        EXPECT_FALSE(host::compare_versions(bad, "0.1.0", &order)) << bad;
}

} // namespace
