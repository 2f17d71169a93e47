// Keys, text, mouse motion and buttons into the model; capture and release.
#include "host/window/events.h"

#include <SDL_mouse.h>

#include <string>
#include <vector>

#include "host/shared/program_pointer.h"
#include "host/window/title_texts.h"

namespace host {

namespace {

// The click rule's moments: microseconds of the clock.
uint64_t moment(Clock::time_point t) {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count());
}

// One bit for each button, left 1, right 2 and middle 4. Further buttons give 0, which button()
// takes as a sign to ignore the event.
uint16_t button_bit(uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

// The code points of UTF-8 text; malformed bytes are skipped.
std::vector<uint32_t> code_points(const char* text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        const unsigned char c = *s;
        // The lead byte's top bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A
        // stray continuation byte or one from 0xF8 up gives -1 and is stepped over alone.
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0) {
            ++s;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        int i = 1;
        // The closing zero byte is no continuation byte, so a sequence cut short ends the loop
        // before anything past the text is read.
        for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) cp = cp << 6 | (s[i] & 0x3F);
        if (i == extra + 1) out.push_back(cp);
        // i is at least 1, so the scan always moves on; a byte that broke a sequence is looked at
        // again as a lead byte.
        s += i;
    }
    return out;
}

// Keys that only change the others: pressed on their own, they are the
// start of a combination, not a key.
bool modifier_key(SDL_Scancode sc) {
    // SDL numbers the left and right Ctrl, Shift, Alt and GUI keys in one run, from LCTRL to RGUI.
    return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_MODE ||
           sc == SDL_SCANCODE_CAPSLOCK || sc == SDL_SCANCODE_NUMLOCKCLEAR ||
           sc == SDL_SCANCODE_SCROLLLOCK;
}

} // namespace

void Events::attach(Effects* effects, MouseMode mode, Title* title) {
    effects_ = effects;
    mode_ = mode;
    title_ = title;
}

Request Events::handle(platform::Machine& m, const SDL_Event& e) {
    Request request = Request::none;
    bool reached_model = false;
    switch (e.type) {
    case SDL_QUIT:
        return Request::power_off;
    case SDL_WINDOWEVENT:
        return window_event(m, e.window);
    case SDL_KEYDOWN:
        reached_model = key_down(m, e.key, &request);
        break;
    case SDL_TEXTINPUT:
        reached_model = text(m, e.text.text);
        break;
    case SDL_MOUSEMOTION:
        reached_model = motion(m, e.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        reached_model = button(m, e.button);
        break;
    case SDL_RENDER_TARGETS_RESET:
        return Request::redraw;
    case SDL_RENDER_DEVICE_RESET:
        return Request::lost_textures;
    default:
        break;
    }
    // key_down() sets a request only when it returns false, so Request::input never hides one of
    // the window's own keys.
    return reached_model ? Request::input : request;
}

Request Events::handle_after_end(platform::Machine& m, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return Request::power_off;
    case SDL_WINDOWEVENT:
        return window_event(m, e.window);
    case SDL_KEYDOWN: {
        const SDL_Scancode sc = e.key.keysym.scancode;
        const uint16_t mods = e.key.keysym.mod;
        // A key still held from before the program's end keeps sending repeats; those must not
        // close the window.
        if (e.key.repeat != 0 || modifier_key(sc)) return Request::none;
        const Request own = window_key(sc, mods);
        return own != Request::none ? own : Request::power_off;
    }
    case SDL_MOUSEBUTTONDOWN:
        return Request::power_off;
    case SDL_RENDER_TARGETS_RESET:
        return Request::redraw;
    case SDL_RENDER_DEVICE_RESET:
        return Request::lost_textures;
    default:
        return Request::none;
    }
}

