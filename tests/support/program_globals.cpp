// Every global of the program back to its value at process start.
#include "tests/support/program_globals.h"

#include <algorithm>
#include <iterator>

#include "app/app.h"
#include "console/console.h"
#include "font/font.h"
#include "gfx/vorq.h"
#include "pointer/pointer.h"
#include "ui/ui.h"

namespace testing_support {

void reset_program_globals() {
    card_number = 0;
    system_font = nullptr;
    system_font_data = nullptr;
    head_picture = {};
    pointer_images = {};
    small_button_images = {};
    medium_button_images = {};
    std::fill(std::begin(help_handles), std::end(help_handles), 0);
    pass_state = {};
    text_attribute = 0x07;
    text_screen = 0;
    current_font = nullptr;
    std::fill(std::begin(palette_work_table), std::end(palette_work_table), 0);
    pointer_state = {};
    std::fill(std::begin(pointer_save_buffer), std::end(pointer_save_buffer), 0);
    button_registry = {};
    button_latch = {};
}

} // namespace testing_support
