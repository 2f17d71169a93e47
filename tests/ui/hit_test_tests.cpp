// The hit test as tables of polls: where the pointer is, which mouse
// buttons are down, and what the poll must give, leave and draw.
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/ui_test.h"

namespace {

using ui_test::UiTest;

constexpr uint8_t kPointerColour = 77;
constexpr int kPointer = 3; // a solid 3x3 pointer
constexpr uint16_t kMomentary = BTN_PRESSABLE | BTN_CLICK_ONLY;
constexpr uint16_t kToggle = BTN_PRESSABLE | BTN_CLICK_ONLY | BTN_TOGGLE;

struct ButtonAt {
    int16_t x, y, w, h;
    uint16_t flags;
};

struct Poll {
    int16_t px, py;
    uint16_t buttons;            // the driver's button bits for this poll
    ButtonHandle result;         // what button_hit_test gives
    std::vector<uint16_t> state; // every button's state afterwards
    bool draws;                  // whether the poll redraws a button
};

struct Scenario {
    const char* name;
    std::vector<ButtonAt> buttons;
    std::vector<Poll> polls;
    ButtonHandle toggle_hidden = 0; // BTN_HIDDEN toggled in after registration
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// A button's faces are plain images: up in 30 + 2 i, down in 31 + 2 i.
class HitTest : public UiTest, public testing::WithParamInterface<Scenario> {
  protected:
    std::vector<std::vector<uint8_t>> faces;
    uint8_t pointer_image[kPointer * kPointer];

