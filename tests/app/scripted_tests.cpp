// Scripted runs of the vellumark binary, checked from its dumps: a click on
// every button, a drawing tool that stays down, and a tour of the screen's
// edges that must leave the screen as it was.
#include <string>
#include <vector>

#include "app/app.h"
#include "font/font.h"
#include "gfx/vorq.h"
#include "tests/app/button_table.h"
#include "tests/app/editor_test.h"
#include "tests/app/help_texts.h"
#include "tests/app/script_run.h"
#include "tests/support/test_machine.h"
#include "ui/ui.h"

namespace {

using app_test::Rect;
using app_test::ScriptRun;
using app_test::VramDump;

// Renders the expected texts with the program's own font on a machine of
// the test's, and compares them with a run's dumps.
class ScriptedRunTest : public testing_support::MachineTest {
  protected:
    Font font{};
    uint8_t glyphs[FONT_GLYPH_BLOCK] = {};

    void SetUp() override {
        MachineTest::SetUp();
        enter_planar_mode();
        machine.dos.current_directory = app_test::build_root();
        ASSERT_EQ(font_load("DATA\\FONT37.FNT", &font, glyphs), FONT_LOADED);
    }
    void TearDown() override { font_select(nullptr); }

    // A field as the pass writes it: cleared to 0, then the text in colour
    // base 251 at its corner.
    std::vector<uint8_t> field(const Rect& r, const std::string& text) {
        fill_bar(static_cast<int16_t>(r.x0), static_cast<int16_t>(r.y0),
                 static_cast<int16_t>(r.x1 - r.x0 + 1), static_cast<int16_t>(r.y1 - r.y0), 0);
        draw_shadow_text(text.c_str(), static_cast<int16_t>(r.x0), static_cast<int16_t>(r.y0), 0);
        std::vector<uint8_t> v;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) v.push_back(pixel(x, y));
        return v;
    }
    // Reports the first pixel of `r` in the dump that differs from `want`.
    static bool same(const VramDump& dump, const Rect& r, const std::vector<uint8_t>& want,
                     const std::string& what) {
        const int w = r.x1 - r.x0 + 1;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const uint8_t v = want[(y - r.y0) * w + (x - r.x0)];
                if (dump.pixel(x, y) != v) {
                    ADD_FAILURE() << what << ": (" << x << ", " << y << ") is "
                                  << int(dump.pixel(x, y)) << ", want " << int(v);
                    return false;
                }
            }
        return true;
    }
    // The text a dump shows in a field, read cell by cell: each character
    // takes 4 columns (3 of glyph, 1 of spacing that its shadow reaches) and
    // 9 rows, so each cell is matched alone against every printable
    // character drawn as the pass draws it. '?' marks a cell that is none.
    std::string screen_text(const VramDump& dump, const Rect& r) {
        const int cells = (r.x1 - r.x0 + 1) / 4;
        std::string text;
        for (int i = 0; i < cells; ++i) {
            char found = '?';
            for (int c = ' '; c <= '~' && found == '?'; ++c) {
                const std::vector<uint8_t> cell = field({0, 60, 3, 69}, std::string(1, char(c)));
                bool match = true;
                for (int y = 0; y < 9 && match; ++y)
                    for (int x = 0; x < 4 && match; ++x)
                        match = dump.pixel(r.x0 + 4 * i + x, r.y0 + y) == cell[y * 4 + x];
                if (match) found = static_cast<char>(c);
            }
            text += found;
        }
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    static void expect_ended(const ScriptRun& run) { ASSERT_EQ(run.status, 0) << run.output; }
};

struct Size {
    int width, height;
};

Size button_size(const app_test::TableButton& t) {
    static const app_test::ImageFile small =
        app_test::read_image_file(app_test::build_root() + "/DATA/BUTTON3S.DAT");
    static const app_test::ImageFile medium =
        app_test::read_image_file(app_test::build_root() + "/DATA/BUTTON3M.DAT");
    switch (t.face) {
    case app_test::Face::small:
        return {small.width, small.height};
    case app_test::Face::medium:
        return {medium.width, medium.height};
    default:
        return {t.width, t.height};
    }
}

// Every help text, slot by slot: a click on the slot's button shows its
// handle and the text; a slot without a button holds the empty text.
TEST_F(ScriptedRunTest, EveryButtonShowsItsHandleAndHelpText) {
    app_test::Script script;
    script.line("key enter").passes(2);
    for (int h = 1; h <= 86; ++h) {
        const app_test::TableButton& t = app_test::kButtonTable[h - 1];
        const Size s = button_size(t);
        ASSERT_GT(s.width, 0);
        script.move_to(t.x + s.width / 2, t.y + s.height / 2).passes(2).click();
        script.dump_vram("click-" + std::to_string(h) + ".vram");
    }
    script.line("key esc");
    const ScriptRun run = app_test::run_script("clicks", script);
    expect_ended(run);

    for (int slot = 0; slot < HELP_SLOTS && !HasFailure(); ++slot) {
        const app_test::HelpText& want = app_test::kHelpTexts[slot];
        ASSERT_EQ(want.slot, slot) << "the table of help texts is in slot order";
        int handle = 0;
        for (int h = 1; h <= 86; ++h)
            if (app_test::kButtonTable[h - 1].slot == slot) handle = h;
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", \"" << want.text << "\"");
        if (*want.text == '\0') {
            EXPECT_EQ(handle, 0) << "a slot without a text has no button";
            EXPECT_STREQ(help_texts[slot], "");
            continue;
        }
        ASSERT_NE(handle, 0) << "no button shows this text";
        SCOPED_TRACE(testing::Message() << "click on handle " << handle);
        const VramDump dump =
            app_test::read_vram(run.path("click-" + std::to_string(handle) + ".vram"));
        ASSERT_TRUE(dump.complete());
        same(dump, app_test::kHandleField, field(app_test::kHandleField, std::to_string(handle)),
             "handle field");
        if (!same(dump, app_test::kHelpLine, field(app_test::kHelpLine, want.text), "help line"))
            ADD_FAILURE() << "the help line reads \"" << screen_text(dump, app_test::kHelpLine)
                          << "\", want \"" << want.text << "\"";
    }
}

