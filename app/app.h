// The application: the program's lifecycle, its data files, the editor
// screen with its button set and help texts, and the editor pass.
#pragma once

#include <cstdint>

#include "font/font.h"
#include "platform/platform.h"

// ---- lifecycle -------------------------------------------------------------

extern int16_t card_number;
// Texts fixed when the program is built.
extern const char farewell_credit[];
extern const char contact_email[];
extern const char* const postal_address[4];
extern const char* const download_notice[2];

// The whole program: start-up, the editor loop, shutdown; ends the process.
[[noreturn]] void vellumark_main();
void start_up();
void editor_loop();
void shut_down();
void print_farewell();

// ---- resources -------------------------------------------------------------

struct HeadPicture {
    uint8_t width;
    uint8_t height;
    uint8_t* image;
};

template <typename Size, int Capacity> struct ImageSet {
    Size width;
    Size height;
    uint8_t count;
    uint8_t* images[Capacity];
};

using PointerImages = ImageSet<uint8_t, 4>;
using SmallButtonImages = ImageSet<uint16_t, 24>;
using MediumButtonImages = ImageSet<uint16_t, 46>;

extern Font* system_font;
extern uint8_t* system_font_data;
extern HeadPicture head_picture;
extern PointerImages pointer_images;
extern SmallButtonImages small_button_images;
extern MediumButtonImages medium_button_images;

// Loading the data files, still in text mode: the font, the head picture
// with its palette, the pointer and the two button image sets. Each failure
// prints its message and ends the process with status 1 or 2.
void load_resources();
// Right after the graphics mode is set: palette entries 0..19 from the head
// picture, then the UI colours.
void load_palette();
// After the editor screen is built: the head picture at (490, 95).
void show_head_picture();
// Shutdown: the images of the three sets, small, medium, pointer.
void free_image_sets();

uint16_t read_memory_block(uint8_t* destination, uint32_t size, uint16_t count,
                           platform::Stream* stream);
uint16_t write_memory_block(const uint8_t* source, uint32_t size, uint16_t count,
                            platform::Stream* stream);
int32_t file_length(platform::Stream* stream);

// ---- editor screen and button set -------------------------------------------

constexpr int HELP_SLOTS = 108;
extern const char* const help_texts[HELP_SLOTS];
extern uint16_t help_handles[HELP_SLOTS];
extern const char* const button_labels[30];

void build_editor_screen();
// Button groups A..G and H..O, created at the two points of the screen build.
void create_button_groups_a_to_g();
void create_button_groups_h_to_o();
// The line "Total buttons: 86" at (0, 0), after the head picture.
void draw_button_count();

// ---- interaction -----------------------------------------------------------

struct PassState {
    int16_t last_x;
    int16_t last_y;
    uint16_t shape;
    char number_text[4];
};
extern PassState pass_state;

void place_pointer();
void editor_pass();
