// The desktop window: SDL2 shows the model's display and feeds it the
// host's keyboard and mouse. The program runs on the main thread; the front
// end does its work at the program's input calls, which come many times a
// second because the program polls. This file composes the parts: set-up,
// event translation, pacing, presenting, the title and screenshots; and
// ends the run, however it ends.
#include <SDL.h>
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
#include "host/shared/signals.h"
#include "host/window/effects.h"
#include "host/window/events.h"
#include "host/window/gif_recording.h"
#include "host/window/input_times.h"
#include "host/window/pacing.h"
#include "host/window/presenter.h"
#include "host/window/recording_file.h"
#include "host/window/schedule.h"
#include "host/window/setup.h"
#include "host/window/title.h"
#include "host/window/title_texts.h"
#include "host/window/window.h"

namespace host {

namespace {

// A GIF that the program's end stops keeps its final screen this long.
constexpr std::chrono::seconds kGifEndHold(2);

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
    failure,   // the front end could not start, or an output could not be written
    signal,    // SIGINT, SIGTERM or SIGHUP
};

class WindowHost final : public platform::Host, public ScriptPlayer::Front {
  public:
    explicit WindowHost(const Options& options)
        : options_(options), screenshot_folder_(screenshot_folder(options)) {}

    // The run is to play this script first, at its pace.
    void play(std::unique_ptr<ScriptReader> script) {
        script_ = std::move(script);
        player_ = std::make_unique<ScriptPlayer>(this);
        title_.set_activity(title_text(kPlayingActivity, options_.play.c_str()), Clock::now());
    }

    // The recording's next command; one that cannot be read ends the run
    // with its line named, status 4 (or 128+N for a signal).
    bool next_command(platform::Machine& m, Command* command) override {
        if (!script_) return false;
        std::string error;
        const ScriptReader::Result result = script_->next(command, &error);
        if (!recorded_setup_checked(*script_, result, options_, &setup_checked_))
            end(&m, 4, Ending::failure);
        switch (result) {
        case ScriptReader::Result::command:
            return true;
        case ScriptReader::Result::end:
            return false;
        case ScriptReader::Result::error:
            std::fprintf(stderr, "vellumark: %s\n", error.c_str());
            end(&m, 4, Ending::failure);
        case ScriptReader::Result::interrupted:
            break;
        }
        end(&m, 128 + end_signal(), Ending::signal);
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
        schedule_.open(display_.refresh, display_.x11_fd);
        presenter_.attach(&display_, options_.aspect);
        effects_.attach(display_.window);
        title_.attach(&effects_);
        events_.attach(&effects_, options_.mouse, &title_);
        events_.set_geometry(presenter_.geometry());
        times_.open_from_environment();
        return true;
    }

    // The window's round at each input call: take the events that came,
    // present what is due, then wait for the next event or due time and
    // take what came meanwhile.
    void input(platform::Machine& m, platform::InputCall call) override {
        check_run(m);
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
            take_events(m);
            present_changes(m, now, std::min(due, next_timed_change(m, now)));
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
            schedule_.wait_for(static_cast<int>(std::clamp<long long>(left.count(), 1, 20)));
            check_run(m); // a signal that came during the wait
        }
    }

    [[noreturn]] void fail(platform::Machine& m, int status) override {
        end(&m, status, Ending::failure);
    }

