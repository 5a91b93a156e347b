// threadstart: the alternate signal stack each thread gets where it starts,
// and the mark of the threads that run the program's code.
#include "threadstart.h"

#include <dlfcn.h>  // dlsym: the C library's own pthread_create
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <new>

#include "shellstate.h"

namespace nuvik::threadstart {

namespace {

constexpr std::size_t kAlternateStackSize = 128 * 1024;
// Stacks kept for the next threads when theirs end: mapping and unmapping a
// stack for each thread costs more than the thread's start (unmapping
// stops every core that runs the process). A pool of threads reuses them.
constexpr std::size_t kPooledStacks = shell::ThreadStartState::kPooledStacks;

thread_local std::uintptr_t ownStackLowest = 0;
thread_local bool runsProgramCode = false;

// The stacks that ended threads left, for the threads that start next. The
// first thread made, even before main, makes the shell's state with it.
shell::ThreadStartState& stackPool() {
    shell::ThreadStartState& pool = shell::state().threadStart;
    // A child forked while another thread held the lock gets it free.
    std::call_once(pool.poolLockForkSafe, [] {
        pthread_atfork([] { shell::state().threadStart.poolLock.lock(); },
                       [] { shell::state().threadStart.poolLock.unlock(); },
                       [] { shell::state().threadStart.poolLock.unlock(); });
    });
    return pool;
}

std::size_t mappingSize() {
    return kAlternateStackSize + static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A stack from the pool, else a new one. It has an inaccessible page below
// it: a handler that overflows it faults instead of writing over other memory.
void* takeStack() {
    shell::ThreadStartState& pool = stackPool();
    {
        std::lock_guard<std::mutex> hold(pool.poolLock);
        if (pool.pooledCount > 0) return pool.pooledStacks[--pool.pooledCount];
    }
    const std::size_t size = mappingSize();
    void* mapping =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    mprotect(mapping, size - kAlternateStackSize, PROT_NONE);
    return mapping;
}

// Back to the pool, or unmapped when the pool is full.
void giveBackStack(void* mapping) {
    shell::ThreadStartState& pool = stackPool();
    {
        std::lock_guard<std::mutex> hold(pool.poolLock);
        if (pool.pooledCount < kPooledStacks) {
            pool.pooledStacks[pool.pooledCount++] = mapping;
            return;
        }
    }
    munmap(mapping, mappingSize());
}

// The calling thread's alternate stack, unless it has one; returns its
// mapping, null when it had one or none could be made.
void* giveAlternateStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return nullptr;
    void* mapping = takeStack();
    if (mapping == nullptr) return nullptr;
    stack_t alternate{};
    alternate.ss_sp = static_cast<char*>(mapping) + (mappingSize() - kAlternateStackSize);
    alternate.ss_size = kAlternateStackSize;
    if (sigaltstack(&alternate, nullptr) != 0) {
        giveBackStack(mapping);
        return nullptr;
    }
    return mapping;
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
        if (stack_ == nullptr) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        giveBackStack(stack_);
    }
    ThreadPreparation(const ThreadPreparation&) = delete;
    ThreadPreparation& operator=(const ThreadPreparation&) = delete;

  private:
    void* stack_;  // the mapping of the thread's alternate stack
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

// The C library's own pthread_create, looked up once. Threads that start at
// once may both look it up: they find the same function.
static nuvik::shell::ThreadStartState::CreateThread libcPthreadCreate() {
    using CreateThread = nuvik::shell::ThreadStartState::CreateThread;
    std::atomic<CreateThread>& known = nuvik::shell::state().threadStart.libcCreate;
    CreateThread create = known.load(std::memory_order_acquire);
    if (create == nullptr) {
        create = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
        known.store(create, std::memory_order_release);
    }
    return create;
}

// Stands in for the C library's pthread_create: an executable's definition
// comes before a shared library's for every caller in the process. Weak, so
// that a program's own definition (an instrumentation shim) links and takes
// its place: its threads then start without the preparation above.
extern "C" [[gnu::weak]] int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                            void* (*routine)(void*), void* argument) noexcept {
    const auto create = libcPthreadCreate();
    if (create == nullptr) return EAGAIN;
    auto* start =
        new (std::nothrow) ThreadStart{routine, argument, nuvik::threadstart::runsProgramCode};
    if (start == nullptr) return create(thread, attributes, routine, argument);
    const int result = create(thread, attributes, nuvik_thread_entry, start);
    if (result != 0) delete start;
    return result;
}

#endif
