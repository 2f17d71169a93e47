// The program's spine: the start-up stages in their fixed order, the editor
// loop with its key poll, and the shutdown with the farewell notice.
#include <cstring>

#include "app/app.h"
#include "console/console.h"
#include "gfx/vorq.h"
#include "platform/keys.h"

// Set once by start_up from choose_video_card and then passed to set_graphics_mode; 0 ends the
// process before any data file is loaded.
int16_t card_number = 0;

namespace {

constexpr char kTitle[] = " -= Vellumark v0.1 =-";
static_assert(sizeof kTitle - 1 == 21);

// The key of one pass: 0 unless a character waits at standard input.
uint8_t poll_key() {
    // Asking first whether input is ready lets the loop run on without a key; at most one
    // character is taken per pass.
    return platform::dos_input_ready() ? platform::dos_read_char() : 0;
}

} // namespace

// The order matters: load_resources prints its failures in text mode, the palette needs the
// graphics mode set, and the pointer comes last because it saves the finished screen beneath it.
void start_up() {
    card_number = choose_video_card(5);
    if (card_number == 0) platform::dos_exit(0);
    load_resources();
    set_graphics_mode(card_number, 0, 0);
    load_palette();
    build_editor_screen();
    show_head_picture();
    draw_button_count();
    place_pointer();
}

// The pass runs before the key check, so even an Esc already waiting lets one pass finish.
void editor_loop() {
    for (;;) {
        editor_pass();
        if (poll_key() == platform::kKeyEsc) return;
    }
}

void print_farewell() {
    platform::console_text_colour(14);
    platform::console_background(1);
    // Pads the line to 80 columns: a 30-character credit gets 80 - 21 - 30 = 29 blanks, and 59
    // characters leave none.
    const int gap = 80 - 21 - static_cast<int>(std::strlen(farewell_credit));
    platform::console_printf("%s%*s%s", kTitle, gap, "", farewell_credit);

    platform::std_printf("\nThis program HASN'T been developed yet!\n");
    platform::std_printf(
        "I will code it if I get enough requests for it. Please copy it around, so\n");
    platform::std_printf("everyone get a chance to take a look and reply back to me.\n");
    platform::std_printf(
        "The full version will be a paint-program, especially written for drawing small,\n");
    platform::std_printf("bitmapped animations.\n\n");
    platform::std_printf("If you want this product to be developed, send comments to:\n\n");
    platform::std_printf("E-Mail:");
    platform::std_printf("\t%s\n\n", contact_email);
    platform::std_printf("S-Mail:");
    for (const char* line : postal_address) platform::std_printf("\t%s\n", line);
    platform::std_printf("\n");
    for (const char* line : download_notice) platform::std_printf("%s\n", line);
}

void shut_down() {
    // Text mode returns first, so the farewell lands on a text screen.
    set_text_mode();
    free_image_sets();
    print_farewell();
}

void vellumark_main() {
    start_up();
    editor_loop();
    shut_down();
    platform::dos_exit(0);
}
