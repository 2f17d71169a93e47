// Handlers for the signals that end a run.
#include "host/shared/signals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace host {

namespace {

volatile sig_atomic_t caught = 0;

void on_end_signal(int number) {
    if (caught) _exit(128 + number);
    caught = number;
}

} // namespace

void catch_end_signals() {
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

} // namespace host
