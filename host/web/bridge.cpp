// The calls into the page's script: each hands its arguments to the front
// end object that page.js passes to the module as `web`.
#include <emscripten.h>

#include <string>

#include "host/shared/keys.h"
#include "host/web/web.h"

// clang-format off
EM_JS(int, vellumark_next_event, (int32_t* out, char* code, int code_size), {
    return Module.web.nextEvent(HEAP32, out >> 2, HEAPU8, code, code_size);
});
EM_JS(void, vellumark_key_codes, (const char* codes), {
    let text = "";
    for (let i = codes; HEAPU8[i]; ++i) text += String.fromCharCode(HEAPU8[i]);
    Module.web.keyCodes(text);
});
EM_JS(void, vellumark_present, (const uint32_t* pixels, int width, int height, int first,
                                int count, int graphics), {
    Module.web.present(HEAPU8, pixels, width, height, first, count, graphics !== 0);
});
EM_ASYNC_JS(void, vellumark_wait, (double ms), {
    await Module.web.wait(ms);
});
// Never resolves: the ended program stays suspended until the page drops it.
EM_ASYNC_JS(void, vellumark_halt, (), {
    await new Promise(() => {});
});
EM_JS(void, vellumark_count_pass, (double passes), {
    Module.web.state.passes = passes;
});
EM_JS(void, vellumark_finish, (int status, const uint16_t* text, int length), {
    const units = HEAPU16.subarray(text >> 1, (text >> 1) + length);
    let lines = "";
    for (let i = 0; i < units.length; i += 4096)
        lines += String.fromCharCode.apply(null, units.subarray(i, i + 4096));
    Module.web.finish(status, lines);
});
// clang-format on

namespace web {

// The page hands an event over as its type and three numbers, and a key's
// code as text.
bool next_event(Event* event) {
    int32_t fields[4] = {};
    Event e;
    if (!vellumark_next_event(fields, e.code, sizeof e.code)) return false;
    e.type = static_cast<EventType>(fields[0]);
    switch (e.type) {
    case EventType::key:
        e.letter = static_cast<char>(fields[1]);
        e.mods = static_cast<uint8_t>(fields[2]);
        e.typed = static_cast<uint32_t>(fields[3]);
        break;
    case EventType::button:
        e.button = static_cast<uint16_t>(fields[1]);
        e.down = fields[2] != 0;
        break;
    default:
        e.x = fields[1];
        e.y = fields[2];
        break;
    }
    *event = e;
    return true;
}

void announce_keys() {
    std::string codes;
    const char* code = nullptr;
    for (int i = 0; host::key_code_at(i, &code); ++i) {
        if (i > 0) codes += ' ';
        codes += code;
    }
    vellumark_key_codes(codes.c_str());
}

void present_rows(const host::Frame& frame, int first, int count, bool graphics) {
    vellumark_present(frame.pixels.data(), frame.width, frame.height, first, count, graphics);
}

void wait_for_input(double ms) {
    vellumark_wait(ms);
}

void count_pass(double passes) {
    vellumark_count_pass(passes);
}

void finish(int status, const std::vector<uint16_t>& text) {
    vellumark_finish(status, text.data(), static_cast<int>(text.size()));
}

void halt() {
    vellumark_halt();
    __builtin_trap(); // never reached: the wait above never ends
}

double now_ms() {
    return emscripten_get_now();
}

} // namespace web
