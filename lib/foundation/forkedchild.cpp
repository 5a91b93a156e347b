// forkedchild: the flag a nuvik::foundation::state().forked child sets in itself, and the signals
// it takes back from the shell's threads.
#include "forkedchild.h"

#include "foundationstate.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>  // on_exit: the handler is given exit's status

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <initializer_list>  // the loop over the signals
#include <iostream>

namespace {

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

// Registered in the child, after every handler of the parent's, so it runs
// first of those: the parent's (Qt's among them, which wait for threads of
// the parent's, such as QtDBus's) would wait for ever here. Handlers the
// child itself registers still run before it.
#if defined(__GLIBC__)
void endChild(int status, void*) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(status);
}
#endif

void childStarts() {
    nuvik::foundation::state().forked = true;
    takeEndingSignalsBack();
#if defined(__GLIBC__)  // a browser's C library has neither fork nor on_exit
    on_exit(endChild, nullptr);
#endif
}

}  // namespace

void nuvik::watchForForkedChildren() {
    pthread_atfork(nullptr, nullptr, childStarts);
}

bool nuvik::inForkedChild() {
    return nuvik::foundation::state().forked.load(std::memory_order_relaxed);
}