TEST_F(ScriptedRunTest, DrawingToolStaysDownUntilTheNextClick) {
    const app_test::ImageFile faces =
        app_test::read_image_file(app_test::build_root() + "/DATA/BUTTON3M.DAT");
    ASSERT_EQ(faces.count, 46);
    // Handle 19, pixel drawing, at (76, 268): up face 0, down face 23.
    const int x0 = 76, y0 = 268, w = faces.width, h = faces.height;
    app_test::Script script;
    script.line("key enter").passes(2);
    for (const char* dump : {"first.vram", "second.vram"}) {
        script.move_to(x0 + w / 2, y0 + h / 2).passes(2).click();
        // Off the button, so that the dump shows the face whole.
        script.move_to(60, 340).passes(2).dump_vram(dump);
    }
    script.line("key esc");
    const ScriptRun run = app_test::run_script("tool", script);
    expect_ended(run);

    struct Expect {
        const char* dump;
        int face;
    };
    for (const Expect& e : {Expect{"first.vram", 23}, Expect{"second.vram", 0}}) {
        SCOPED_TRACE(e.dump);
        const VramDump dump = app_test::read_vram(run.path(e.dump));
        ASSERT_TRUE(dump.complete());
        const uint8_t* image = faces.image(e.face);
        same(dump, {x0, y0, x0 + w - 1, y0 + h - 1}, std::vector<uint8_t>(image, image + w * h),
             "button face");
        // And its colour-0 frame around it.
        for (int x = x0 - 1; x <= x0 + w; ++x) {
            EXPECT_EQ(dump.pixel(x, y0 - 1), 0);
            EXPECT_EQ(dump.pixel(x, y0 + h), 0);
        }
    }
}

TEST_F(ScriptedRunTest, EdgesAndCornersLeaveTheScreenAsItWas) {
    app_test::Script script;
    script.line("key enter").passes(2).dump_vram("start.vram");
    struct Stop {
        int x, y;
        std::string dump;
    };
    std::vector<Stop> stops;
    auto stop = [&](int dx, int dy) {
        script.move(dx, dy).passes(2);
        stops.push_back({script.x(), script.y(), "stop-" + std::to_string(stops.size()) + ".vram"});
        script.dump_vram(stops.back().dump);
    };
    // Each edge in steps, each corner reached by moving far past it.
    stop(-1000, 0);
    stop(0, -1000);
    for (int i = 0; i < 7; ++i) stop(80, 0);
    stop(1000, 0);
    for (int i = 0; i < 4; ++i) stop(0, 80);
    stop(0, 1000);
    for (int i = 0; i < 7; ++i) stop(-80, 0);
    stop(-1000, 0);
    for (int i = 0; i < 4; ++i) stop(0, -80);
    stop(0, -1000);
    stop(100, 100);
    script.line("key esc");
    ASSERT_EQ(stops.front().x, 0);
    ASSERT_EQ(stops.back().x, 100);
    ASSERT_EQ(stops.back().y, 100);
    const ScriptRun run = app_test::run_script("edges", script);
    expect_ended(run);

    const VramDump start = app_test::read_vram(run.path("start.vram"));
    ASSERT_TRUE(start.complete());
    // What may differ: the X, Y and colour readouts, the swatch, and the
    // pointer's visible block. Everything else, the memory behind the page
    // where the pointer's save-under reaches at the bottom edge included,
    // must be byte for byte as before the first move.
    const Rect readouts[] = {app_test::kXReadout, app_test::kYReadout, app_test::kColourReadout,
                             app_test::kSwatch};
    for (const Stop& s : stops) {
        SCOPED_TRACE(testing::Message() << "pointer at (" << s.x << ", " << s.y << ")");
        const VramDump dump = app_test::read_vram(run.path(s.dump));
        ASSERT_TRUE(dump.complete());
        for (uint32_t i = 0; i < dump.bytes.size(); ++i) {
            if (dump.bytes[i] == start.bytes[i]) continue;
            const int plane = static_cast<int>(i >> 16), offset = static_cast<int>(i & 0xFFFF);
            const int x = (offset % 160) * 4 + plane, y = offset / 160;
            bool allowed = offset < 64000 && x >= s.x && x < s.x + 9 && y >= s.y && y < s.y + 9;
            for (const Rect& r : readouts)
                allowed |= offset < 64000 && x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
            if (!allowed) {
                ADD_FAILURE() << "plane " << plane << " offset " << offset << " (" << x << ", " << y
                              << ") changed from " << int(start.bytes[i]) << " to "
                              << int(dump.bytes[i]);
                break;
            }
        }
        // Where its block is whole on the screen, the pointer shows there.
        if (s.x <= 631 && s.y <= 391) {
            int drawn = 0;
            for (int y = s.y; y < s.y + 9; ++y)
                for (int x = s.x; x < s.x + 9; ++x) drawn += dump.pixel(x, y) != start.pixel(x, y);
            EXPECT_GT(drawn, 0);
        }
    }
}

} // namespace