Request Events::handle_while_playing(platform::Machine& m, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return Request::power_off;
    case SDL_WINDOWEVENT:
        return window_event(m, e.window);
    case SDL_KEYDOWN:
        return e.key.repeat == 0 ? window_key(e.key.keysym.scancode, e.key.keysym.mod)
                                 : Request::none;
    case SDL_RENDER_TARGETS_RESET:
        return Request::redraw;
    case SDL_RENDER_DEVICE_RESET:
        return Request::lost_textures;
    default:
        return Request::none;
    }
}

void Events::release(platform::Machine& m) {
    // The capture goes first: ending it moves the host pointer to its place before the pointer is
    // shown. Showing it is needed without a capture too, as seamless mode may have hidden it.
    release_capture(m);
    show_host_cursor(true);
}

void Events::release_capture(platform::Machine& m) {
    // Without this test a call with no capture would still drop the held buttons and warp the host
    // pointer.
    if (captured_) capture(m, false);
}

Request Events::window_event(platform::Machine& m, const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return Request::power_off;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (captured_) capture(m, false);
        return Request::none;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        return Request::geometry;
    case SDL_WINDOWEVENT_LEAVE:
        // Outside the window no motion events come to show the pointer again, so it is done here.
        if (mode_ == MouseMode::seamless) show_host_cursor(true);
        return Request::none;
    default:
        return Request::none;
    }
}

// Leaves word in text_scan_ and key_gave_word_ of what text() is to do with the characters SDL
// sends after the key. Returns true only when a key word went to the keyboard.
bool Events::key_down(platform::Machine& m, const SDL_KeyboardEvent& k, Request* request) {
    const SDL_Scancode sc = k.keysym.scancode;
    const uint16_t mods = k.keysym.mod;
    text_scan_ = -1;
    key_gave_word_ = true; // a character this key types is not the program's
    // The window's own keys: a repeat asks nothing more.
    const Request own = window_key(sc, mods);
    // A repeat is still swallowed here, so holding one of the window's keys types nothing into the
    // program. key_gave_word_ stays true, which drops its text as well.
    if (own != Request::none) {
        if (k.repeat == 0) *request = own;
        return false;
    }
    const KeyDown down = map_key_down(sc, k.keysym.sym, mods);
    // The character comes with the text event; only the scan code, the word's high byte, is kept
    // for it. A word of 0x1E00 leaves 0x1E.
    if (down.awaits_text) {
        key_gave_word_ = false;
        text_scan_ = down.word >> 8;
        return false;
    }
    if (down.word == 0) return false;
    m.keyboard.store(down.word); // a full buffer drops the key, as the BIOS's does
    return true;
}

bool Events::text(platform::Machine& m, const char* utf8) {
    if (key_gave_word_) {
        key_gave_word_ = false;
        return false;
    }
    // Text that no key preceded (an input method) gets the US keys' codes.
    uint8_t scan = text_scan_ >= 0 ? static_cast<uint8_t>(text_scan_) : 0;
    // The scan code serves one text event and, in the loop, only its first character. Later
    // characters go with scan 0, even when the first gave no word.
    text_scan_ = -1;
    bool reached_model = false;
    for (uint32_t cp : code_points(utf8)) {
        const uint16_t w = typed_key_word(cp, scan);
        scan = 0;
        if (w == 0) continue;
        m.keyboard.store(w);
        reached_model = true;
    }
    return reached_model;
}

bool Events::motion(platform::Machine& m, const SDL_MouseMotionEvent& e) {
    // Seamless motion only records the pixel; the model's mouse moves when feed_pointer() steers
    // it.
    if (mode_ == MouseMode::seamless) return follow_host_pointer(e.x, e.y);
    if (!captured_) return false;
    int dx = 0, dy = 0;
    mickeys_.move(e.xrel, e.yrel, &dx, &dy);
    // A motion too small to make a whole mickey is not reported as input.
    if (dx == 0 && dy == 0) return false;
    m.mouse.move(dx, dy);
    return true;
}

