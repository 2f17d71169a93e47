// The desktop window: SDL2 shows the model's display and feeds it the
// host's keyboard and mouse. The program runs on the main thread; the front
// end does its work at the program's input calls, which come many times a
// second because the program polls. This file composes the parts: set-up,
// event translation, pacing, presenting, the title and screenshots; and
// ends the run, however it ends.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/app.h"
#include "host/headless/player.h"
#include "host/shared/host.h"
#include "host/shared/screen_watch.h"
#include "host/window/events.h"
#include "host/window/input_times.h"
#include "host/window/pacing.h"
#include "host/window/presenter.h"
#include "host/window/recording_file.h"
#include "host/window/setup.h"
#include "host/window/title.h"
#include "host/window/window.h"

namespace host {

namespace {

constexpr char kRecordingActivity[] = "recording, Ctrl+F6 stops";
// Asking SDL for new events costs a dozen system calls with X11. Right
// after a wait found none they are not asked for again for a while, and
// they are asked for at least this often, whatever the waits say.
constexpr std::chrono::microseconds kQuietFor(250);
constexpr std::chrono::milliseconds kPumpEvery(4);

// The folder Ctrl+F5 saves into, as the options say.
std::string screenshot_folder(const Options& options) {
    if (options.screenshot_dir.empty()) return default_screenshot_folder();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(options.screenshot_dir, error);
    return error ? options.screenshot_dir : folder.lexically_normal().string();
}

// How a run ends.
enum class Ending {
    program,   // the program ended (ESC, or an error it reports)
    power_off, // the window was closed
    failure,   // the front end could not start
};

class WindowHost final : public platform::Host, public ScriptPlayer::Front {
  public:
    explicit WindowHost(const Options& options)
        : options_(options), screenshot_folder_(screenshot_folder(options)) {}

    // The run is to play these commands first, at their pace.
    void play(std::vector<Command> commands) {
        player_ = std::make_unique<ScriptPlayer>(std::move(commands), this);
        title_.set_activity("playing " + options_.play, Clock::now());
    }

    // --record: from the start of the run. False, with a message, when the
    // file cannot be written.
    bool record_from_start() {
        if (options_.record.empty()) return true;
        if (start_recording(options_.record)) return true;
        std::fprintf(stderr, "vellumark: cannot write the recording %s\n", options_.record.c_str());
        return false;
    }

    bool open() {
        if (!open_display(options_, &display_)) return false;
        pacer_.set_refresh(display_.refresh);
        presenter_.attach(&display_, options_.aspect);
        title_.attach(display_.window);
        events_.attach(display_.window, options_.mouse, &title_);
        events_.set_geometry(presenter_.geometry());
        times_.open_from_environment();
        return true;
    }

    void input(platform::Machine& m, platform::InputCall call) override {
        if (ended_) return run_input(m, call);
        recording_.recorder().before(m);
        if (player_)
            play_input(m, call);
        else
            run_input(m, call);
        recording_.recorder().after(m, call, ms_since(started_));
        recording_.flush();
    }

    // `at MS`: the program waits inside this input call until the
    // recording's pace says the next command is due. The first `at` is
    // due at once; the recording's input before it (what came before a
    // recording started) plays as fast as the program runs.
    void pace(platform::Machine& m, long ms) override {
        if (!paced_) {
            paced_ = true;
            pace_origin_ = Clock::now();
            pace_first_ = ms;
            return;
        }
        const Clock::time_point due = pace_origin_ + std::chrono::milliseconds(ms - pace_first_);
        for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
            present_changes(m, now, std::min(due, next_timed_change(m, now)));
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
            wait_event(m, static_cast<int>(std::clamp<long long>(left.count(), 1, 20)));
        }
    }

    [[noreturn]] void fail(platform::Machine& m, int status) override {
        end(&m, status, Ending::failure);
    }

