/*
 * Gives start-up stages, editor_pass and free_image_sets empty bodies.
 */
#include "app/app.h"
void load_resources() {}
void load_palette() {}
void build_editor_screen() {}
void show_head_picture() {}
void draw_button_count() {}
void place_pointer() {}
void editor_pass() {}
void free_image_sets() {}
