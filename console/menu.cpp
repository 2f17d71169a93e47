// The video-card menu: the banner, the rule, the card list and the
// instruction line, then the highlight chooser.
#include <cstring>

#include "console/console.h"
#include "platform/platform.h"

uint8_t text_attribute = 0x07;
uint16_t text_screen = 0x0000; // offset in segment B800h

const char library_credit[] = "(c) 2026 the Vellumark developers";

const char* const card_lines[17] = {
    "1.  Acumos                    ", "2.  Ahead A or B Chip         ",
    "3.  ATI VGA Wonder/+/Ultra/XL ", "4.  Chips & Technologies      ",
    "5.  VESA                      ", "6.  VESA (640x480)            ",
    "7.  Tseng 4000                ", "8.  Paradise                  ",
    "9.  Everex                    ", "10. Trident 8800              ",
    "11. Headland                  ", "12. Zymos                     ",
    "13. NCR                       ", "14. RealTek                   ",
    "15. S3 (640x480)              ", "16. Trident 8900              ",
    "17. Video7                    ",
};

namespace {

constexpr char kBannerTitle[] = "Vorq 640x400x256 ModeX Library v0.65";
static_assert(sizeof kBannerTitle - 1 == 36);
static_assert(sizeof library_credit - 1 <= 80 - 36);

constexpr char kInstruction[] =
    "...Select a video-card - VESA is not slower - Only 640x400 is used in 640x480...\n";
static_assert(sizeof kInstruction - 1 == 81);

constexpr uint16_t kCursorHidden = 0x2A0D;

} // namespace

int16_t choose_video_card(int16_t default_card) {
    set_cursor_shape(kCursorHidden);
    platform::console_clear();

    platform::console_text_colour(12);
    const int gap = 80 - 36 - static_cast<int>(std::strlen(library_credit));
    platform::console_printf("\n%s%*s%s", kBannerTitle, gap, "", library_credit);

    for (int i = 0; i < 80; ++i) platform::std_putc('\xC4');

    platform::console_text_colour(15);
    set_cursor_position(0, 23);
    platform::console_printf("%s", kInstruction);

    platform::console_text_colour(7);
    for (int16_t i = 0; i < 17; ++i) {
        set_cursor_position(24, static_cast<int16_t>(3 + i));
        platform::console_printf("%s", card_lines[i]);
    }

    int16_t choice_index = static_cast<int16_t>(default_card - 1);
    run_highlight_chooser(3, 19, 24, 53, 30, &choice_index);

    platform::console_clear();
    return static_cast<int16_t>(choice_index + 1);
}
