// The desktop window: SDL2 shows the model's display and feeds it the
// host's keyboard and mouse. The program runs on the main thread; the front
// end does its work at the program's input calls, which come many times a
// second because the program polls.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "host/host.h"
#include "host/window.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// ---- the model's clocks ----------------------------------------------------

// The VGA's 400-line timing: a 25.175 MHz dot clock, 800 dots a line and
// 449 lines a frame (70.09 Hz), two of them in vertical retrace.
constexpr double kFrameSeconds = 800.0 * 449 / 25.175e6;
constexpr double kRetraceSeconds = 800.0 * 2 / 25.175e6;
const Clock::time_point kPowerOn = Clock::now();

bool retrace_now() {
    const double t = std::chrono::duration<double>(Clock::now() - kPowerOn).count();
    return std::fmod(t, kFrameSeconds) < kRetraceSeconds;
}

// The cursor blinks at about 1.9 Hz, characters with attribute bit 7 at
// half that rate; each is on for the first half of its period.
TextLook text_look(Clock::time_point now) {
    const auto ms = std::chrono::duration_cast<milliseconds>(now - kPowerOn).count();
    return TextLook{9, (ms / 533) % 2 == 0, (ms / 267) % 2 == 0};
}

// The blink phases that show on the screen: none in graphics, the cursor's
// only while it is shown, the characters' only when some blink.
TextLook visible_look(const platform::Machine& m, TextLook look) {
    if (m.vga.display == platform::Display::graphics) return TextLook{9, true, false};
    const int page = m.video.active_page;
    const int row = m.video.cursor[page] >> 8, col = m.video.cursor[page] & 0xFF;
    if ((m.video.cursor_shape & 0x2000) || row >= 25 || col >= 80) look.cursor_on = false;
    bool blinking = false;
    for (int r = 0; r < 25 && !blinking; ++r)
        for (int c = 0; c < 80 && !blinking; ++c)
            blinking = (platform::text_cell_attr(m, page, c, r) & 0x80) != 0;
    if (!blinking) look.blink_on = true;
    return look;
}

// ---- front-end constants ---------------------------------------------------

constexpr char kTitle[] = "Vellumark";
constexpr char kReleaseHint[] = "Ctrl+F10 releases the mouse";
constexpr char kScreenshotFolder[] = "screenshots";
constexpr auto kNoticeTime = std::chrono::seconds(4);
// After input reaches the model, the next few input calls look for its
// effect on the screen rather than wait for the next scheduled look.
constexpr int kLooksAfterInput = 8;
// How long one poll of the running program may wait for a host event.
constexpr int kPollWaitMs = 1;
// Asking SDL for new events costs a dozen system calls with X11. Right
// after a wait found none they are not asked for again for a while, and
// they are asked for at least this often, whatever the waits say.
constexpr std::chrono::microseconds kQuietFor(250);
constexpr milliseconds kPumpEvery(4);
// A program waiting for a key still has the cursor to blink.
constexpr milliseconds kKeyWaitMax(50);
// A mouse reports its buttons some 40 times a second, so a click is down
// for at least that long, long enough for a polling program to see it.
constexpr milliseconds kShortestClick(25);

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
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0) {
            ++s;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        int i = 1;
        for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) cp = cp << 6 | (s[i] & 0x3F);
        if (i == extra + 1) out.push_back(cp);
        s += i;
    }
    return out;
}

// What the screen showed at the last present, to tell whether it changed:
// the fast path of pixel stores leaves `generation` alone, so video memory
// is compared too.
struct Shown {
    bool valid = false;
    uint64_t generation = 0;
    platform::Display display = platform::Display::text;
    int lines = 0;
    bool blink_on = false, cursor_on = false;
    uint8_t page = 0;
    uint16_t cursor = 0, cursor_shape = 0;
    uint32_t rgba[256] = {};
    std::vector<uint8_t> vram;
    std::vector<uint8_t> text;
};

class WindowHost final : public platform::Host {
  public:
    explicit WindowHost(const Options& options) : options_(options), aspect_(options.aspect) {}

