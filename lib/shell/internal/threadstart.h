// threadstart: what every thread of the process gets when it starts (an
// alternate signal stack, so that even a stack overflow can be reported)
// and which threads run the program's own code.
//
// Threads are caught at their start by standing in for pthread_create, which
// std::thread, Qt and every other library reach through the dynamic linker.
// The stand-in is a weak definition: a program that defines pthread_create
// itself links, and its threads then have neither an alternate stack nor
// the mark of the program's (a crash on one is reported on the terminal).
// Builds with AddressSanitizer or ThreadSanitizer, whose runtimes stand in
// for pthread_create themselves, leave it alone.
#pragma once

#include <cstdint>

// Set where a sanitizer's runtime owns the fatal signals and the starts of threads.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUVIK_SANITIZER_OWNS_SIGNALS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NUVIK_SANITIZER_OWNS_SIGNALS 1
#endif
#endif

namespace nuvik::threadstart {

/// Gives the calling thread an alternate signal stack, unless it has one,
/// and notes where its own stack ends. Threads started after the process
/// began get both at their start; the main thread calls this itself.
void prepareThisThread();

/// The lowest address of the calling thread's stack, 0 when unknown. Safe
/// in a signal handler.
std::uintptr_t stackLowest();

/// Marks the calling thread as one that runs the program's code (the one
/// that runs Main); every thread it starts, and those they start, are then
/// marked too.
void markProgramThread();

/// True on a thread marked by markProgramThread or started by one. Safe in
/// a signal handler.
bool isProgramThread();

/// The name of the function every started thread begins in, as a stack
/// shows it: the frames from it outwards belong to the thread's start.
extern const char* const kThreadEntryFunction;

}  // namespace nuvik::threadstart
