// Creating, registering and removing buttons: handles, the 254-button
// limit, the frame, the label's place, hidden buttons, the guard on handles
// that are not live, and allocation failures.
#include <ostream>
#include <string>
#include <vector>

#include "platform/model/machine.h"
#include "tests/ui/ui_test.h"

namespace {

using ui_test::kFaceColours;
using ui_test::UiTest;

constexpr uint16_t kMomentary = BTN_PRESSABLE | BTN_CLICK_ONLY;

Button* make(int x, int y, int w, int h, uint16_t flags = kMomentary, const char* label = "") {
    Button* b = nullptr;
    EXPECT_EQ(button_create(&b, static_cast<int16_t>(x), static_cast<int16_t>(y),
                            static_cast<int16_t>(w), static_cast<int16_t>(h), nullptr, nullptr,
                            flags, 0, label),
              1);
    return b;
}

TEST_F(UiTest, HandlesFollowTheOrderOfRegistration) {
    Button* a = make(10, 10, 20, 10);
    Button* b = make(40, 10, 20, 10);
    Button* c = make(70, 10, 20, 10);
    EXPECT_EQ(button_register(a), 1);
    EXPECT_EQ(button_register(b), 2);
    EXPECT_EQ(button_register(c), 3);
    EXPECT_EQ(button_registry.count, 3);
    EXPECT_EQ(button_registry.slots[0], nullptr);
    EXPECT_EQ(button_registry.slots[1], a);
    EXPECT_EQ(button_registry.slots[2], b);
    EXPECT_EQ(button_registry.slots[3], c);
    EXPECT_EQ(button_registry.slots[4], nullptr);
}

TEST_F(UiTest, TheRegistryHoldsAt254Buttons) {
    Button* last = nullptr;
    for (int i = 1; i <= 254; ++i) {
        last = make(i, 5, 1, 1, BTN_HIDDEN);
        ASSERT_EQ(button_register(last), i);
    }
    std::vector<uint8_t> full = machine.vga.vram;
    Button* extra = make(300, 200, 20, 15);
    EXPECT_EQ(button_register(extra), 0);
    EXPECT_EQ(button_registry.count, 254);
    EXPECT_EQ(button_registry.slots[254], last);
    EXPECT_EQ(machine.vga.vram, full); // the refused button is not drawn
    // It was not taken, so it is still ours to release.
    platform::far_free(extra->save_under);
    platform::far_free(extra);
}

TEST_F(UiTest, RemovalMovesTheLastButtonIntoTheGap) {
    Button* b[6] = {};
    const int xs[] = {0, 10, 100, 200, 300, 400};
    for (int i = 1; i <= 5; ++i) {
        // Handle 2 is large enough for the colour-0 frame.
        b[i] = i == 2 ? make(100, 100, 20, 15) : make(xs[i], 200, 20, 10);
        ASSERT_EQ(button_register(b[i]), i);
    }

    EXPECT_EQ(button_remove(2), 4);
    EXPECT_EQ(button_registry.count, 4);
    EXPECT_EQ(button_registry.slots[2], b[5]);
    EXPECT_EQ(button_registry.slots[5], nullptr);
    // The saved block, 99..119 x 99..114, is back; the frame's column to the
    // right and row below it, which the block does not reach, stay 0.
    for (int y = 99; y <= 115; ++y)
        for (int x = 99; x <= 120; ++x) {
            const int want = x == 120 || y == 115 ? 0 : before_pixel(x, y);
            ASSERT_EQ(pixel(x, y), want) << "(" << x << ", " << y << ")";
        }
    EXPECT_EQ(pixel(400, 200), 255); // the moved button is still drawn

    // The last handle simply goes.
    EXPECT_EQ(button_remove(4), 3);
    EXPECT_EQ(button_registry.slots[1], b[1]);
    EXPECT_EQ(button_registry.slots[2], b[5]);
    EXPECT_EQ(button_registry.slots[3], b[3]);
    EXPECT_EQ(button_registry.slots[4], nullptr);
}

TEST_F(UiTest, RemoveAllRestoresTheBackgroundsAndReleasesEverything) {
    const uint32_t free_before = machine.far_heap.free;
    // Buttons without a frame, so that their saved blocks cover all they drew.
    const int places[][4] = {
        {10, 10, 34, 12}, {60, 10, 10, 10}, {5, 300, 24, 12}, {630, 390, 9, 9}};
    for (const auto& p : places) button_register(make(p[0], p[1], p[2], p[3]));
    button_remove_all(1);
    EXPECT_EQ(button_registry.count, 0);
    for (int i = 0; i < BUTTON_SLOTS; ++i) EXPECT_EQ(button_registry.slots[i], nullptr) << i;
    expect_screen_as_before();
    EXPECT_EQ(machine.far_heap.free, free_before);

    // Without restore the buttons stay on the screen; the records go all the same.
    for (const auto& p : places) button_register(make(p[0], p[1], p[2], p[3]));
    const std::vector<uint8_t> drawn = machine.vga.vram;
    button_remove_all(0);
    EXPECT_EQ(machine.vga.vram, drawn);
    EXPECT_EQ(machine.far_heap.free, free_before);
    EXPECT_EQ(button_register(make(10, 10, 34, 12)), 1);
}

TEST_F(UiTest, HiddenButtonGetsAHandleAndLeavesTheScreen) {
    button_register(make(10, 10, 20, 10));
    const std::vector<uint8_t> drawn = machine.vga.vram;
    EXPECT_EQ(button_register(make(100, 100, 39, 18, kMomentary | BTN_HIDDEN, "HIDDEN")), 2);
    EXPECT_EQ(machine.vga.vram, drawn);
}

struct TextButton {
    int x, y, w, h;
    const char* label;
    bool framed;
    int tx, ty; // where the label starts, from the button's corner
};

void PrintTo(const TextButton& t, std::ostream* os) {
    *os << t.w << 'x' << t.h << " \"" << t.label << '"';
}

class RegisteredTextButton : public UiTest, public testing::WithParamInterface<TextButton> {};

TEST_P(RegisteredTextButton, FrameAndLabel) {
    const TextButton& t = GetParam();
    button_register(make(t.x, t.y, t.w, t.h, kMomentary, t.label));
    // Framed: the ring x-1..x+w by y-1..y+h in colour 0 around the face;
    // otherwise the ring keeps the background.
    std::vector<std::string> rows = ui_test::text_face(t.w, t.h, false, t.label, t.tx, t.ty);
    const char ring = t.framed ? '0' : '.';
    for (std::string& row : rows) row = ring + row + ring;
    rows.insert(rows.begin(), std::string(t.w + 2, ring));
    rows.push_back(std::string(t.w + 2, ring));
    expect_picture(t.x - 1, t.y - 1, rows, kFaceColours);
    expect_unchanged_outside(t.x - 1, t.y - 1, t.x + t.w, t.y + t.h);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RegisteredTextButton,
    testing::Values(TextButton{30, 369, 39, 18, "SET TOTAL", true, 1, 5}, // 36 pixels of label
                    TextButton{337, 300, 34, 12, "DEFAULT", false, 3, 2},
                    TextButton{100, 100, 10, 10, "", false, 0, 0},
                    TextButton{200, 100, 11, 13, "", true, 0, 0}, // the smallest with a frame
                    TextButton{300, 100, 10, 13, "", false, 0, 0},
                    TextButton{300, 150, 11, 12, "", false, 0, 0}));

TEST_F(UiTest, SetStateDrawsNothing) {
    const ButtonHandle h = button_register(make(50, 50, 39, 18, kMomentary, "UP"));
    const std::vector<uint8_t> up = machine.vga.vram;
    EXPECT_EQ(button_set_state(h, 1), 0);
    EXPECT_EQ(button_registry.slots[h]->state, 1);
    EXPECT_EQ(machine.vga.vram, up);
    EXPECT_EQ(button_set_state(h, 7), 1);
    EXPECT_EQ(button_toggle_flags(h, BTN_TOGGLE), kMomentary | BTN_TOGGLE);
    EXPECT_EQ(machine.vga.vram, up);
}

TEST_F(UiTest, HandlesThatAreNotLiveAreLeftAlone) {
    for (int i = 0; i < 3; ++i) button_register(make(10 + 50 * i, 10, 39, 18));
    const ButtonRegistry registry = button_registry;
    const std::vector<uint8_t> drawn = machine.vga.vram;
    const uint32_t heap_free = machine.far_heap.free;
    for (ButtonHandle h : {0, 4, 300, 0xFFFF}) {
        SCOPED_TRACE(testing::Message() << "handle " << h);
        EXPECT_EQ(button_remove(h), 0);
        EXPECT_EQ(button_toggle_flags(h, BTN_HIDDEN), 0);
        EXPECT_EQ(button_set_state(h, 1), 0);
    }
    EXPECT_EQ(button_registry.count, registry.count);
    for (int i = 0; i < BUTTON_SLOTS; ++i) ASSERT_EQ(button_registry.slots[i], registry.slots[i]);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(button_registry.slots[i]->flags, kMomentary);
        EXPECT_EQ(button_registry.slots[i]->state, 0);
    }
    EXPECT_EQ(machine.vga.vram, drawn);
    EXPECT_EQ(machine.far_heap.free, heap_free);
}

TEST_F(UiTest, FailedCreationLeavesNothingAllocated) {
    const uint32_t record = sizeof(Button), save = 11 * 11; // a 10x10 button
    struct Case {
        uint32_t heap;
        int16_t w, h;
        bool made;
    };
    const Case cases[] = {
        {0, 10, 10, false},
        {record, 10, 10, false},            // the record fits, its save-under block not
        {record + save - 1, 10, 10, false}, //
        {record + save, 10, 10, true},      //
        {100000, -2, 5, false},             // no block for a negative size
        {200000, 300, 300, false},          // 301 x 301 bytes do not fit 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << 'x' << c.h << " in " << c.heap << " bytes");
        machine.far_heap.reset(c.heap);
        Button* b = reinterpret_cast<Button*>(&machine); // anything but null
        EXPECT_EQ(button_create(&b, 0, 0, c.w, c.h, nullptr, nullptr, kMomentary, 0, ""), c.made);
        if (c.made) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(machine.far_heap.free, 0u);
            platform::far_free(b->save_under);
            platform::far_free(b);
            continue;
        }
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(machine.far_heap.free, c.heap);
        EXPECT_TRUE(machine.far_heap.blocks.empty());
    }
}

} // namespace
