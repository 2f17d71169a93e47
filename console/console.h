// The text-mode console: the video-card menu and a small toolbox for the
// 80x25 colour text screen.
#pragma once

#include <cstdint>

// Attribute for BIOS character writes and for rows the chooser un-highlights.
extern uint8_t text_attribute;
// Segment offset of colour text memory (B800h:0000); cells are character,
// attribute pairs, 160 bytes a row.
extern uint16_t text_screen;

// The menu's 17 card lines, 30 characters each.
extern const char* const card_lines[17];
// Text right-aligned in the menu banner.
extern const char library_credit[];

// The menu: returns 1..17 for the card chosen with Enter, 0 for ESC.
int16_t choose_video_card(int16_t default_card);
// Moves a bar of bar_attribute over rows first_row..last_row, columns
// first_column..end_column-1; returns and stores in choice_index the chosen
// row's offset from first_row, or -1 for ESC.
int16_t run_highlight_chooser(int16_t first_row, int16_t last_row, int16_t first_column,
                              int16_t end_column, int16_t bar_attribute, int16_t* choice_index);
void set_cursor_shape(uint16_t shape);
void set_cursor_position(int16_t column, int16_t row);

// ---- toolbox ---------------------------------------------------------------
// The BIOS calls that take a display page use page 0.

// Stores the character, scan code 0, in the BIOS keyboard buffer; a full
// buffer goes unnoticed.
void push_key(uint8_t character);
// Start scan line in the high byte, end line in the low byte.
uint16_t get_cursor_shape();
// A double-line box with corners at (left, top) and (right, bottom), drawn
// through standard output; the inside is left alone.
void draw_double_frame(int16_t left, int16_t top, int16_t right, int16_t bottom);
// Writes the character in text_attribute at the cursor, which stays.
void put_char_attr(uint8_t character);
// Edits a line in overtype mode from the cursor, at most max_length
// characters; returns the end code: 27 Esc (buffer not terminated), 9 Tab
// (text emptied), 13 Enter, 72 Up, 80 Down, 1 after a character at position
// 80 or beyond, 0 when the cursor index passes max_length.
int16_t edit_line(char* buffer, int16_t max_length);
// The attribute under the cursor becomes text_attribute and the console's.
void adopt_cell_attribute();
// Store one byte of a cell in text_screen: no page offset, no bounds.
void poke_char(int16_t column, int16_t row, uint8_t character);
void poke_attr(int16_t column, int16_t row, uint8_t attribute);
