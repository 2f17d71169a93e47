// Start-up's data files: the font, the head picture with its palette, the
// pointer images and the two sets of button images, read in this order while
// the screen is still in text mode. A failure prints one message and ends
// the program: status 1 for memory and the font, 2 for a sprite file.
#include "app/app.h"
#include "gfx/vorq.h"
#include "pointer/pointer.h"
#include "ui/ui.h"

// Fills the globals that the screen build, the buttons and the pointer draw from, and frees the
// three image sets at the end. Each sprite loader reads its file front to back: two size words,
// then the palette or the image count, then the pixels. A loader returns only once its checks have
// passed and its memory was allocated, so later code uses the image pointers without testing them.
// The head picture's colours wait in head_palette, because load_palette can set them only after
// the graphics mode is on.
Font* system_font = nullptr;
uint8_t* system_font_data = nullptr;
HeadPicture head_picture;
PointerImages pointer_images;
SmallButtonImages small_button_images;
MediumButtonImages medium_button_images;

namespace {

// The head picture's palette, kept from loading until the palette stage.
Palette head_palette;

constexpr int16_t kHeadX = 490, kHeadY = 95;

[[noreturn]] void fail(uint8_t status) {
    platform::dos_exit(status);
}

// A word is two bytes, low first; -1 when either is missing.
uint16_t read_word(platform::Stream* s) {
    // Two separate statements fix the order of the reads, which a single expression would leave
    // open. The bytes 0x34, 0x12 give 0x1234.
    const int lo = platform::stream_getc(s);
    const int hi = platform::stream_getc(s);
    if (lo == platform::stream_eof || hi == platform::stream_eof) return 0xFFFF;
    return static_cast<uint16_t>(hi << 8 | lo);
}

// Never returns null, since fail does not come back. The caller closes the stream; shown is the
// name used in messages only.
platform::Stream* open_sprite_file(const char* name, const char* shown) {
    platform::Stream* s = platform::stream_open(name, "rb");
    if (!s) {
        platform::std_printf("\nERROR: Couldn't open %s !\n", shown);
        fail(2);
    }
    return s;
}

// The text in fault is itself a format, given two long values, so its placeholders must be %ld. A
// text may use fewer than two, as the surplus is ignored.
[[noreturn]] void damaged(const char* shown, const char* fault, long a, long b = 0) {
    platform::std_printf("\nERROR: %s is damaged: ", shown);
    platform::std_printf(fault, a, b);
    platform::std_printf(" !\n");
    fail(2);
}

// The count byte of an image file, checked against what the program can
// hold and what the editor uses.
uint8_t read_count(platform::Stream* s, const char* shown, int at_least, int at_most) {
    // Kept as an int until the end-of-file test is done; in a byte, the end mark could not be told
    // from a real count.
    const int count = platform::stream_getc(s);
    if (count == platform::stream_eof) damaged(shown, "the image count is missing", 0);
    if (count > at_most) damaged(shown, "%ld images, at most %ld", count, at_most);
    if (count < at_least) damaged(shown, "%ld images, at least %ld", count, at_least);
    return static_cast<uint8_t>(count);
}

void load_font() {
    system_font = static_cast<Font*>(platform::near_alloc(sizeof(Font)));
    if (!system_font) {
        platform::std_printf("ERROR: Not enough mem for system-font-map: %u\n",
                             platform::near_free_size());
        fail(1);
    }
    system_font_data = static_cast<uint8_t*>(platform::near_alloc(FONT_GLYPH_BLOCK));
    if (!system_font_data) {
        platform::std_printf("ERROR: Not enough mem for system-font-data: %u\n",
                             platform::near_free_size());
        fail(1);
    }
    const uint16_t result = font_load("data\\FONT37.FNT", system_font, system_font_data);
    if (result == FONT_LOADED) return;
    const Font& f = *system_font;
    switch (result) {
    case FONT_ZERO_SIZE:
        platform::std_printf("ERROR: DATA\\FONT37.FNT is damaged: glyphs of %u x %u pixels\n",
                             f.glyph_width, f.glyph_height);
        break;
    case FONT_TOO_LARGE:
        // The cast widens the first factor, so the whole product is computed as unsigned long and
        // not as int.
        platform::std_printf(
            "ERROR: DATA\\FONT37.FNT is damaged: %lu bytes of glyphs, at most %u\n",
            static_cast<unsigned long>(f.glyph_count) * f.glyph_width * f.glyph_height,
            FONT_GLYPH_BLOCK);
        break;
    case FONT_BAD_MAP:
        platform::std_printf(
            "ERROR: DATA\\FONT37.FNT is damaged: the map names glyphs beyond its %u\n",
            f.glyph_count);
        break;
    default:
        platform::std_printf("ERROR: Couldn't open DATA\\FONT37.FNT\n");
        break;
    }
    fail(1);
}

void load_head_picture() {
    const char* shown = "DATA\\ANGER.DAT";
    platform::Stream* s = open_sprite_file("data\\anger.dat", shown);
    // A missing word arrives as 0xFFFF and becomes 255 here, which the width check below turns
    // away, as only 640 - 490 = 150 columns are free.
    head_picture.width = static_cast<uint8_t>(read_word(s));
    head_picture.height = static_cast<uint8_t>(read_word(s));
    // Drawn without clipping, so it must fit the screen where it goes; 255
    // rows always fit below row 95.
    if (head_picture.width > 640 - kHeadX)
        damaged(shown, "a picture of %ld x %ld pixels does not fit the frame window",
                head_picture.width, head_picture.height);
    // Reads the whole palette, though load_palette uses only its first 20 entries, because the
    // pixels come after it in the file.
    for (uint8_t& b : head_palette.rgb) b = static_cast<uint8_t>(platform::stream_getc(s));
    // At most 150 * 255 = 38250 bytes after the width check, so the size also fits the unsigned
    // value printed below.
    const uint32_t size = static_cast<uint32_t>(head_picture.width) * head_picture.height;
    head_picture.image = static_cast<uint8_t*>(platform::far_alloc(size));
    if (!head_picture.image) {
        platform::std_printf("\nERROR: Head - Not enough mem: %lu %u\n",
                             static_cast<unsigned long>(platform::far_free_size()),
                             static_cast<unsigned>(size));
        fail(1);
    }
    read_memory_block(head_picture.image, size, 1, s);
    platform::stream_close(s);
}

void load_pointer_images() {
    const char* shown = "DATA\\MOUSE.DAT";
    platform::Stream* s = open_sprite_file("data\\mouse.dat", shown);
    PointerImages& set = pointer_images;
    set.width = static_cast<uint8_t>(read_word(s));
    set.height = static_cast<uint8_t>(read_word(s));
    // The editor switches between shapes 0 and 1, so two images are the least it can run with;
    // four is the capacity of the array.
    set.count = read_count(s, shown, 2, 4);
    const uint32_t size = static_cast<uint32_t>(set.width) * set.height;
    // The limit is the size of the buffer that keeps the screen under the pointer: 9 x 9 = 81
    // bytes pass, 10 x 9 = 90 do not. Missing size words give 255 x 255 and end here too.
    if (set.width == 0 || set.height == 0 || size > POINTER_SAVE_BYTES)
        damaged(shown, "images of %ld x %ld pixels, at most 81 bytes and not empty", set.width,
                set.height);
    for (int i = 0; i < set.count; ++i) {
        set.images[i] = static_cast<uint8_t*>(platform::near_alloc(size));
        if (!set.images[i]) {
            platform::std_printf("\nERROR: Mouse - Not enough mem: %lu\n",
                                 static_cast<unsigned long>(platform::near_free_size()));
            fail(1);
        }
        // Bytes past the end of the file stay 0: transparent.
        const size_t got = platform::stream_read(set.images[i], 1, size, s);
        for (size_t k = got; k < size; ++k) set.images[i][k] = 0;
    }
    platform::stream_close(s);
}

// A template because the two sets differ in type through their capacity. at_most must not exceed
// that capacity, since the loop below stores one pointer for each image counted.
template <typename Set>
void load_button_images(Set* set, const char* name, const char* shown, const char* tag,
                        int at_least, int at_most) {
    platform::Stream* s = open_sprite_file(name, shown);
    set->width = read_word(s);
    set->height = read_word(s);
    set->count = read_count(s, shown, at_least, at_most);
    // Widened before multiplying, so two 16-bit sizes can't overflow a signed int.
    const uint32_t size = static_cast<uint32_t>(set->width) * set->height;
    for (int i = 0; i < set->count; ++i) {
        set->images[i] = static_cast<uint8_t*>(platform::far_alloc(size));
        if (!set->images[i]) {
            platform::std_printf("\nERROR: %s - Not enough mem: %lu\n", tag,
                                 static_cast<unsigned long>(platform::far_free_size()));
            fail(1);
        }
        read_memory_block(set->images[i], size, 1, s);
    }
    platform::stream_close(s);
}

} // namespace