  private:
    // The program's input call while a recording plays: the recording
    // gives the input, the user's waits until it has ended.
    void play_input(platform::Machine& m, platform::InputCall call) {
        pump(m);
        const bool over = player_->input(m, call) == ScriptPlayer::Step::ended;
        if (over || player_->finished()) {
            player_.reset();
            title_.set_activity(recording_.recording() ? kRecordingActivity : "", Clock::now());
            title_.notify("played " + options_.play + "; the program is yours", Clock::now());
        }
        const Clock::time_point now = Clock::now();
        present_changes(m, now, next_timed_change(m, now));
    }

    static double ms_since(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    bool start_recording(const std::string& path) {
        if (!recording_.start(path, options_, ms_since(started_))) return false;
        title_.set_activity(kRecordingActivity, Clock::now());
        return true;
    }

    // Ctrl+F6: a recording stops, or one starts beside the screenshots.
    void toggle_recording() {
        const Clock::time_point now = Clock::now();
        if (recording_.recording()) {
            const bool written = recording_.stop(ms_since(started_));
            title_.set_activity("", now);
            title_.notify((written ? "recorded " : "cannot write ") + recording_.path(), now);
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(screenshot_folder_, error);
        const std::string path = next_recording_path(screenshot_folder_);
        title_.notify(start_recording(path) ? "recording into " + path : "cannot write " + path,
                      now);
    }

    void run_input(platform::Machine& m, platform::InputCall call) {
        events_.program_called(call);
        bool reached_model = pump(m);
        const Clock::time_point now = Clock::now();
        if (events_.late_releases(m, now)) {
            pacer_.input_arrived(now);
            reached_model = true;
        }
        const Clock::time_point due = next_timed_change(m, now);
        const bool presented = present_changes(m, now, due);
        const bool key_wait = call == platform::InputCall::key_wait && m.keyboard.empty();
        const Wait wait = pacer_.wait(now, reached_model, presented, key_wait, due);
        if (wait.idle)
            sleep_for_event(m, wait.ms);
        else if (wait.ms > 0)
            wait_event(m, wait.ms);
        if (call == platform::InputCall::mouse) {
            events_.feed_pointer(m);
            times_.mouse_read();
        }
    }

  public:
    [[noreturn]] void exit(platform::Machine& m, int status) override {
        end(&m, status, Ending::program);
    }

    void write_stdout(const char* bytes, size_t count) override { stdout_.write(bytes, count); }

    bool open_stdout() { return stdout_.open(options_.dos_stdout); }

    // Ends the run, however it ends. When the program ended: the exit dump,
    // on a failure its message on standard error, and unless the options
    // say otherwise its final screen in the window until the user is done
    // with it. Then the window closes, a terminal gets a copy of the screen
    // and the process exits with `status`.
    [[noreturn]] void end(platform::Machine* m, int status, Ending how) {
        // A recording ends with the program's last input, or where the
        // window closed.
        if (recording_.recording()) {
            if (!recording_.stop(ms_since(started_)))
                std::fprintf(stderr, "vellumark: cannot write the recording %s\n",
                             recording_.path().c_str());
            title_.set_activity("", Clock::now());
        }
        if (m && how == Ending::program) {
            m->exit_status = status;
            if (!options_.exit_dump.empty() && !write_exit_dump(*m, options_.exit_dump)) {
                std::fprintf(stderr, "vellumark: cannot write the exit dump %s.*\n",
                             options_.exit_dump.c_str());
                status = 4;
            }
            stdout_.close();
            if (status == 1 || status == 2) report_failure(*m, stdout_, status);
            if (!options_.close_on_exit) linger(*m, status);
        }
        if (m && m->trace) std::fclose(m->trace);
        if (m) m->trace = nullptr;
        presenter_.drop_textures();
        close_display(&display_);
        // The final screen, the farewell notice on it, stays readable on the terminal.
        if (m && how == Ending::program && isatty(STDOUT_FILENO)) print_text_screen(*m);
        std::fflush(stdout);
        std::_Exit(status);
    }

  private:
    // The program has ended: the window goes on showing its final screen,
    // the exit status in the title, as an emulator stays at its prompt,
    // until a key, a click or closing the window. Nothing reaches the model.
    void linger(platform::Machine& m, int status) {
        ended_ = true;
        events_.release(m);
        const bool failed = status == 1 || status == 2;
        title_.set_ended(status, failed ? dos_host_folder(m) : std::string(), Clock::now());
        redraw_ = true;
        m.keyboard.head = m.keyboard.tail; // keys the program left unread went with it
        while (!closing_) input(m, platform::InputCall::key_wait);
    }

    // Passes an event on as the program's state says; true when it reached
    // the model.
    bool handle(platform::Machine& m, const SDL_Event& e) {
        if (player_) return act(m, events_.handle_while_playing(m, e));
        if (!ended_) {
            const Request request = events_.handle(m, e);
            if (request == Request::input && e.type == SDL_MOUSEMOTION)
                times_.motion_arrived(Clock::now(), e.motion.x, e.motion.y);
            return act(m, request);
        }
        const Request request = events_.handle_after_end(m, e);
        if (request == Request::power_off)
            closing_ = true;
        else
            act(m, request);
        return false;
    }

    // Handles the queued events; true when any of them reached the model.
    bool pump(platform::Machine& m) {
        const Clock::time_point now = Clock::now();
        if (now - quiet_since_ >= kQuietFor || now - last_pump_ >= kPumpEvery) {
            SDL_PumpEvents();
            last_pump_ = quiet_since_ = now;
        }
        bool reached_model = false;
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            reached_model |= handle(m, e);
        return reached_model;
    }

    // Waits up to `ms` for an event and handles it with the rest queued.
    // With X11 the wait is on the display connection itself, which costs one
    // system call where SDL's wait costs a dozen.
    bool wait_event(platform::Machine& m, int ms) {
        if (display_.x11_fd >= 0) {
            pollfd connection{display_.x11_fd, POLLIN, 0};
            if (poll(&connection, 1, ms) > 0)
                quiet_since_ = {}; // something came: ask SDL at once
            else
                quiet_since_ = Clock::now();
            return pump(m);
        }
        return sleep_for_event(m, ms);
    }

    // Sleeps until an event comes or `ms` have passed, and handles what came.
    // With X11 the sleep too is on the display connection: SDL's own wait
    // sends the window a wake-up message for each event it takes in, and
    // one that reaches the server after the window is gone at the exit
    // fails with BadWindow, on which Xlib ends the process with status 1.
    bool sleep_for_event(platform::Machine& m, int ms) {
        if (display_.x11_fd >= 0) {
            // What Xlib has read already would not wake the poll.
            SDL_PumpEvents();
            last_pump_ = quiet_since_ = Clock::now();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return pump(m);
            return wait_event(m, ms);
        }
        SDL_Event e;
        const bool got = SDL_WaitEventTimeout(&e, ms) != 0;
        last_pump_ = quiet_since_ = Clock::now();
        if (!got) return false;
        const bool reached_model = handle(m, e);
        return pump(m) || reached_model;
    }

    // Carries out what an event asks of the front end; true for input.
    bool act(platform::Machine& m, Request request) {
        switch (request) {
        case Request::input:
            pacer_.input_arrived(Clock::now());
            return true;
        case Request::power_off:
            // Closing the window switches the machine off: the run ends at once.
            end(&m, 0, Ending::power_off);
        case Request::screenshot: {
            const std::string path = next_screenshot_path(screenshot_folder_);
            title_.notify(
                save_screenshot(m, blink_at(Clock::now()), presenter_.aspect(), screenshot_folder_),
                Clock::now());
            std::error_code error;
            if (recording_.recording() && std::filesystem::exists(path, error))
                recording_.recorder().capture(std::filesystem::path(path).filename().string());
            break;
        }
        case Request::record:
            if (!ended_) toggle_recording();
            break;
        case Request::fullscreen:
            presenter_.toggle_fullscreen();
            geometry_changed();
            break;
        case Request::aspect:
            title_.notify(presenter_.toggle_aspect() == Aspect::square ? "square pixels"
                                                                       : "4:3 picture",
                          Clock::now());
            geometry_changed();
            break;
        case Request::lost_textures:
            presenter_.drop_textures();
            redraw_ = true;
            break;
        case Request::redraw:
            redraw_ = true;
            break;
        case Request::geometry:
            geometry_changed();
            break;
        case Request::none:
            break;
        }
        return false;
    }

    void geometry_changed() {
        events_.set_geometry(presenter_.geometry());
        redraw_ = true;
    }

    // The next moment the window must check the screen whatever the program
    // does: the cursor or the blinking characters turn on or off, the title's notice ends, a short
    // click is released.
    Clock::time_point next_timed_change(const platform::Machine& m, Clock::time_point now) const {
        const Blinking b = blinking(m);
        return std::min({next_blink_change(now, b.cursor, b.characters), title_.next_change(now),
                         events_.next_late_release(m)});
    }

    // Presents the rows of the display that changed, when the pacer says
    // it is time to check; true if it presented.
    bool present_changes(platform::Machine& m, Clock::time_point now, Clock::time_point due) {
        if (!pacer_.check_due(now, redraw_, due)) return false;
        title_.update(now);
        const TextLook look = visible_look(m, blink_at(now));
        platform::DirtyRows rows;
        const Change change = watch_.take_changes(m, look, &rows);
        if (change != Change::none) {
            const Clock::time_point start = Clock::now();
            presenter_.present(m, look, rows);
            if (change == Change::content) times_.presented(start, Clock::now());
        } else if (redraw_)
            presenter_.redraw();
        else
            return false;
        redraw_ = false;
        if (presenter_.take_resized()) events_.set_geometry(presenter_.geometry());
        pacer_.presented(now, change == Change::content);
        return true;
    }

    const Options& options_;
    const std::string screenshot_folder_;
    Display display_;
    Presenter presenter_;
    Events events_;
    Title title_;
    Pacer pacer_;
    ScreenWatch watch_;
    InputTimes times_;
    bool redraw_ = true;
    bool ended_ = false;   // the program has ended; its screen stays
    bool closing_ = false; // and the user is done with it
    DosStdout stdout_;
    Clock::time_point last_pump_{};   // SDL last asked for events
    Clock::time_point quiet_since_{}; // no events came since then
    Clock::time_point started_ = Clock::now();
    RecordingFile recording_;
    std::unique_ptr<ScriptPlayer> player_; // while a recording plays
    bool paced_ = false;                   // its first `at` has come
    Clock::time_point pace_origin_{};
    long pace_first_ = 0;
};

} // namespace

int run_window(const Options& given) {
    // A recording plays on the machine it was made on.
    static Options options = given;
    std::vector<Command> commands;
    if (!options.play.empty()) {
        ScriptHeader header;
        if (!read_script(options.play, &commands, &header)) return 4;
        take_recorded_setup(header, &options);
    }
    if (!start_video()) {
        std::fprintf(
            stderr,
            "vellumark: no display for a window (%s); run it with --headless --script FILE\n",
            SDL_GetError());
        return 1;
    }
    static WindowHost host(options); // both live until the process ends
    if (!host.open()) host.end(nullptr, 1, Ending::failure);
    static platform::Machine machine(&host);
    if (!configure_machine(machine, options) || !host.open_stdout() || !host.record_from_start())
        host.end(&machine, 4, Ending::failure);
    if (!options.play.empty()) host.play(std::move(commands));
    machine.vga.retrace_clock = retrace_now;
    platform::attach(machine);
    vellumark_main();
}

} // namespace host