bool Events::follow_host_pointer(int x, int y) {
    int px, py;
    const bool over = mickeys_.nearest_pixel(x, y, &px, &py);
    // Over the picture the program draws its own pointer, so the host's is hidden there and shown
    // beside it.
    show_host_cursor(!over);
    // The first position counts as moved, since there is no earlier pixel to compare it with.
    const bool moved = !host_pixel_known_ || px != host_pixel_x_ || py != host_pixel_y_;
    host_pixel_known_ = true;
    host_pixel_x_ = px;
    host_pixel_y_ = py;
    return moved;
}

void Events::feed_pointer(platform::Machine& m) const {
    // Only the editor's screen has the program's pointer.
    if (mode_ != MouseMode::seamless || !host_pixel_known_) return;
    steer_program_pointer(m, host_pixel_x_, host_pixel_y_);
}

bool Events::button(platform::Machine& m, const SDL_MouseButtonEvent& e) {
    const uint16_t bit = button_bit(e.button);
    if (bit == 0) return false;
    if (e.type == SDL_MOUSEBUTTONUP) {
        // The release of the click that captured the mouse is dropped like its press, or the
        // program would see a button go up that never went down.
        if (swallowed_ & bit) {
            swallowed_ &= static_cast<uint16_t>(~bit);
            return false;
        }
        return clicks_.release(m, bit, moment(Clock::now()));
    }
    if (mode_ == MouseMode::capture && !captured_) {
        // The click that captures the mouse is the front end's.
        capture(m, true);
        // This holds even when the capture failed: the click still isn't the program's, and the
        // next one tries again.
        swallowed_ |= bit;
        return false;
    }
    if (mode_ == MouseMode::seamless) {
        int px, py;
        // A press beside the picture is no click for the program; the pixel itself is not needed
        // here.
        if (!mickeys_.pixel_at(e.x, e.y, &px, &py)) return false;
    }
    clicks_.press(m, bit, moment(Clock::now()));
    return true;
}

bool Events::late_releases(platform::Machine& m, Clock::time_point now) {
    return clicks_.release_due(m, moment(now));
}

Clock::time_point Events::next_late_release(const platform::Machine& m) const {
    const uint64_t at = clicks_.next_due(m);
    // kNever is a marker, not a moment, so it becomes the latest time point, which loses every
    // std::min against a real deadline. Other values turn back into clock time, the reverse of
    // moment().
    if (at == ClickHold::kNever) return Clock::time_point::max();
    return Clock::time_point(std::chrono::microseconds(at));
}

void Events::capture(platform::Machine& m, bool on) {
    std::string why;
    // Only a refused capture stops here, with captured_ still false. When releasing, a failure is
    // passed over, so the state below is cleared in any case.
    if (!effects_->set_relative_mouse(on, &why) && on) {
        title_->notify(title_text(kCannotCapture, why.c_str()), Clock::now());
        return;
    }
    captured_ = on;
    if (!on) {
        // Buttons held at the release would stay down in the model.
        clicks_.drop(m);
        swallowed_ = 0;
        // The host pointer comes back where the program's pointer is.
        if (const ProgramPointer p = program_pointer(m); p.placed) {
            int x, y;
            mickeys_.window_point(p.x, p.y, &x, &y);
            effects_->warp_mouse(x, y);
        }
    }
    title_->set_captured(on, Clock::now());
}

void Events::show_host_cursor(bool shown) {
    // Motion events ask for this constantly; the effects are called only when the visibility
    // changes.
    if (shown == cursor_shown_) return;
    effects_->show_cursor(shown);
    cursor_shown_ = shown;
}

void Events::set_geometry(const Geometry& g) {
    mickeys_.set_geometry(g.window, g.drawable, g.frame, g.picture);
    // The new geometry is stored first, because follow_host_pointer() below works out the pixel
    // from it.
    if (mode_ != MouseMode::seamless || !effects_) return;
    // The picture moved under the host pointer: another pixel is under it.
    int x, y;
    if (effects_->pointer_over_window(&x, &y)) follow_host_pointer(x, y);
}

} // namespace host