void load_resources() {
    load_font();
    load_head_picture();
    load_pointer_images();
    // The small buttons use up faces 0 to 10 with the down face 11 further on, so the highest
    // index is 21 and 22 images are needed. The array has room for 24.
    load_button_images(&small_button_images, "data\\button3s.dat", "DATA\\BUTTON3S.DAT", "BS", 22,
                       24);
    // Up faces run to 22 and down faces lie 23 further on, so the last index is 45 and the file
    // must hold exactly 46 images.
    load_button_images(&medium_button_images, "data\\button3m.dat", "DATA\\BUTTON3M.DAT", "BM", 46,
                       46);
}

void load_palette() {
    // The range goes first, so that the UI colours set after it stand whatever the picture's
    // palette holds.
    set_palette_range(0, 20, head_palette.rgb);
    set_palette_entry(UI_DARK, 3, 16, 28);
    set_palette_entry(UI_GREY, 42, 42, 42);
    set_palette_entry(UI_SHADOW, 0, 12, 12);
    set_palette_entry(UI_FACE, 0, 25, 25);
    set_palette_entry(UI_LIGHT, 0, 38, 38);
}

void show_head_picture() {
    put_image(kHeadX, kHeadY, head_picture.width, head_picture.height, head_picture.image);
}

// Call this once, after the last editor pass: counts and pointers keep their values, and
// give_shape still needs the pointer images while the loop runs. Button images came from far_alloc
// and pointer images from near_alloc, so each goes back through the matching free. A set that was
// never loaded has count 0 and is skipped.
void free_image_sets() {
    for (int i = 0; i < small_button_images.count; ++i)
        platform::far_free(small_button_images.images[i]);
    for (int i = 0; i < medium_button_images.count; ++i)
        platform::far_free(medium_button_images.images[i]);
    for (int i = 0; i < pointer_images.count; ++i) platform::near_free(pointer_images.images[i]);
}
