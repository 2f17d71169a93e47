// The editor's 86 buttons as the screen's design lays them out, in handle
// order: the help slot each handle goes to, the top-left pixel, and the
// size (image buttons take the size of their image set).
#pragma once

#include <cstdint>

namespace app_test {

enum class Face : char { small, medium, text };

struct TableButton {
    uint8_t slot;
    int16_t x, y;
    Face face;
    int16_t width = 0, height = 0; // text buttons
};

constexpr Face S = Face::small, M = Face::medium, T = Face::text;

inline constexpr TableButton kButtonTable[86] = {
    // Group A: the windows' scroll and undo buttons.
    {0, 3, 253, S},
    {1, 14, 253, S},
    {2, 231, 253, S},
    {3, 242, 253, S},
    {4, 253, 3, S},
    {5, 253, 14, S},
    {6, 253, 231, S},
    {7, 253, 242, S},
    {8, 253, 253, S},
    {10, 388, 253, S},
    {11, 399, 253, S},
    {12, 616, 253, S},
    {13, 627, 253, S},
    {14, 377, 3, S},
    {15, 377, 14, S},
    {16, 377, 231, S},
    {17, 377, 242, S},
    {18, 377, 253, S},
    // B: drawing and tool buttons (toggles).
    {22, 76, 268, M},
    {23, 92, 268, M},
    {24, 76, 284, M},
    {25, 92, 284, M},
    {26, 108, 284, M},
    {27, 124, 284, M},
    {28, 76, 316, M},
    {29, 92, 316, M},
    {30, 108, 316, M},
    {31, 124, 316, M},
    // C: deform buttons; D: "BRUSH".
    {34, 156, 268, M},
    {35, 172, 268, M},
    {36, 188, 268, M},
    {37, 156, 284, M},
    {38, 172, 284, M},
    {39, 188, 284, M},
    {40, 156, 300, M},
    {41, 172, 300, M},
    {42, 188, 300, M},
    {43, 156, 316, M},
    {44, 172, 316, T, 31, 15},
    // E, F, G: zoom, frame and speed steppers.
    {47, 231, 268, M},
    {48, 247, 268, M},
    {49, 378, 268, M},
    {50, 394, 268, M},
    {51, 605, 268, M},
    {52, 621, 268, M},
    // H: PICTURE; I: magnify; J: HELP and INFO.
    {54, 30, 369, T, 39, 18},
    {55, 72, 369, T, 39, 18},
    {56, 114, 369, T, 39, 18},
    {57, 156, 369, T, 39, 18},
    {58, 198, 369, T, 39, 18},
    {60, 508, 268, M},
    {61, 7, 311, T, 24, 15},
    {62, 7, 327, T, 24, 15},
    // K: ANIMATION and FRAMES.
    {65, 395, 327, T, 39, 18},
    {66, 395, 348, T, 39, 18},
    {67, 395, 369, T, 39, 18},
    {68, 437, 327, T, 39, 18},
    {69, 437, 348, T, 39, 18},
    {70, 437, 369, T, 39, 18},
    {71, 496, 327, T, 39, 18},
    {72, 496, 348, T, 39, 18},
    {73, 496, 369, T, 39, 18},
    {74, 538, 327, T, 39, 18},
    {75, 538, 348, T, 39, 18},
    {76, 538, 369, T, 39, 18},
    {77, 580, 327, T, 39, 18},
    {78, 580, 348, T, 39, 18},
    {79, 580, 369, T, 39, 18},
    // L, M, N: colour and RGB steppers.
    {84, 280, 321, S},
    {85, 290, 321, S},
    {86, 340, 321, S},
    {87, 350, 321, S},
    {90, 267, 333, S},
    {91, 267, 343, S},
    {92, 267, 353, S},
    {93, 351, 333, S},
    {94, 351, 343, S},
    {95, 351, 353, S},
    // O: palette commands; (303, 364) holds the palette value field.
    {100, 269, 364, T, 34, 12},
    {101, 269, 376, T, 34, 12},
    {102, 269, 388, T, 34, 12},
    {103, 303, 376, T, 34, 12},
    {104, 303, 388, T, 34, 12},
    {105, 337, 364, T, 34, 12},
    {106, 337, 376, T, 34, 12},
    {107, 337, 388, T, 34, 12},
};

// The 22 help slots that name no button.
inline constexpr int kEmptySlots[22] = {9,  19, 20, 21, 32, 33, 45, 46, 53, 59, 63,
                                        64, 80, 81, 82, 83, 88, 89, 96, 97, 98, 99};

} // namespace app_test
