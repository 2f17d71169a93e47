// The editor's 86 buttons in creation order, which gives them handles 1..86,
// each with the help slot its handle is stored in.
#include "app/app.h"
#include "ui/ui.h"

namespace {

enum class Face : uint8_t { small, medium, text };

struct ButtonSpec {
    uint8_t slot;
    int16_t x, y;
    Face face;
    uint8_t up, down;      // image faces
    int8_t label;          // text faces: index into button_labels, -1 for "BRUSH"
    int16_t width, height; // text faces; image buttons take their set's size
    uint16_t flags;
};

// Handles 1..45 are groups A to G, 46..86 groups H to O.
const ButtonSpec kButtons[86] = {
    {0, 3, 253, Face::small, 4, 15, -1, 0, 0, 12},      // 1
    {1, 14, 253, Face::small, 0, 11, -1, 0, 0, 12},     // 2
    {2, 231, 253, Face::small, 1, 12, -1, 0, 0, 12},    // 3
    {3, 242, 253, Face::small, 5, 16, -1, 0, 0, 12},    // 4
    {4, 253, 3, Face::small, 6, 17, -1, 0, 0, 12},      // 5
    {5, 253, 14, Face::small, 2, 13, -1, 0, 0, 12},     // 6
    {6, 253, 231, Face::small, 3, 14, -1, 0, 0, 12},    // 7
    {7, 253, 242, Face::small, 7, 18, -1, 0, 0, 12},    // 8
    {8, 253, 253, Face::small, 8, 19, -1, 0, 0, 12},    // 9
    {10, 388, 253, Face::small, 4, 15, -1, 0, 0, 12},   // 10
    {11, 399, 253, Face::small, 0, 11, -1, 0, 0, 12},   // 11
    {12, 616, 253, Face::small, 1, 12, -1, 0, 0, 12},   // 12
    {13, 627, 253, Face::small, 5, 16, -1, 0, 0, 12},   // 13
    {14, 377, 3, Face::small, 6, 17, -1, 0, 0, 12},     // 14
    {15, 377, 14, Face::small, 2, 13, -1, 0, 0, 12},    // 15
    {16, 377, 231, Face::small, 3, 14, -1, 0, 0, 12},   // 16
    {17, 377, 242, Face::small, 7, 18, -1, 0, 0, 12},   // 17
    {18, 377, 253, Face::small, 8, 19, -1, 0, 0, 12},   // 18
    {22, 76, 268, Face::medium, 0, 23, -1, 0, 0, 13},   // 19
    {23, 92, 268, Face::medium, 1, 24, -1, 0, 0, 13},   // 20
    {24, 76, 284, Face::medium, 2, 25, -1, 0, 0, 13},   // 21
    {25, 92, 284, Face::medium, 3, 26, -1, 0, 0, 13},   // 22
    {26, 108, 284, Face::medium, 4, 27, -1, 0, 0, 13},  // 23
    {27, 124, 284, Face::medium, 5, 28, -1, 0, 0, 13},  // 24
    {28, 76, 316, Face::medium, 6, 29, -1, 0, 0, 13},   // 25
    {29, 92, 316, Face::medium, 7, 30, -1, 0, 0, 13},   // 26
    {30, 108, 316, Face::medium, 8, 31, -1, 0, 0, 13},  // 27
    {31, 124, 316, Face::medium, 9, 32, -1, 0, 0, 13},  // 28
    {34, 156, 268, Face::medium, 11, 34, -1, 0, 0, 12}, // 29
    {35, 172, 268, Face::medium, 12, 35, -1, 0, 0, 12}, // 30
    {36, 188, 268, Face::medium, 13, 36, -1, 0, 0, 12}, // 31
    {37, 156, 284, Face::medium, 14, 37, -1, 0, 0, 12}, // 32
    {38, 172, 284, Face::medium, 15, 38, -1, 0, 0, 12}, // 33
    {39, 188, 284, Face::medium, 16, 39, -1, 0, 0, 12}, // 34
    {40, 156, 300, Face::medium, 17, 40, -1, 0, 0, 12}, // 35
    {41, 172, 300, Face::medium, 18, 41, -1, 0, 0, 12}, // 36
    {42, 188, 300, Face::medium, 19, 42, -1, 0, 0, 12}, // 37
    {43, 156, 316, Face::medium, 20, 43, -1, 0, 0, 12}, // 38
    {44, 172, 316, Face::text, 0, 0, -1, 31, 15, 12},   // 39
    {47, 231, 268, Face::medium, 21, 44, -1, 0, 0, 12}, // 40
    {48, 247, 268, Face::medium, 22, 45, -1, 0, 0, 12}, // 41
    {49, 378, 268, Face::medium, 21, 44, -1, 0, 0, 12}, // 42
    {50, 394, 268, Face::medium, 22, 45, -1, 0, 0, 12}, // 43
    {51, 605, 268, Face::medium, 21, 44, -1, 0, 0, 12}, // 44
    {52, 621, 268, Face::medium, 22, 45, -1, 0, 0, 12}, // 45
    {54, 30, 369, Face::text, 0, 0, 2, 39, 18, 12},     // 46
    {55, 72, 369, Face::text, 0, 0, 3, 39, 18, 12},     // 47
    {56, 114, 369, Face::text, 0, 0, 4, 39, 18, 12},    // 48
    {57, 156, 369, Face::text, 0, 0, 5, 39, 18, 12},    // 49
    {58, 198, 369, Face::text, 0, 0, 6, 39, 18, 12},    // 50
    {60, 508, 268, Face::medium, 10, 33, -1, 0, 0, 12}, // 51
    {61, 7, 311, Face::text, 0, 0, 0, 24, 15, 12},      // 52
    {62, 7, 327, Face::text, 0, 0, 1, 24, 15, 12},      // 53
    {65, 395, 327, Face::text, 0, 0, 7, 39, 18, 12},    // 54
    {66, 395, 348, Face::text, 0, 0, 8, 39, 18, 12},    // 55
    {67, 395, 369, Face::text, 0, 0, 9, 39, 18, 12},    // 56
    {68, 437, 327, Face::text, 0, 0, 10, 39, 18, 12},   // 57
    {69, 437, 348, Face::text, 0, 0, 11, 39, 18, 12},   // 58
    {70, 437, 369, Face::text, 0, 0, 12, 39, 18, 12},   // 59
    {71, 496, 327, Face::text, 0, 0, 13, 39, 18, 12},   // 60
    {72, 496, 348, Face::text, 0, 0, 14, 39, 18, 12},   // 61
    {73, 496, 369, Face::text, 0, 0, 15, 39, 18, 12},   // 62
    {74, 538, 327, Face::text, 0, 0, 16, 39, 18, 12},   // 63
    {75, 538, 348, Face::text, 0, 0, 17, 39, 18, 12},   // 64
    {76, 538, 369, Face::text, 0, 0, 18, 39, 18, 12},   // 65
    {77, 580, 327, Face::text, 0, 0, 19, 39, 18, 12},   // 66
    {78, 580, 348, Face::text, 0, 0, 20, 39, 18, 12},   // 67
    {79, 580, 369, Face::text, 0, 0, 21, 39, 18, 12},   // 68
    {84, 280, 321, Face::small, 10, 21, -1, 0, 0, 12},  // 69
    {85, 290, 321, Face::small, 9, 20, -1, 0, 0, 12},   // 70
    {86, 340, 321, Face::small, 10, 21, -1, 0, 0, 12},  // 71
    {87, 350, 321, Face::small, 9, 20, -1, 0, 0, 12},   // 72
    {90, 267, 333, Face::small, 10, 21, -1, 0, 0, 12},  // 73
    {91, 267, 343, Face::small, 10, 21, -1, 0, 0, 12},  // 74
    {92, 267, 353, Face::small, 10, 21, -1, 0, 0, 12},  // 75
    {93, 351, 333, Face::small, 9, 20, -1, 0, 0, 12},   // 76
    {94, 351, 343, Face::small, 9, 20, -1, 0, 0, 12},   // 77
    {95, 351, 353, Face::small, 9, 20, -1, 0, 0, 12},   // 78
    {100, 269, 364, Face::text, 0, 0, 22, 34, 12, 12},  // 79
    {101, 269, 376, Face::text, 0, 0, 23, 34, 12, 12},  // 80
    {102, 269, 388, Face::text, 0, 0, 24, 34, 12, 12},  // 81
    {103, 303, 376, Face::text, 0, 0, 25, 34, 12, 12},  // 82
    {104, 303, 388, Face::text, 0, 0, 26, 34, 12, 12},  // 83
    {105, 337, 364, Face::text, 0, 0, 27, 34, 12, 12},  // 84
    {106, 337, 376, Face::text, 0, 0, 28, 34, 12, 12},  // 85
    {107, 337, 388, Face::text, 0, 0, 29, 34, 12, 12},  // 86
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
    const ButtonSpec& s = kButtons[index];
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
