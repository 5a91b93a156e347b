// windowatend: the buffer saved at the end of a run, without error() and
// without waiting for good on a drawing that will never finish.
#include "windowatend.h"

#include <chrono>
#include <memory>
#include <mutex>

#include "gbackend.h"
#include "platformstate.h"

std::string nuvik::saveWindowAtEnd(const std::string& path, int lockWaitMs) {
    gplatform::PlatformState& state = gplatform::platform();
    if (!state.initialized) return {};
    std::unique_lock<std::recursive_timed_mutex> lock(state.osLock, std::defer_lock);
    // Without the lock the copy may catch a drawing half done, which is still
    // the picture the program left.
    static_cast<void>(lock.try_lock_for(std::chrono::milliseconds(lockWaitMs)));
    const std::shared_ptr<const GImageData> image = graphicsBackend().copyBuffer();
    if (lock.owns_lock()) lock.unlock();
    return graphicsBackend().writeImageFile(*image, path);
}