    bool open() {
        SDL_Rect usable{0, 0, 1024, 768};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
        }
        // Sized for the editor's screen; text mode fits the same shape.
        const Size size =
            default_window_size({640, 400}, aspect_, {usable.w, usable.h}, options_.scale);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                   size.h, flags);
        if (!window_) {
            std::fprintf(stderr, "vellumark: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::fprintf(stderr, "vellumark: cannot draw in the window: %s\n", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
            max_texture_ = {info.max_texture_width > 0 ? info.max_texture_width : 16384,
                            info.max_texture_height > 0 ? info.max_texture_height : 16384};
        }
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
            mode.refresh_rate > 0)
            refresh_ = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / mode.refresh_rate));
        SDL_StartTextInput();
        x11_fd_ = x11_connection_fd(window_);
        update_geometry();
        return true;
    }

    void input(platform::Machine& m, platform::InputCall call) override {
        bool news = pump(m);
        const Clock::time_point now = Clock::now();
        news |= late_releases(m, now);
        const bool presented = look(m, now);
        if (call == platform::InputCall::key_wait && m.keyboard.empty()) {
            // The program waits for a key: sleep until an event or the next look.
            auto wait = std::min<Clock::duration>(next_look_ - now, kKeyWaitMax);
            wait_event(m, static_cast<int>(std::chrono::ceil<milliseconds>(wait).count()));
            return;
        }
        // Nothing new and nothing to show: give the host the rest of the millisecond.
        if (!news && !presented && looks_after_input_ == 0 && now < next_look_)
            wait_event(m, kPollWaitMs);
    }

    [[noreturn]] void exit(platform::Machine& m, int status) override {
        m.exit_status = status;
        if (!options_.exit_dump.empty() && !write_exit_dump(m, options_.exit_dump)) {
            std::fprintf(stderr, "vellumark: cannot write the exit dump %s.*\n",
                         options_.exit_dump.c_str());
            status = 4;
        }
        close_window(m);
        // DOS wrote standard output into the screen: show it on the terminal.
        if (isatty(STDOUT_FILENO)) print_text_screen(m);
        std::fflush(stdout);
        std::_Exit(status);
    }

  private:
    // ---- events ------------------------------------------------------------

    // Handles the queued events; true when any of them reached the model.
    bool pump(platform::Machine& m) {
        const Clock::time_point now = Clock::now();
        if (now - quiet_since_ >= kQuietFor || now - last_pump_ >= kPumpEvery) {
            SDL_PumpEvents();
            last_pump_ = quiet_since_ = now;
        }
        bool news = false;
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            news |= handle(m, e);
        return news;
    }

    // Waits up to `ms` for an event and handles it with the rest queued.
    // With X11 the wait is on the display connection itself, which costs one
    // system call where SDL's wait costs a dozen.
    bool wait_event(platform::Machine& m, int ms) {
        ms = std::max(ms, 0);
        if (x11_fd_ >= 0) {
            pollfd connection{x11_fd_, POLLIN, 0};
            if (poll(&connection, 1, ms) > 0)
                quiet_since_ = {}; // something came: ask SDL at once
            else
                quiet_since_ = Clock::now();
            return pump(m);
        }
        SDL_Event e;
        const bool got = SDL_WaitEventTimeout(&e, ms) != 0;
        last_pump_ = quiet_since_ = Clock::now();
        if (!got) return false;
        bool news = handle(m, e);
        news |= pump(m);
        return news;
    }

    bool handle(platform::Machine& m, const SDL_Event& e) {
        bool news = false;
        switch (e.type) {
        case SDL_QUIT:
            power_off(m);
        case SDL_WINDOWEVENT:
            window_event(m, e.window);
            break;
        case SDL_KEYDOWN:
            news = key_down(m, e.key);
            break;
        case SDL_TEXTINPUT:
            news = text(m, e.text.text);
            break;
        case SDL_MOUSEMOTION:
            news = motion(m, e.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            news = button(m, e.button);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures' contents are gone (or the textures themselves).
            if (e.type == SDL_RENDER_DEVICE_RESET) drop_textures();
            redraw();
            break;
        default:
            break;
        }
        if (news) {
            looks_after_input_ = kLooksAfterInput;
        }
        return news;
    }

    void window_event(platform::Machine& m, const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            power_off(m);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (captured_) capture(m, false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            update_geometry();
            redraw();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (options_.mouse == MouseMode::seamless) show_host_cursor(true);
            over_picture_ = false;
            break;
        default:
            break;
        }
    }

    bool key_down(platform::Machine& m, const SDL_KeyboardEvent& k) {
        const SDL_Scancode sc = k.keysym.scancode;
        const uint16_t mods = k.keysym.mod;
        const bool ctrl = (mods & KMOD_CTRL) != 0, alt = (mods & KMOD_ALT) != 0;
        const bool first = k.repeat == 0;
        text_scan_ = -1;
        key_taken_ = true; // a character this key types is not the program's
        // The front end's own keys.
        if (ctrl && sc == SDL_SCANCODE_F10) {
            if (first && captured_) capture(m, false);
            return false;
        }
        if (ctrl && sc == SDL_SCANCODE_F5) {
            if (first) screenshot(m);
            return false;
        }
        if ((alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) ||
            sc == SDL_SCANCODE_F11) {
            if (first) toggle_fullscreen();
            return false;
        }
        if (sc == SDL_SCANCODE_F12) {
            if (first) toggle_aspect();
            return false;
        }
        const KeyDown down = map_key_down(sc, k.keysym.sym, mods);
        if (down.awaits_text) {
            key_taken_ = false;
            text_scan_ = down.word >> 8;
            return false;
        }
        if (down.word == 0) return false;
        m.keyboard.store(down.word); // a full buffer drops the key, as the BIOS's does
        return true;
    }

    bool text(platform::Machine& m, const char* utf8) {
        if (key_taken_) {
            key_taken_ = false;
            return false;
        }
        // Text that no key preceded (an input method) gets the US keys' codes.
        uint8_t scan = text_scan_ >= 0 ? static_cast<uint8_t>(text_scan_) : 0;
        text_scan_ = -1;
        bool news = false;
        for (uint32_t cp : code_points(utf8)) {
            const uint16_t w = typed_key_word(cp, scan);
            scan = 0;
            if (w == 0) continue;
            m.keyboard.store(w);
            news = true;
        }
        return news;
    }

    bool motion(platform::Machine& m, const SDL_MouseMotionEvent& e) {
        int dx = 0, dy = 0;
        if (options_.mouse == MouseMode::capture) {
            if (!captured_) return false;
            mickeys_.move(e.xrel, e.yrel, &dx, &dy);
        } else {
            // Seamless: the pixels the host pointer crosses over the picture.
            // Coming in from outside moves nothing, so it does not jump.
            int px, py;
            const bool over = mickeys_.pixel_at(e.x, e.y, &px, &py);
            show_host_cursor(!over);
            const bool was_over = over_picture_;
            over_picture_ = over;
            if (over && was_over) {
                dx = px - last_pixel_x_;
                dy = py - last_pixel_y_;
            }
            last_pixel_x_ = px;
            last_pixel_y_ = py;
        }
        if (dx == 0 && dy == 0) return false;
        m.mouse.move(dx, dy);
        return true;
    }

    bool button(platform::Machine& m, const SDL_MouseButtonEvent& e) {
        const uint16_t bit = button_bit(e.button);
        if (bit == 0) return false;
        if (e.type == SDL_MOUSEBUTTONUP) {
            if (swallowed_ & bit) {
                swallowed_ &= static_cast<uint16_t>(~bit);
                return false;
            }
            if (!(m.mouse.buttons & bit)) return false;
            if (Clock::now() - pressed_at_[bit >> 1] < kShortestClick) {
                late_release_ |= bit;
                return false;
            }
            m.mouse.buttons &= static_cast<uint16_t>(~bit);
            return true;
        }
        if (options_.mouse == MouseMode::capture && !captured_) {
            // The click that captures the mouse is the front end's.
            capture(m, true);
            swallowed_ |= bit;
            return false;
        }
        if (options_.mouse == MouseMode::seamless) {
            int px, py;
            if (!mickeys_.pixel_at(e.x, e.y, &px, &py)) return false;
        }
        m.mouse.buttons |= bit;
        pressed_at_[bit >> 1] = Clock::now();
        late_release_ &= static_cast<uint16_t>(~bit);
        return true;
    }

    // Releases of short clicks, once the buttons were down long enough.
    bool late_releases(platform::Machine& m, Clock::time_point now) {
        bool news = false;
        for (uint16_t bit = 1; bit <= 4; bit <<= 1)
            if ((late_release_ & bit) && now - pressed_at_[bit >> 1] >= kShortestClick) {
                late_release_ &= static_cast<uint16_t>(~bit);
                m.mouse.buttons &= static_cast<uint16_t>(~bit);
                news = true;
            }
        return news;
    }

    // ---- the front end's commands ----------------------------------------

    void capture(platform::Machine& m, bool on) {
        if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 && on) {
            notify(std::string("cannot capture the mouse: ") + SDL_GetError());
            return;
        }
        captured_ = on;
        if (!on) {
            // Buttons held at the release would stay down in the model.
            m.mouse.buttons = 0;
            swallowed_ = late_release_ = 0;
        }
        update_title(Clock::now());
    }

    void show_host_cursor(bool shown) {
        if (shown == cursor_shown_) return;
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        cursor_shown_ = shown;
    }

    void toggle_fullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        update_geometry();
        redraw();
    }

    void toggle_aspect() {
        aspect_ = aspect_ == Aspect::square ? Aspect::four_by_three : Aspect::square;
        notify(aspect_ == Aspect::square ? "square pixels" : "4:3 picture");
        update_geometry();
        redraw();
    }

    void screenshot(platform::Machine& m) {
        Frame shot;
        render(m, text_look(Clock::now()), &shot);
        std::error_code error;
        std::filesystem::create_directories(kScreenshotFolder, error);
        const std::string path = next_screenshot_path(kScreenshotFolder);
        int ax = 1, ay = 1;
        screenshot_aspect({shot.width, shot.height}, aspect_, &ax, &ay);
        if (write_png(path, shot, ax, ay))
            notify("saved " + path);
        else
            notify("cannot write " + path);
    }

    void notify(const std::string& text) {
        notice_ = text;
        notice_until_ = Clock::now() + kNoticeTime;
        update_title(Clock::now());
    }

    void update_title(Clock::time_point now) {
        std::string title = kTitle;
        if (now < notice_until_)
            title += " - " + notice_;
        else if (captured_)
            title += std::string(" - ") + kReleaseHint;
        if (title == title_) return;
        title_ = title;
        SDL_SetWindowTitle(window_, title.c_str());
    }

    // ---- the picture -----------------------------------------------------

    // Presents the display when a look is due and it changed; true if it did.
    bool look(platform::Machine& m, Clock::time_point now) {
        const Clock::time_point earliest = last_present_ + refresh_;
        const bool soon = looks_after_input_ > 0 || redraw_;
        if (soon && now < earliest) {
            // At most one present a refresh: look again as soon as one may be made.
            next_look_ = std::min(next_look_, earliest);
            looks_after_input_ = 0;
        }
        const bool due = now >= next_look_ || (soon && now >= earliest);
        if (!due) return false;
        if (looks_after_input_ > 0) --looks_after_input_;
        if (now >= next_look_) {
            next_look_ = now + refresh_;
            update_title(now);
        }
        const TextLook look = visible_look(m, text_look(now));
        if (!redraw_ && !changed(m, look)) return false;
        present(m, look);
        last_present_ = now;
        next_look_ = now + refresh_;
        return true;
    }

    bool changed(const platform::Machine& m, const TextLook& look) const {
        const platform::Vga& vga = m.vga;
        const Shown& s = shown_;
        if (!s.valid || s.generation != vga.generation || s.display != vga.display) return true;
        if (std::memcmp(s.rgba, vga.dac.rgba, sizeof s.rgba) != 0) return true;
        if (vga.display == platform::Display::graphics)
            return s.lines != vga.graphics_lines || s.vram != vga.vram;
        const int page = m.video.active_page;
        return s.blink_on != look.blink_on || s.cursor_on != look.cursor_on || s.page != page ||
               s.cursor != m.video.cursor[page] || s.cursor_shape != m.video.cursor_shape ||
               std::memcmp(s.text.data(), vga.text_memory, sizeof vga.text_memory) != 0;
    }

    void remember(const platform::Machine& m, const TextLook& look) {
        const platform::Vga& vga = m.vga;
        Shown& s = shown_;
        s.valid = true;
        s.generation = vga.generation;
        s.display = vga.display;
        s.lines = vga.graphics_lines;
        s.blink_on = look.blink_on;
        s.cursor_on = look.cursor_on;
        s.page = m.video.active_page;
        s.cursor = m.video.cursor[s.page];
        s.cursor_shape = m.video.cursor_shape;
        std::memcpy(s.rgba, vga.dac.rgba, sizeof s.rgba);
        if (vga.display == platform::Display::graphics)
            s.vram = vga.vram;
        else
            s.text.assign(vga.text_memory, vga.text_memory + sizeof vga.text_memory);
    }

    void redraw() { redraw_ = true; }

    void present(const platform::Machine& m, const TextLook& look) {
        render(m, look, &frame_);
        remember(m, look);
        redraw_ = false;
        const Size size{frame_.width, frame_.height};
        if (!(size == source_size_) || !source_) {
            if (source_) SDL_DestroyTexture(source_);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
            source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
            if (!source_) return;
            SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
            source_size_ = size;
            update_geometry();
        }
        SDL_UpdateTexture(source_, nullptr, frame_.pixels.data(), size.w * 4);
        draw();
    }

    void draw() {
        int dw = 0, dh = 0;
        SDL_GetRendererOutputSize(renderer_, &dw, &dh);
        Placement p = place_picture(source_size_, aspect_, {dw, dh});
        SDL_Texture* shown = source_;
        if (!p.exact && targets_) {
            // Sharp scaling: whole multiples with nearest neighbour, then a
            // linear step to the final size.
            p.factor_x = std::min(p.factor_x, std::max(1, max_texture_.w / source_size_.w));
            p.factor_y = std::min(p.factor_y, std::max(1, max_texture_.h / source_size_.h));
            const Size big{source_size_.w * p.factor_x, source_size_.h * p.factor_y};
            if (!(big == target_size_) || !target_) {
                if (target_) SDL_DestroyTexture(target_);
                SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
                target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, big.w, big.h);
                if (target_) SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
                target_size_ = target_ ? big : Size{};
            }
            if (target_ && SDL_SetRenderTarget(renderer_, target_) == 0) {
                SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
                SDL_SetRenderTarget(renderer_, nullptr);
                shown = target_;
            }
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect dst{p.picture.x, p.picture.y, p.picture.w, p.picture.h};
        if (shown) SDL_RenderCopy(renderer_, shown, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

    void drop_textures() {
        if (source_) SDL_DestroyTexture(source_);
        if (target_) SDL_DestroyTexture(target_);
        source_ = target_ = nullptr;
        source_size_ = target_size_ = {};
    }

    // The mouse's conversion follows the window, the drawable and the frame.
    void update_geometry() {
        Size window, drawable;
        SDL_GetWindowSize(window_, &window.w, &window.h);
        SDL_GetRendererOutputSize(renderer_, &drawable.w, &drawable.h);
        const Size frame = source_size_.w > 0 ? source_size_ : Size{720, 400};
        mickeys_.set_geometry(window, drawable, frame,
                              place_picture(frame, aspect_, drawable).picture);
    }

    // ---- the end ---------------------------------------------------------

    void close_window(platform::Machine& m) {
        if (m.trace) std::fclose(m.trace);
        m.trace = nullptr;
        drop_textures();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }

    // Closing the window switches the machine off: the run ends at once.
    [[noreturn]] void power_off(platform::Machine& m) {
        close_window(m);
        std::fflush(stdout);
        std::_Exit(0);
    }

    const Options& options_;
    Aspect aspect_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* source_ = nullptr; // the frame at its own size
    SDL_Texture* target_ = nullptr; // the frame at whole multiples
    Size source_size_, target_size_;
    Size max_texture_{16384, 16384};
    bool targets_ = false;
    Frame frame_;
    Shown shown_;
    bool redraw_ = true;
    Clock::duration refresh_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    Clock::time_point last_present_{};
    Clock::time_point last_pump_{};   // SDL last asked for events
    Clock::time_point quiet_since_{}; // no events came since then
    int x11_fd_ = -1;                 // the X11 connection, or -1
    Clock::time_point next_look_{};
    int looks_after_input_ = 0;
    MickeyCounter mickeys_;
    bool captured_ = false;
    bool cursor_shown_ = true;
    bool over_picture_ = false; // seamless: the host pointer's last place
    int last_pixel_x_ = 0, last_pixel_y_ = 0;
    uint16_t swallowed_ = 0;               // buttons whose release belongs to the front end
    uint16_t late_release_ = 0;            // buttons released before kShortestClick
    Clock::time_point pressed_at_[3] = {}; // by button bit: 1, 2 and 4 at 0, 1 and 2
    int text_scan_ = -1;                   // the scan code for the character the last key types
    bool key_taken_ = false;               // the last key gave its word: drop its text
    std::string title_ = kTitle;
    std::string notice_;
    Clock::time_point notice_until_{};
};

// Without a display SDL falls back to drivers that show nothing; they are
// taken only when asked for by name.
bool has_display() {
#if !defined(_WIN32) && !defined(__APPLE__)
    // Trying Wayland with no session at all has libwayland complain on
    // standard error; there is no display to find then.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    const bool blind =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (blind && !(wanted && SDL_strcasecmp(wanted, driver) == 0)) {
        SDL_Quit();
        SDL_SetError("no X11 or Wayland display");
        return false;
    }
    return true;
}

} // namespace

int run_window(const Options& options) {
    if (!has_display()) {
        std::fprintf(
            stderr,
            "vellumark: no display for a window (%s); run it with --headless --script FILE\n",
            SDL_GetError());
        return 1;
    }
    static WindowHost host(options); // both live until the process ends
    if (!host.open()) {
        SDL_Quit();
        return 1;
    }
    static platform::Machine machine(&host);
    if (!configure_machine(machine, options)) return 4;
    machine.vga.retrace_clock = retrace_now;
    platform::attach(machine);
    vellumark_main();
}

} // namespace host
