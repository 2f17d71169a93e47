// The window's pacing: when it checks the screen, how long a poll of the
// program waits, and when the window falls idle and sleeps until the next
// check that is due.
#include <gtest/gtest.h>

#include "host/window/pacing.h"

namespace {

using host::Clock;
using std::chrono::milliseconds;

constexpr auto kNever = Clock::time_point::max();

enum class Shown { same, blink, content };

// A pacer with a 60 Hz refresh that has just presented the first frame,
// after input, at `start`; `call` is one input call of the program.
struct Paced {
    host::Pacer pacer;
    Clock::time_point start = Clock::now();
    bool checked = false; // the last call checked at the screen
    Paced() {
        pacer.input_arrived(start);
        EXPECT_TRUE(pacer.check_due(start, true, kNever));
        pacer.presented(start, true);
        // The program's next call comes within the refresh: the checks
        // brought forward by the input wait for the next refresh.
        EXPECT_FALSE(pacer.check_due(start, false, kNever));
    }
    Clock::time_point at(int ms) const { return start + milliseconds(ms); }
    // A call at `ms` that checks the screen if a check is due (and presents when the
    // screen shows something new), then asks how long to wait.
    host::Wait call(int ms, Shown shown = Shown::same, Clock::time_point due = kNever,
                    bool key_wait = false) {
        const Clock::time_point now = at(ms);
        checked = pacer.check_due(now, false, due);
        const bool presents = checked && shown != Shown::same;
        if (presents) pacer.presented(now, shown == Shown::content);
        return pacer.wait(now, false, presents, key_wait, due);
    }
};

TEST(WindowPacing, ARunningProgramWaitsAMillisecondAtMostUntilTheWindowFallsIdle) {
    Paced p;
    // Nothing new within the refresh: the poll waits one millisecond.
    host::Wait w = p.call(5);
    EXPECT_FALSE(p.checked);
    EXPECT_EQ(w.ms, 1);
    EXPECT_FALSE(w.idle);
    // A look once a refresh.
    p.call(17);
    EXPECT_TRUE(p.checked);
    // 299 ms without input or change: still awake.
    w = p.call(299);
    EXPECT_EQ(w.ms, 1);
    EXPECT_FALSE(w.idle);
    // From 300 ms on it sleeps in the event wait: until the next due look,
    // or a second at most.
    w = p.call(301, Shown::same, p.at(551));
    EXPECT_EQ(w.ms, 250);
    EXPECT_TRUE(w.idle);
    w = p.call(302);
    EXPECT_TRUE(w.idle);
    EXPECT_GE(w.ms, 990);
    EXPECT_LE(w.ms, 1000);
}

TEST(WindowPacing, AnIdleWindowChecksOnlyWhenACheckIsDue) {
    Paced p;
    p.call(400);
    EXPECT_TRUE(p.checked); // the look that the first input brought forward
    p.call(420, Shown::same, p.at(600));
    EXPECT_FALSE(p.checked);
    p.call(599, Shown::same, p.at(600));
    EXPECT_FALSE(p.checked);
    // A present of the blinking alone leaves the window idle.
    host::Wait w = p.call(600, Shown::blink, p.at(600));
    EXPECT_TRUE(p.checked);
    EXPECT_EQ(w.ms, 0); // it drew this call
    w = p.call(601, Shown::same, p.at(867));
    EXPECT_TRUE(w.idle);
    EXPECT_EQ(w.ms, 266);
    // A change of the screen's content wakes it for a while.
    p.call(867, Shown::content, p.at(867));
    EXPECT_TRUE(p.checked);
    w = p.call(868);
    EXPECT_FALSE(w.idle);
    EXPECT_EQ(w.ms, 1);
    EXPECT_TRUE(p.call(1168).idle);
}

TEST(WindowPacing, InputEndsTheSleepAndIsCheckedOnTheNextCall) {
    Paced p;
    ASSERT_TRUE(p.call(2000).idle);
    p.pacer.input_arrived(p.at(2001));
    // The call that brought input waits no more; the next calls look.
    EXPECT_EQ(p.pacer.wait(p.at(2001), true, false, false, kNever).ms, 0);
    EXPECT_EQ(p.call(2001).ms, 0);
    EXPECT_TRUE(p.checked);
    p.call(2002, Shown::content);
    EXPECT_TRUE(p.checked);
    // Presents half a refresh (8.3 ms) apart at least, even right after
    // input; the look comes as soon as one may be made.
    p.pacer.input_arrived(p.at(2005));
    p.call(2005);
    EXPECT_FALSE(p.checked);
    p.call(2010);
    EXPECT_FALSE(p.checked);
    p.call(2011);
    EXPECT_TRUE(p.checked);
}

TEST(WindowPacing, PresentsAfterInputComeWithinARefreshOfTheMode) {
    Paced p;
    // On a 30 Hz display, presents after input are half the mode's refresh
    // (70 Hz: 7.1 ms) apart, not half the display's.
    p.pacer.set_refresh(std::chrono::microseconds(33333));
    p.pacer.input_arrived(p.at(1));
    p.call(1);
    EXPECT_FALSE(p.checked);
    p.call(7);
    EXPECT_FALSE(p.checked);
    p.call(8);
    EXPECT_TRUE(p.checked);
}

TEST(WindowPacing, AProgramWaitingForAKeySleepsUntilTheNextLook) {
    Paced p;
    // Awake: until the look that the first input brought forward, half a
    // refresh after its present.
    host::Wait w = p.call(1, Shown::same, kNever, true);
    EXPECT_EQ(w.ms, 8);
    EXPECT_FALSE(w.idle);
    // Idle: until the cursor's blink changes.
    w = p.call(500, Shown::same, p.at(534), true);
    EXPECT_EQ(w.ms, 34);
    EXPECT_TRUE(w.idle);
}

TEST(WindowPacing, BlinkChangesAreDueExactlyWhenAPhaseThatShowsTurns) {
    const Clock::time_point now = Clock::now();
    EXPECT_EQ(host::next_blink_change(now, false, false), kNever);
    struct Case {
        bool cursor, characters;
        milliseconds longest;
    } cases[] = {{true, false, milliseconds(267)},
                 {false, true, milliseconds(533)},
                 {true, true, milliseconds(267)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cursor " << c.cursor << ", characters " << c.characters);
        const Clock::time_point at = host::next_blink_change(now, c.cursor, c.characters);
        ASSERT_GT(at, now);
        EXPECT_LE(at - now, c.longest);
        const host::TextLook before = host::blink_at(at - std::chrono::microseconds(1));
        const host::TextLook after = host::blink_at(at);
        EXPECT_TRUE((c.cursor && before.cursor_on != after.cursor_on) ||
                    (c.characters && before.blink_on != after.blink_on));
        // Nothing that shows turns before then.
        const host::TextLook first = host::blink_at(now);
        if (c.cursor) {
            EXPECT_EQ(first.cursor_on, before.cursor_on);
        }
        if (c.characters) {
            EXPECT_EQ(first.blink_on, before.blink_on);
        }
    }
}

} // namespace
