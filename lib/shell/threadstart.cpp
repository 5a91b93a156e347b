// threadstart: the alternate signal stack each thread gets where it starts,
// and the mark of the threads that run the program's code.
#include "threadstart.h"

#include <dlfcn.h>  // dlsym: the C library's own pthread_create
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <new>

namespace nuvik::threadstart {

namespace {

constexpr std::size_t kAlternateStackSize = 128 * 1024;

thread_local std::uintptr_t ownStackLowest = 0;
thread_local bool runsProgramCode = false;

struct AlternateStack {
    void* mapping = nullptr;
    std::size_t size = 0;
};

// The stack has an inaccessible page below it: a handler that overflows it
// faults instead of writing over other memory.
AlternateStack giveAlternateStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return {};
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = kAlternateStackSize + page;
    void* mapping =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) return {};
    mprotect(mapping, page, PROT_NONE);
    stack_t alternate{};
    alternate.ss_sp = static_cast<char*>(mapping) + page;
    alternate.ss_size = kAlternateStackSize;
    if (sigaltstack(&alternate, nullptr) != 0) {
        munmap(mapping, size);
        return {};
    }
    return {mapping, size};
}

void noteStackBounds() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* lowest = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &lowest, &size) == 0) {
        ownStackLowest = reinterpret_cast<std::uintptr_t>(lowest);
    }
    pthread_attr_destroy(&attributes);
}

// For the lifetime of a started thread: its alternate stack is switched off
// before its memory goes, at a return and at pthread_exit or a cancellation,
// which unwind through here.
class ThreadPreparation {
  public:
    ThreadPreparation() : stack_(giveAlternateStack()) { noteStackBounds(); }
    ~ThreadPreparation() {
        if (stack_.mapping == nullptr) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(stack_.mapping, stack_.size);
    }
    ThreadPreparation(const ThreadPreparation&) = delete;
    ThreadPreparation& operator=(const ThreadPreparation&) = delete;

  private:
    AlternateStack stack_;
};

// What pthread_create was asked to run, handed to the new thread.
struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
    bool programThread;
};

}  // namespace

const char* const kThreadEntryFunction = "nuvik_thread_entry";

void prepareThisThread() {
#ifndef NUVIK_SANITIZER_OWNS_SIGNALS
    giveAlternateStack();  // kept while the thread lives, that is to the end
    noteStackBounds();
#endif
}

std::uintptr_t stackLowest() {
    return ownStackLowest;
}

void markProgramThread() {
    runsProgramCode = true;
}

bool isProgramThread() {
    return runsProgramCode;
}

}  // namespace nuvik::threadstart

#ifndef NUVIK_SANITIZER_OWNS_SIGNALS

using nuvik::threadstart::ThreadPreparation;
using nuvik::threadstart::ThreadStart;

// Every started thread begins here, and then runs what it was started for.
extern "C" [[gnu::noinline]] void* nuvik_thread_entry(void* start) {
    const ThreadStart begin = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    nuvik::threadstart::runsProgramCode = begin.programThread;
    ThreadPreparation preparation;
    return begin.routine(begin.argument);
}

// Stands in for the C library's pthread_create: an executable's definition
// comes before a shared library's for every caller in the process. Weak, so
// that a program's own definition (an instrumentation shim) links and takes
// its place: its threads then start without the preparation above.
extern "C" [[gnu::weak]] int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                            void* (*routine)(void*), void* argument) noexcept {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (create == nullptr) return EAGAIN;
    auto* start =
        new (std::nothrow) ThreadStart{routine, argument, nuvik::threadstart::runsProgramCode};
    if (start == nullptr) return create(thread, attributes, routine, argument);
    const int result = create(thread, attributes, nuvik_thread_entry, start);
    if (result != 0) delete start;
    return result;
}

#endif
