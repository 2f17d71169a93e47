// Handlers for the signals that end a run.
#include "host/shared/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace host {

namespace {

volatile sig_atomic_t caught = 0;
int signal_pipe[2] = {-1, -1};

void on_end_signal(int number) {
    if (caught) _exit(128 + number);
    caught = number;
    const char byte = 1;
    if (signal_pipe[1] >= 0) (void)!write(signal_pipe[1], &byte, 1);
}

} // namespace

void catch_end_signals() {
    if (signal_pipe[0] < 0 && pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        signal_pipe[0] = signal_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocking read returns and looks
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

int end_signal() {
    return caught;
}

int end_signal_fd() {
    return signal_pipe[0];
}

} // namespace host
