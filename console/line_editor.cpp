// A one-line text editor in overtype mode at the cursor.
#include "console/console.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace {

using platform::kKeyBackspace, platform::kKeyTab, platform::kKeyEnter, platform::kKeyEsc;
using platform::kScanHome, platform::kScanUp, platform::kScanLeft;
using platform::kScanRight, platform::kScanEnd, platform::kScanDown;
// Typing stops after a character at this buffer position or beyond.
constexpr int16_t kStopPosition = 80;
constexpr int16_t kGoOn = -1;

struct LineEdit {
    char* buffer;
    int16_t max_length;
    int16_t column, row; // where the text starts on the screen
    int16_t index;       // cursor, 0..length
    int16_t length;
};

void cursor_to_index(const LineEdit& e) {
    set_cursor_position(static_cast<int16_t>(e.column + e.index), e.row);
}

int16_t terminate(LineEdit& e, int16_t code) {
    e.buffer[e.length] = '\0';
    return code;
}

// Backspace shortens the text wherever the cursor is; the bytes stay.
void backspace(LineEdit& e) {
    if (e.index > 0) {
        --e.index;
        --e.length;
    }
    cursor_to_index(e);
    put_char_attr(' ');
}

int16_t extended_key(LineEdit& e, uint8_t scan) {
    switch (scan) {
    case kScanHome:
        e.index = 0;
        break;
    case kScanUp:
        return terminate(e, kScanUp); // the end code is the scan code, 72
    case kScanLeft:
        if (e.index > 0) --e.index;
        break;
    case kScanRight:
        if (e.index < e.length) ++e.index;
        break;
    case kScanEnd:
        e.index = e.length;
        break;
    case kScanDown:
        return terminate(e, kScanDown); // 80
    default:
        break;
    }
    return kGoOn;
}

// Overtype: the length grows only when typing at the end.
int16_t typed_character(LineEdit& e, uint8_t character) {
    if (e.index >= e.max_length) return kGoOn;
    e.buffer[e.index] = static_cast<char>(character);
    put_char_attr(character);
    if (e.index == e.length) ++e.length;
    if (e.index >= kStopPosition) return terminate(e, 1);
    ++e.index;
    return kGoOn;
}

int16_t handle_key(LineEdit& e, uint16_t key) {
    const uint8_t ascii = platform::low(key);
    switch (ascii) {
    case kKeyEsc:
        return kKeyEsc; // the buffer is left as it is
    case kKeyTab:
        e.buffer[0] = '\0';
        return kKeyTab;
    case kKeyEnter:
        return terminate(e, kKeyEnter);
    case kKeyBackspace:
        backspace(e);
        return kGoOn;
    case 0:
        return extended_key(e, platform::high(key));
    default:
        return typed_character(e, ascii);
    }
}

uint16_t read_key() {
    platform::Regs regs;
    regs.ax = 0x0000;
    platform::int16(regs);
    return regs.ax;
}

} // namespace

int16_t edit_line(char* buffer, int16_t max_length) {
    platform::Regs regs;
    regs.ax = 0x0300;
    regs.bx = 0x0000; // page 0
    platform::int10(regs);
    LineEdit e{buffer, max_length, platform::low(regs.dx), platform::high(regs.dx), 0, 0};
    for (;;) {
        const int16_t code = handle_key(e, read_key());
        if (code != kGoOn) return code;
        cursor_to_index(e);
        if (e.index > e.max_length) return 0;
    }
}
