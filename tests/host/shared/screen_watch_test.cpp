// The window's look at the screen: the rows it takes from the model's marks
// and the rows the blinking adds, and whether the program or only a blink
// phase changed them.
#include <gtest/gtest.h>

#include <string>

#include "host/shared/screen_watch.h"

namespace {

using host::Change;

// The runs of marked rows, as "first-last" joined by spaces.
std::string runs(const platform::DirtyRows& rows) {
    std::string out;
    int first = 0, end = 0;
    for (int row = 0; rows.next_run(row, platform::DirtyRows::kRows, &first, &end); row = end)
        out.append(out.empty() ? "" : " ")
            .append(std::to_string(first))
            .append("-")
            .append(std::to_string(end - 1));
    return out;
}

struct Look {
    Change change;
    std::string rows;
};

struct TextScreen : testing::Test {
    platform::Machine machine;
    host::ScreenWatch watch;
    Look take(bool cursor_on, bool blink_on = true) {
        platform::DirtyRows rows;
        const Change change =
            watch.take_changes(machine, host::TextLook{9, blink_on, cursor_on}, &rows);
        return {change, runs(rows)};
    }
    void SetUp() override {
        machine.video.cursor[0] = 0x0203; // row 2, column 3
        const Look first = take(true);
        ASSERT_EQ(first.change, Change::content);
        ASSERT_EQ(first.rows, "0-511"); // the first look: every row
    }
};

TEST_F(TextScreen, NothingNewMarksNothing) {
    const Look l = take(true);
    EXPECT_EQ(l.change, Change::none);
    EXPECT_EQ(l.rows, "");
}

TEST_F(TextScreen, TheCursorsPhaseMarksItsRowOnly) {
    const Look l = take(false);
    EXPECT_EQ(l.change, Change::blink);
    EXPECT_EQ(l.rows, "32-47");
}

TEST_F(TextScreen, AMovedCursorMarksWhereItWasAndWhereItIs) {
    machine.video.cursor[0] = 0x1800; // row 24
    const Look l = take(true);
    EXPECT_EQ(l.change, Change::content);
    EXPECT_EQ(l.rows, "32-47 384-399");
    machine.video.cursor_shape = 0x2000; // hidden
    EXPECT_EQ(take(true).rows, "384-399");
}

TEST_F(TextScreen, TheCharactersPhaseMarksEveryRow) {
    const Look l = take(true, false);
    EXPECT_EQ(l.change, Change::blink);
    EXPECT_EQ(l.rows, "0-511");
}

TEST_F(TextScreen, AModeSetOrADacChangeMarksEveryRow) {
    ++machine.vga.generation; // what both do
    const Look l = take(true);
    EXPECT_EQ(l.change, Change::content);
    EXPECT_EQ(l.rows, "0-511");
}

} // namespace
