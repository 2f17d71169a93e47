// Single bytes of the text screen, stored straight into B800h: no page
// offset, no bounds.
#include "console/console.h"
#include "platform/platform.h"

namespace {

uint16_t cell_offset(int16_t column, int16_t row) {
    return static_cast<uint16_t>(text_screen + row * 160 + column * 2);
}

} // namespace

void poke_char(int16_t column, int16_t row, uint8_t character) {
    platform::b800_store8(cell_offset(column, row), character);
}

void poke_attr(int16_t column, int16_t row, uint8_t attribute) {
    platform::b800_store8(static_cast<uint16_t>(cell_offset(column, row) + 1), attribute);
}