  private:
    // The program's input call while a recording plays: the recording
    // gives the input, the user's waits until it has ended.
    void play_input(platform::Machine& m, platform::InputCall call) {
        take_events(m);
        const bool over = player_->input(m, call) == ScriptPlayer::Step::ended;
        if (over || player_->finished()) {
            player_.reset();
            title_.set_activity(recording_.recording() ? kRecordingActivity : "", Clock::now());
            title_.notify(title_text(kPlayedNotice, options_.play.c_str()), Clock::now());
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
            title_.notify(title_text(written ? kRecordedNotice : kRecordingCannotWrite,
                                     recording_.path().c_str()),
                          now);
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(screenshot_folder_, error);
        const std::string path = next_recording_path(screenshot_folder_);
        title_.notify(title_text(start_recording(path) ? kRecordingInto : kRecordingCannotWrite,
                                 path.c_str()),
                      now);
    }

    void run_input(platform::Machine& m, platform::InputCall call) {
        events_.program_called(call);
        bool reached_model = take_events(m);
        const Clock::time_point now = Clock::now();
        if (events_.late_releases(m, now)) {
            schedule_.input_arrived(now);
            reached_model = true;
        }
        const Clock::time_point due = next_timed_change(m, now);
        const bool presented = present_changes(m, now, due);
        const bool key_wait = call == platform::InputCall::key_wait && m.keyboard.empty();
        if (schedule_.wait(now, reached_model, presented, key_wait, due)) take_events(m);
        if (call == platform::InputCall::mouse) {
            events_.feed_pointer(m);
            times_.mouse_read();
        }
        check_run(m); // a signal that came during a wait
    }

  public:
    [[noreturn]] void exit(platform::Machine& m, int status) override {
        end(&m, status, Ending::program);
    }

    void write_stdout(const char* bytes, size_t count) override {
        // A pipe whose reader went away takes no more, and the run goes on
        // (it ends with status 4); any other failure ends it at once.
        if (!stdout_.write(bytes, count) && !stdout_.reader_gone())
            end(&platform::attached(), 4, Ending::failure);
    }

    bool open_stdout() { return stdout_.open(options_.dos_stdout); }

    // Ends the run, however it ends. When the program ended: the exit dump,
    // the outputs closed, on a failure its message on standard error, and
    // unless the options say otherwise its final screen in the window until
    // the user is done with it. Then the window closes, a terminal gets a
    // copy of the screen and the process exits with `status` (4 when an
    // output could not be written; a signal's 128 + N stays).
    [[noreturn]] void end(platform::Machine* m, int status, Ending how) {
        // A recording ends with the program's last input, or where the
        // window closed.
        if (recording_.recording()) {
            if (!recording_.stop(ms_since(started_))) {
                std::fprintf(stderr, "vellumark: cannot write the recording %s\n",
                             recording_.path().c_str());
                if (status < 128) status = 4; // a failed output, as for the trace
            }
            title_.set_activity("", Clock::now());
        }
        if (m && how == Ending::program) {
            m->exit_status = status;
            std::string why;
            if (!options_.exit_dump.empty() && !write_exit_dump(*m, options_.exit_dump, &why)) {
                std::fprintf(stderr, "vellumark: cannot write the exit dump %s\n", why.c_str());
                status = 4;
            }
            if (!close_outputs(*m)) status = 4;
            if (status == 1 || status == 2) report_failure(*m, stdout_, status);
            final_status_ = status;
            end_gif(*m);
            if (!options_.close_on_exit) linger(*m, status);
        }
        stop_gif(Clock::now()); // one started after the program's end
        if (m && !close_outputs(*m) && status < 128) status = 4;
        presenter_.drop_textures();
        close_display(&display_);
        // The final screen, the farewell notice on it, stays readable on the terminal.
        if (m && how == Ending::program && isatty(STDOUT_FILENO)) print_text_screen(*m);
        std::fflush(stdout);
        std::_Exit(status);
    }

    // The X server went away. Once the program has ended its status stands:
    // only the showing of its final screen is lost, and the outputs were
    // written at its end. While it runs, the run has failed (status 1, as
    // for no display at the start), with what it wrote so far kept.
    [[noreturn]] void lost_display() {
        int status = final_status_ >= 0 ? final_status_ : 1;
        if (platform::Machine* m = machine_; m && !close_outputs(*m)) status = 4;
        gif_.stop(Clock::now()); // the GIF so far, whole; no title to tell
        std::fprintf(stderr, "vellumark: the connection to the display was lost\n");
        std::_Exit(status);
    }

    void set_machine(platform::Machine* m) { machine_ = m; }

  private:
    // A signal that ends the run, or a trace that could not be written (but
    // for a pipe whose reader went away), ends it here.
    void check_run(platform::Machine& m) {
        if (end_signal()) end(&m, 128 + end_signal(), Ending::signal);
        if (m.trace_failed && m.trace_errno != EPIPE) end(&m, 4, Ending::failure);
    }

    // Closes the trace and DOS's standard output, once; false, with the
    // messages naming them, when either could not be written.
    bool close_outputs(platform::Machine& m) {
        if (outputs_closed_) return outputs_ok_;
        outputs_closed_ = true;
        const std::string trace = close_trace(m, options_.trace);
        if (!trace.empty()) std::fprintf(stderr, "vellumark: %s\n", trace.c_str());
        const bool written = stdout_.close();
        if (!written) std::fprintf(stderr, "vellumark: %s\n", stdout_.failure().c_str());
        outputs_ok_ = trace.empty() && written;
        return outputs_ok_;
    }

    // The program has ended: the window goes on showing its final screen,
    // the exit status in the title, as an emulator stays at its prompt,
    // until a key, a click or closing the window. Nothing reaches the model.
    void linger(platform::Machine& m, int status) {
        ended_ = true;
        events_.release(m);
        const bool failed = status == 1 || status == 2;
        title_.set_ended(status, failed ? dos_host_folder(m) : std::string(), Clock::now());
        schedule_.want_redraw();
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

    // Handles the events that came; true when any of them reached the model.
    bool take_events(platform::Machine& m) {
        bool reached_model = false;
        SDL_Event e;
        while (schedule_.take_event(&e)) reached_model |= handle(m, e);
        return reached_model;
    }

    // Carries out what an event asks of the front end; true for input.
    bool act(platform::Machine& m, Request request) {
        switch (request) {
        case Request::input:
            schedule_.input_arrived(Clock::now());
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
        case Request::gif:
            if (gif_.active())
                stop_gif(Clock::now());
            else
                start_gif(m);
            break;
        case Request::release_mouse:
            events_.release_capture(m);
            break;
        case Request::fullscreen:
            effects_.toggle_fullscreen();
            geometry_changed();
            break;
        case Request::aspect:
            title_.notify(presenter_.toggle_aspect() == Aspect::square ? kSquarePixels
                                                                       : kFourByThree,
                          Clock::now());
            geometry_changed();
            break;
        case Request::lost_textures:
            presenter_.drop_textures();
            schedule_.want_redraw();
            break;
        case Request::redraw:
            schedule_.want_redraw();
            break;
        case Request::geometry:
            geometry_changed();
            break;
        case Request::none:
            break;
        }
        return false;
    }

    // Ctrl+F7: a GIF of the window's picture into the screenshot folder,
    // from the screen as it shows now.
    void start_gif(const platform::Machine& m) {
        const Clock::time_point now = Clock::now();
        Frame shown = presenter_.frame();
        if (shown.width <= 0) render(m, visible_look(m, blink_at(now)), &shown);
        title_.notify(gif_.start(screenshot_folder_, options_.gif_4x3, shown, now), now);
        if (gif_.active()) title_.set_recording(gif_.path(), now, now);
    }

    void stop_gif(Clock::time_point until) {
        if (!gif_.active()) return;
        const std::string notice = gif_.stop(until);
        title_.set_recording("", {}, Clock::now());
        title_.notify(notice, Clock::now());
    }

    // A GIF ends with the program, on its final screen.
    void end_gif(const platform::Machine& m) {
        if (!gif_.active()) return;
        const Clock::time_point now = Clock::now();
        Frame last;
        render(m, visible_look(m, blink_at(now)), &last);
        note_gif(gif_.presented(last, now));
        stop_gif(now + kGifEndHold);
    }

    // A write of the recording failed: it stopped, and the title says so.
    void note_gif(const std::string& failure) {
        if (failure.empty()) return;
        title_.set_recording("", {}, Clock::now());
        title_.notify(failure, Clock::now());
    }

    void geometry_changed() {
        events_.set_geometry(presenter_.geometry());
        schedule_.want_redraw();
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
        if (!schedule_.check_due(now, due)) return false;
        title_.update(now);
        const TextLook look = visible_look(m, blink_at(now));
        platform::DirtyRows rows;
        const Change change = watch_.take_changes(m, look, &rows);
        if (change != Change::none) {
            const Clock::time_point start = Clock::now();
            presenter_.present(m, look, rows);
            if (change == Change::content) times_.presented(start, Clock::now());
            if (gif_.active()) note_gif(gif_.presented(presenter_.frame(), now));
        } else if (schedule_.redraw_wanted())
            presenter_.redraw();
        else
            return false;
        if (presenter_.take_resized()) events_.set_geometry(presenter_.geometry());
        schedule_.presented(now, change == Change::content);
        return true;
    }

    const Options& options_;
    const std::string screenshot_folder_;
    Display display_;
    Presenter presenter_;
    SdlEffects effects_;
    Events events_;
    Title title_;
    Schedule schedule_;
    ScreenWatch watch_;
    InputTimes times_;
    WindowRecording gif_;
    bool ended_ = false;   // the program has ended; its screen stays
    bool closing_ = false; // and the user is done with it
    DosStdout stdout_;
    Clock::time_point started_ = Clock::now();
    RecordingFile recording_;
    std::unique_ptr<ScriptPlayer> player_; // while a recording plays
    std::unique_ptr<ScriptReader> script_; // what it plays, read as it goes
    bool setup_checked_ = false;           // its header against the machine
    bool paced_ = false;                   // its first `at` has come
    Clock::time_point pace_origin_{};
    long pace_first_ = 0;
    platform::Machine* machine_ = nullptr;
    bool outputs_closed_ = false, outputs_ok_ = true;
    int final_status_ = -1; // the status once the program has ended
};

} // namespace

int run_window(const Options& given) {
    // The front end's own handlers end the run (SDL's would make SIGINT and
    // SIGTERM a closed window, status 0).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catch_end_signals();
    // A recording plays on the machine it was made on.
    static Options options = given;
    std::unique_ptr<ScriptReader> script;
    if (!options.play.empty()) {
        int status = 4;
        script = open_script(options.play, &status);
        if (!script) return status;
        take_recorded_setup(script->header(), &options);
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
    on_lost_x11_connection([] { host.lost_display(); });
    static platform::Machine machine(&host);
    host.set_machine(&machine);
    if (!configure_machine(machine, options) || !host.open_stdout() || !host.record_from_start())
        host.end(&machine, 4, Ending::failure);
    if (script) host.play(std::move(script));
    machine.vga.retrace_clock = retrace_now;
    platform::attach(machine);
    vellumark_main();
}

} // namespace host
