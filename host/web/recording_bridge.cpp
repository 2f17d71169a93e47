// The calls into recording.js: the record control, the recording's text
// for download, and the recording opened to play.
#include <emscripten.h>

#include <string>

#include "host/web/web.h"

// clang-format off
// The recording's text is ASCII: a character a byte.
EM_JS(void, vellumark_record_text, (const char* text, int length), {
    let lines = "";
    for (let i = 0; i < length; i += 4096)
        lines += String.fromCharCode.apply(null, HEAPU8.subarray(text + i, text + Math.min(length, i + 4096)));
    Module.web.recordText(lines);
});
// The date as a recording's header gives it, 2027-01-03T22:50:11Z.
EM_JS(void, vellumark_utc_date, (char* out), {
    const text = new Date().toISOString().slice(0, 19) + "Z";
    for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i);
    HEAPU8[out + text.length] = 0;
});
EM_JS(void, vellumark_played, (), {
    Module.web.played();
});
EM_JS(void, vellumark_record_end, (), {
    Module.web.recordEnd();
});
// The opened file as the reader module packed it (packed_commands.h).
EM_JS(int, vellumark_play_length, (), {
    return Module.web.playCode ? Module.web.playCode.length : 0;
});
EM_JS(void, vellumark_play_copy, (char* out), {
    HEAPU8.set(Module.web.playCode, out);
    // Only this start plays it: Start again runs the program afresh.
    Module.web.playCode = null;
});
EM_JS(void, vellumark_refuse, (const char* message), {
    let text = "";
    for (let i = message; HEAPU8[i]; ++i) text += String.fromCharCode(HEAPU8[i]);
    Module.web.refuse(text);
});
// clang-format on

namespace web {

void record_text(const std::string& text) {
    vellumark_record_text(text.data(), static_cast<int>(text.size()));
}

std::string utc_date() {
    char text[32] = {};
    vellumark_utc_date(text);
    return text;
}

void played() {
    vellumark_played();
}

void record_end() {
    vellumark_record_end();
}

std::string recording_to_play() {
    const int length = vellumark_play_length();
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    vellumark_play_copy(text.data());
    return text;
}

void refuse_recording(const std::string& message) {
    vellumark_refuse(message.c_str());
}

} // namespace web
