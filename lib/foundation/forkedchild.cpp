// forkedchild: the flag a forked child sets in itself, and the signals it
// takes back from the shell's threads.
#include "forkedchild.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <initializer_list>  // the loop over the signals

namespace {

// Written only in a fresh child, whose one thread is the one that forked.
constinit std::atomic<bool> forked{false};

// The parent leaves these to threads the child does not have (the shell's
// helpers handle them, the program's threads block them): the child takes
// them back as a plain program has them.
void takeEndingSignalsBack() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&signals, number);
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
            signal(number, SIG_DFL);
    }
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void childStarts() {
    forked = true;
    takeEndingSignalsBack();
}

}  // namespace

void nuvik::watchForForkedChildren() {
    pthread_atfork(nullptr, nullptr, childStarts);
}

bool nuvik::inForkedChild() {
    return forked.load(std::memory_order_relaxed);
}
