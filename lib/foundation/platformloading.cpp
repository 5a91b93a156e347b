// platformloading: the platform's back ends loaded once, on first use.
#include "platformloading.h"

#include <mutex>

#include "foundationstate.h"

namespace nuvik {

void setPlatformLoader(void (*load)()) {
    foundation::state().platformLoader = load;
}

bool platformLoaded() {
    return foundation::state().platformLoaded.load(std::memory_order_acquire);
}

void loadPlatform() {
    foundation::FoundationState& s = foundation::state();
    std::call_once(s.platformLoading, [&s] {
        if (s.platformLoader != nullptr) s.platformLoader();
        s.platformLoaded.store(true, std::memory_order_release);
    });
}

}  // namespace nuvik
