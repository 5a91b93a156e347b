// throwframes: notes where each exception is thrown, standing in for the
// C++ runtime's __cxa_throw.
#include "throwframes.h"

#include <dlfcn.h>  // dlsym: the runtime's own __cxa_throw

#include <cstdlib>
#include <typeinfo>

#include "error.h"
#include "errorpriv.h"
#include "threadstart.h"  // NUVIK_SANITIZER_OWNS_SIGNALS

using namespace nuvik;

namespace nuvik::throwframes {

namespace {

// Fixed storage, as many addresses as an error notes: a throw of
// std::bad_alloc must not need memory.
constexpr std::size_t kMostAddresses = ErrorException::kMaxStackAddresses;
thread_local const void* lastThrown = nullptr;
thread_local void* lastAddresses[kMostAddresses];
thread_local std::size_t lastCount = 0;

}  // namespace

void noteThrow(const void* object) {
    // Only a thread running Main can report an exception it lets out; other
    // threads' throws, and those of a process without the wrapper, cost nothing more.
    if (gOutermostFrameToNote == 0) {
        lastThrown = nullptr;
        return;
    }
    lastCount = noteStackAddresses(lastAddresses, kMostAddresses);
    lastThrown = object;
}

std::vector<std::uintptr_t> whereThrown(const void* object) {
    std::vector<std::uintptr_t> addresses;
    if (object == nullptr || object != lastThrown) return addresses;
    for (std::size_t i = 0; i < lastCount; ++i)
        addresses.push_back(reinterpret_cast<std::uintptr_t>(lastAddresses[i]));
    return addresses;
}

}  // namespace nuvik::throwframes

#ifndef NUVIK_SANITIZER_OWNS_SIGNALS

// Every throw expression of the process comes here: an executable's
// definition comes before the C++ runtime's for every caller.
extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type,
                                         void (*destroy)(void*)) {
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const auto runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (runtimeThrow == nullptr) std::abort();
    if (type == nullptr || *type != typeid(ErrorException)) nuvik::throwframes::noteThrow(object);
    runtimeThrow(object, type, destroy);
    __builtin_unreachable();
}

#endif
