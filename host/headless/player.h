// Plays a script: its commands take effect at the program's input calls.
// The harness plays one as fast as the program runs; the window plays one
// at its recorded pace, then leaves the program to the user.
#pragma once

#include <cstdint>
#include <vector>

#include "host/headless/script.h"
#include "platform/model/machine.h"

namespace host {

class ScriptPlayer {
  public:
    // What a front end does for the player.
    struct Front {
        virtual ~Front() = default;
        // A command the run cannot go on after (its message is printed):
        // ends the run with `status`.
        [[noreturn]] virtual void fail(platform::Machine& m, int status) = 0;
        // The script's next command, read as it is needed; false after the
        // last (a script that cannot be read further fails the run here).
        virtual bool next_command(platform::Machine& m, Command* command) = 0;
        // `at MS`: holds the program, inside this input call, until the
        // pace says the next command is due. The harness does not wait; it
        // sets its GIF's clock by it.
        virtual void pace(platform::Machine&, long /*ms*/) {}
        // `capture`, the dumps, `gif-start` and `gif-stop`: the harness
        // writes their files, the window and the page, which show the
        // program, leave them.
        virtual void write_file(platform::Machine&, const Command&) {}
    };

    explicit ScriptPlayer(Front* front) : front_(front) {}

    enum class Step {
        playing, // the program goes on to its next input call
        ended,   // out of commands while the program needs more
    };
    // At each input call of the program, before it is answered.
    Step input(platform::Machine& m, platform::InputCall call);
    // Every command applied and every key fed.
    bool finished() const { return out_of_commands_ && !keys_pending(); }
    // Applies a command now (the harness's lines after the program's end).
    void apply(platform::Machine& m, const Command& cmd);

  private:
    void feed_keys(platform::Machine& m);
    bool waiting_for_keys(const platform::Machine& m) const;
    bool unread_input(const platform::Machine& m) const;
    void move(platform::Machine& m, const Command& cmd);
    void stroke(platform::Machine& m, const Command& cmd);
    bool counts(const platform::Machine& m, platform::InputCall call);

    Front* front_;
    bool out_of_commands_ = false;
    bool keys_pending() const { return next_key_ < pending_keys_.size(); }

    // Keys of `key` and `type` not yet in the BIOS buffer: those from
    // next_key_ on (a vector, where a deque would cost the page's download).
    std::vector<uint16_t> pending_keys_;
    size_t next_key_ = 0;
    uint64_t keys_target_ = 0;
    long passes_left_ = 0;
    long calls_left_ = 0;
    // For telling a key wait's repeated calls: the last call and the keys
    // read by then.
    bool last_was_key_wait_ = false;
    uint32_t reads_at_last_ = 0;
};

} // namespace host