    void SetUp() override {
        UiTest::SetUp();
        for (uint8_t& v : pointer_image) v = kPointerColour;
        pointer_init(600, 10, kPointer, kPointer, pointer_image, pointer_save_buffer);
        pointer_save_under();
        pointer_draw();
    }
    void add(const ButtonAt& s) {
        const size_t i = faces.size() / 2;
        faces.emplace_back(static_cast<size_t>(s.w * s.h), static_cast<uint8_t>(30 + 2 * i));
        faces.emplace_back(static_cast<size_t>(s.w * s.h), static_cast<uint8_t>(31 + 2 * i));
    }
    // Each shown button's rectangle holds the face of its state, under the
    // pointer where the pointer lies on it.
    void expect_faces(const std::vector<ButtonAt>& layout) {
        for (size_t i = 0; i < layout.size(); ++i) {
            const ButtonAt& s = layout[i];
            if (s.flags & BTN_HIDDEN) continue;
            const Button& b = *button_registry.slots[i + 1];
            const int face = 30 + 2 * static_cast<int>(i) + (b.state != 0);
            for (int y = s.y; y < s.y + s.h; ++y)
                for (int x = s.x; x < s.x + s.w; ++x) {
                    const bool under =
                        x >= pointer_state.pos_x && x < pointer_state.pos_x + kPointer &&
                        y >= pointer_state.pos_y && y < pointer_state.pos_y + kPointer;
                    ASSERT_EQ(pixel(x, y), under ? kPointerColour : face)
                        << "button " << i + 1 << " at (" << x << ", " << y << ")";
                }
        }
    }
};

TEST_P(HitTest, Polls) {
    const Scenario& s = GetParam();
    faces.reserve(2 * s.buttons.size());
    for (const ButtonAt& at : s.buttons) {
        add(at);
        Button* b = nullptr;
        const auto& up = faces[faces.size() - 2];
        const auto& down = faces.back();
        ASSERT_EQ(
            button_create(&b, at.x, at.y, at.w, at.h, up.data(), down.data(), at.flags, 0, ""), 1);
        button_register(b);
    }
    if (s.toggle_hidden) button_toggle_flags(s.toggle_hidden, BTN_HIDDEN);
    int n = 0;
    for (const Poll& p : s.polls) {
        SCOPED_TRACE(testing::Message() << "poll " << n++ << " at (" << p.px << ", " << p.py
                                        << "), buttons " << p.buttons);
        pointer_move_to(p.px, p.py);
        machine.mouse.buttons = p.buttons;
        machine.vga.seq.reset_counts();
        EXPECT_EQ(button_hit_test(), p.result);
        for (size_t i = 0; i < p.state.size(); ++i)
            EXPECT_EQ(button_registry.slots[i + 1]->state, p.state[i]) << "button " << i + 1;
        EXPECT_EQ(machine.vga.seq.writes[2] != 0, p.draws);
        expect_faces(s.buttons);
    }
    // With the pointer gone, the faces show whole: the pointer's saved
    // blocks were taken after each redraw.
    pointer_move_to(600, 10);
    expect_faces(s.buttons);
}

// One button at 100..119 x 100..109; (110, 104) lies inside it, (300, 300)
// on the background.
const ButtonAt kOne = {100, 100, 20, 10, kMomentary};
const ButtonAt kOneToggle = {100, 100, 20, 10, kToggle};
constexpr int16_t kIn = 110, kOut = 300;

INSTANTIATE_TEST_SUITE_P(
    Editor, HitTest,
    testing::Values(
        Scenario{"MomentaryClick",
                 {kOne},
                 {
                     {kIn, 104, 0, 0, {0}, false}, // over it, no press: nothing
                     {kIn, 104, 1, 0, {1}, true},  // press: down face
                     {kIn, 104, 1, 0, {1}, false}, // held
                     {kIn, 104, 0, 1, {0}, true},  // released inside: up face, reported once
                     {kIn, 104, 0, 0, {0}, false}, //
                 }},
        Scenario{"MomentaryReleasedOutside",
                 {kOne},
                 {
                     {kIn, 104, 1, 0, {1}, true},
                     {kOut, kOut, 1, 0, {1}, false}, // moved off while held: nothing
                     {kOut, kOut, 0, 0, {0}, true},  // released outside: up again, 0
                 }},
        Scenario{"ToggleTwoClicks",
                 {kOneToggle},
                 {
                     {kIn, 104, 1, 0, {1}, true},
                     {kIn, 104, 0, 1, {1}, true}, // stays down, face drawn again
                     {kIn, 104, 0, 0, {1}, false},
                     {kIn, 104, 1, 0, {0}, true}, // the next press shows it up
                     {kIn, 104, 0, 1, {0}, true}, // and it stays up
                 }},
        Scenario{"ToggleReleasedOutsideGoesBack",
                 {kOneToggle},
                 {
                     {kIn, 104, 1, 0, {1}, true},
                     {kOut, kOut, 0, 0, {0}, true}, // back up, as before the press
                     {kIn, 104, 1, 0, {1}, true},
                     {kIn, 104, 0, 1, {1}, true}, // down now
                     {kIn, 104, 1, 0, {0}, true},
                     {kOut, kOut, 1, 0, {0}, false},
                     {kOut, kOut, 0, 0, {1}, true}, // back down, as before that press
                 }},
        Scenario{"MomentaryPressedOnTheBackground",
                 {kOne},
                 {
                     {kOut, kOut, 1, 0, {0}, false},
                     {kIn, 104, 1, 0, {0}, false}, // moving onto it does not press it
                     {kIn, 104, 0, 0, {0}, false}, // nor does releasing there
                     {kIn, 104, 0, 0, {0}, false},
                 }},
        Scenario{"TogglePressedOnTheBackground",
                 {kOneToggle},
                 {
                     {kOut, kOut, 1, 0, {0}, false},
                     {kIn, 104, 1, 0, {0}, false},
                     {kIn, 104, 0, 0, {0}, false},
                 }},
        Scenario{"MomentarySecondMouseButton",
                 {kOne},
                 {
                     {kIn, 104, 1, 0, {1}, true},
                     {kIn, 104, 3, 0, {1}, false}, // the right one too: no second press
                     {kIn, 104, 2, 0, {1}, false}, // left up, right held: no release yet
                     {kIn, 104, 0, 1, {0}, true},  // both up: the click ends
                 }},
        Scenario{"ToggleSecondMouseButton",
                 {kOneToggle},
                 {
                     {kIn, 104, 1, 0, {1}, true},
                     {kIn, 104, 3, 0, {1}, false},
                     {kIn, 104, 2, 0, {1}, false},
                     {kIn, 104, 0, 1, {1}, true},
                 }}));

// Button 1 is reported whenever the pointer lies on it (no BTN_CLICK_ONLY);
// button 2, 200..219 x 100..109, only by a click.
const ButtonAt kReported = {100, 100, 20, 10, BTN_PRESSABLE};
const ButtonAt kClickOnly = {200, 100, 20, 10, kMomentary};

// Button 1 is hidden in front of button 2, 110..129 x 100..109: (112, 104)
// lies on both, (125, 104) on button 2 alone.
const ButtonAt kHidden = {100, 100, 20, 10, kMomentary | BTN_HIDDEN};
const ButtonAt kBehind = {110, 100, 20, 10, BTN_PRESSABLE};

INSTANTIATE_TEST_SUITE_P(
    Kit, HitTest,
    testing::Values(Scenario{"ReportedUnderThePointer",
                             {kReported, kClickOnly},
                             {
                                 {kIn, 104, 0, 1, {0, 0}, false}, // every poll, pressed or not
                                 {kIn, 104, 0, 1, {0, 0}, false},
                                 {kIn, 104, 1, 1, {1, 0}, true},
                                 {kIn, 104, 1, 1, {1, 0}, false},
                                 {kOut, kOut, 1, 0, {1, 0}, false},
                                 {kIn, 104, 1, 1, {1, 0}, false},
                                 {kIn, 104, 0, 1, {0, 0}, true}, // the release inside the held one
                                 // Pressed on button 2, released over button 1: the
                                 // release poll gives only the held button, and not
                                 // here, outside it.
                                 {210, 104, 1, 0, {0, 1}, true},
                                 {kIn, 104, 1, 1, {0, 1}, false},
                                 {kIn, 104, 0, 0, {0, 0}, true},
                                 {kIn, 104, 0, 1, {0, 0}, false},
                             }},
                    Scenario{"HiddenInFront",
                             {kHidden, kBehind},
                             {
                                 {112, 104, 0, 0, {0, 0}, false},
                                 {125, 104, 0, 2, {0, 0}, false},
                                 {112, 104, 1, 0, {0, 0}, false}, // no press through the hidden one
                                 {112, 104, 0, 0, {0, 0}, false},
                                 {125, 104, 1, 2, {0, 1}, true},
                                 {125, 104, 0, 2, {0, 0}, true},
                             }},
                    // A press begun over a hidden button is a press on nothing: moving
                    // onto a pressable button with the mouse button still down must not
                    // count as a fresh press there.
                    Scenario{"PressBegunOverAHiddenButton",
                             {kHidden, kClickOnly},
                             {
                                 {112, 104, 1, 0, {0, 0}, false},
                                 {210, 104, 1, 0, {0, 0}, false},
                                 {210, 104, 0, 0, {0, 0}, false},
                                 {210, 104, 1, 0, {0, 1}, true}, // a real press now
                                 {210, 104, 0, 2, {0, 0}, true},
                             }},
                    Scenario{"HiddenToggledInStaysVisible",
                             {kOne},
                             {
                                 {kIn, 104, 0, 0, {0}, false},
                                 {kIn, 104, 1, 0, {0}, false},
                                 {kIn, 104, 0, 0, {0}, false},
                             },
                             1}));

} // namespace
