// throwframes: where the exceptions of the process were thrown, noted as each
// is thrown, so that the report of one nobody caught can say where.
//
// The library stands in for the C++ runtime's __cxa_throw, which every throw
// expression calls, as it does for pthread_create: it notes the thread's
// return addresses (cheap; resolved only for a report) and throws as
// usual. Errors note their own frames and are skipped. Builds with a
// sanitizer, whose runtime stands in for it, leave it alone.
#pragma once

#include <cstdint>
#include <vector>

namespace nuvik::throwframes {

/// Notes the calling thread's stack as where `object` is thrown now, when
/// the thread runs `Main` (down to `Main`'s frame); the stand-in for
/// __cxa_throw calls it.
void noteThrow(const void* object);

/**
 * The return addresses noted where `object`, a thrown exception's address
 * (its most derived object), was thrown on this thread, innermost first,
 * none below `Main`; empty when it was not this thread's last exception
 * noted, or the thread was not running `Main`.
 */
std::vector<std::uintptr_t> whereThrown(const void* object);

}  // namespace nuvik::throwframes
