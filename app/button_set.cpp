// The editor's 86 buttons in creation order, which gives them handles 1..86,
// each with the help slot its handle is stored in.
#include "app/app.h"
#include "ui/ui.h"

namespace {

enum class Face : uint8_t { small, medium, text };

// What a click does: every button comes up again on release, except the
// drawing and tool buttons, which stay down until the next click.
constexpr uint16_t kClicks = BTN_PRESSABLE | BTN_CLICK_ONLY;               // 12
constexpr uint16_t kToggles = BTN_TOGGLE | BTN_PRESSABLE | BTN_CLICK_ONLY; // 13
static_assert(kClicks == 12 && kToggles == 13);

// One row of the button table: where the button goes, its face, and the
// help slot its handle is stored in.
struct ButtonDef {
    uint8_t slot;
    int16_t x, y;
    Face face;
    uint8_t up, down;      // image faces
    int8_t label;          // text faces: index into button_labels, -1 for "BRUSH"
    int16_t width, height; // text faces; image buttons take their set's size
    uint16_t flags;
};

// An image button of the small or the medium set: its up face, and the
// down face that the set keeps 11 or 23 images further on.
constexpr ButtonDef small(uint8_t slot, int16_t x, int16_t y, uint8_t up) {
    return {slot, x, y, Face::small, up, static_cast<uint8_t>(up + 11), -1, 0, 0, kClicks};
}
constexpr ButtonDef medium(uint8_t slot, int16_t x, int16_t y, uint8_t up,
                           uint16_t flags = kClicks) {
    return {slot, x, y, Face::medium, up, static_cast<uint8_t>(up + 23), -1, 0, 0, flags};
}
// A drawing or tool button.
constexpr ButtonDef toggle(uint8_t slot, int16_t x, int16_t y, uint8_t up) {
    return medium(slot, x, y, up, kToggles);
}
// A text button of the given size with label `label` of button_labels, or
// -1 for "BRUSH".
constexpr ButtonDef text(uint8_t slot, int16_t x, int16_t y, int8_t label, int16_t width,
                         int16_t height) {
    return {slot, x, y, Face::text, 0, 0, label, width, height, kClicks};
}

// In handle order, the handle in each row's comment. Handles 1..45 are
// groups A to G, 46..86 groups H to O.
const ButtonDef kButtons[86] = {
    // A: the scroll and undo buttons of the zoom window, then the frame window
    small(0, 3, 253, 4),    // 1
    small(1, 14, 253, 0),   // 2
    small(2, 231, 253, 1),  // 3
    small(3, 242, 253, 5),  // 4
    small(4, 253, 3, 6),    // 5
    small(5, 253, 14, 2),   // 6
    small(6, 253, 231, 3),  // 7
    small(7, 253, 242, 7),  // 8
    small(8, 253, 253, 8),  // 9
    small(10, 388, 253, 4), // 10
    small(11, 399, 253, 0), // 11
    small(12, 616, 253, 1), // 12
    small(13, 627, 253, 5), // 13
    small(14, 377, 3, 6),   // 14
    small(15, 377, 14, 2),  // 15
    small(16, 377, 231, 3), // 16
    small(17, 377, 242, 7), // 17
    small(18, 377, 253, 8), // 18
    // B: drawing and tool buttons, which stay down
    toggle(22, 76, 268, 0),  // 19
    toggle(23, 92, 268, 1),  // 20
    toggle(24, 76, 284, 2),  // 21
    toggle(25, 92, 284, 3),  // 22
    toggle(26, 108, 284, 4), // 23
    toggle(27, 124, 284, 5), // 24
    toggle(28, 76, 316, 6),  // 25
    toggle(29, 92, 316, 7),  // 26
    toggle(30, 108, 316, 8), // 27
    toggle(31, 124, 316, 9), // 28
    // C: deform buttons
    medium(34, 156, 268, 11), // 29
    medium(35, 172, 268, 12), // 30
    medium(36, 188, 268, 13), // 31
    medium(37, 156, 284, 14), // 32
    medium(38, 172, 284, 15), // 33
    medium(39, 188, 284, 16), // 34
    medium(40, 156, 300, 17), // 35
    medium(41, 172, 300, 18), // 36
    medium(42, 188, 300, 19), // 37
    medium(43, 156, 316, 20), // 38
    // D: "BRUSH", beside the tenth deform button
    text(44, 172, 316, -1, 31, 15), // 39
    // E, F, G: the zoom, frame and speed steppers
    medium(47, 231, 268, 21), // 40
    medium(48, 247, 268, 22), // 41
    medium(49, 378, 268, 21), // 42
    medium(50, 394, 268, 22), // 43
    medium(51, 605, 268, 21), // 44
    medium(52, 621, 268, 22), // 45
    // H: PICTURE commands
    text(54, 30, 369, 2, 39, 18),  // 46
    text(55, 72, 369, 3, 39, 18),  // 47
    text(56, 114, 369, 4, 39, 18), // 48
    text(57, 156, 369, 5, 39, 18), // 49
    text(58, 198, 369, 6, 39, 18), // 50
    // I: magnify
    medium(60, 508, 268, 10), // 51
    // J: "HELP" and "INFO"
    text(61, 7, 311, 0, 24, 15), // 52
    text(62, 7, 327, 1, 24, 15), // 53
    // K: ANIMATION and FRAMES commands, three to a column
    text(65, 395, 327, 7, 39, 18),  // 54
    text(66, 395, 348, 8, 39, 18),  // 55
    text(67, 395, 369, 9, 39, 18),  // 56
    text(68, 437, 327, 10, 39, 18), // 57
    text(69, 437, 348, 11, 39, 18), // 58
    text(70, 437, 369, 12, 39, 18), // 59
    text(71, 496, 327, 13, 39, 18), // 60
    text(72, 496, 348, 14, 39, 18), // 61
    text(73, 496, 369, 15, 39, 18), // 62
    text(74, 538, 327, 16, 39, 18), // 63
    text(75, 538, 348, 17, 39, 18), // 64
    text(76, 538, 369, 18, 39, 18), // 65
    text(77, 580, 327, 19, 39, 18), // 66
    text(78, 580, 348, 20, 39, 18), // 67
    text(79, 580, 369, 21, 39, 18), // 68
    // L: the left and right mouse colour steppers
    small(84, 280, 321, 10), // 69
    small(85, 290, 321, 9),  // 70
    small(86, 340, 321, 10), // 71
    small(87, 350, 321, 9),  // 72
    // M, N: the RGB minus and plus steppers
    small(90, 267, 333, 10), // 73
    small(91, 267, 343, 10), // 74
    small(92, 267, 353, 10), // 75
    small(93, 351, 333, 9),  // 76
    small(94, 351, 343, 9),  // 77
    small(95, 351, 353, 9),  // 78
    // O: palette commands; (303, 364) holds the palette value field
    text(100, 269, 364, 22, 34, 12), // 79
    text(101, 269, 376, 23, 34, 12), // 80
    text(102, 269, 388, 24, 34, 12), // 81
    text(103, 303, 376, 25, 34, 12), // 82
    text(104, 303, 388, 26, 34, 12), // 83
    text(105, 337, 364, 27, 34, 12), // 84
    text(106, 337, 376, 28, 34, 12), // 85
    text(107, 337, 388, 29, 34, 12), // 86
};

constexpr int kFirstOfGroupH = 45; // index of handle 46

// Handles after which the screen build draws a field: the RGB value fields
// follow the three plus steppers, the palette value field the third palette
// command, in the place of the first button of the second column.
struct Field {
    int after_handle;
    int16_t x1, y1, x2, y2;
};
const Field kFields[] = {
    {76, 277, 333, 350, 342},
    {77, 277, 343, 350, 352},
    {78, 277, 353, 350, 362},
    {81, 303, 364, 336, 375},
};

const char kBrushLabel[] = "BRUSH";

void create_button(int index) {
    const ButtonDef& s = kButtons[index];
    const uint8_t* up = nullptr;
    const uint8_t* down = nullptr;
    int16_t width = s.width, height = s.height;
    const char* label = "";
    switch (s.face) {
    case Face::small:
        up = small_button_images.images[s.up];
        down = small_button_images.images[s.down];
        width = static_cast<int16_t>(small_button_images.width);
        height = static_cast<int16_t>(small_button_images.height);
        break;
    case Face::medium:
        up = medium_button_images.images[s.up];
        down = medium_button_images.images[s.down];
        width = static_cast<int16_t>(medium_button_images.width);
        height = static_cast<int16_t>(medium_button_images.height);
        break;
    case Face::text:
        label = s.label < 0 ? kBrushLabel : button_labels[s.label];
        break;
    }
    Button* button = nullptr;
    // A button that cannot be made is left out; the editor goes on without it
    // and its help slot keeps handle 0.
    if (button_create(&button, s.x, s.y, width, height, up, down, s.flags, 0, label))
        help_handles[s.slot] = button_register(button);
    for (const Field& f : kFields)
        if (f.after_handle == index + 1) draw_bevel_box(f.x1, f.y1, f.x2, f.y2, 0);
}

} // namespace

void create_button_groups_a_to_g() {
    for (int i = 0; i < kFirstOfGroupH; ++i) create_button(i);
}

void create_button_groups_h_to_o() {
    for (int i = kFirstOfGroupH; i < 86; ++i) create_button(i);
}

void draw_button_count() {
    draw_shadow_text("Total buttons: 86", 0, 0, 1);
}
