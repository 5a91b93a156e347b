// graphicsbackend: which back end the graphics logic draws through.
#include <atomic>

#include "platformstate.h"

namespace nuvik {

GraphicsBackend& graphicsBackend() {
    GraphicsBackend* backend = graphics::state().chosenBackend.load(std::memory_order_acquire);
    return backend != nullptr ? *backend : qtGraphicsBackend();
}

void setGraphicsBackend(GraphicsBackend* backend) {
    graphics::state().chosenBackend.store(backend, std::memory_order_release);
}

}  // namespace nuvik
