// graphicsbackend: which back end the graphics logic draws through.
#include <atomic>

#include "gbackend.h"

namespace nuvik {

namespace {

std::atomic<GraphicsBackend*> chosenBackend{nullptr};

}  // namespace

GraphicsBackend& graphicsBackend() {
    GraphicsBackend* backend = chosenBackend.load(std::memory_order_acquire);
    return backend != nullptr ? *backend : qtGraphicsBackend();
}

void setGraphicsBackend(GraphicsBackend* backend) {
    chosenBackend.store(backend, std::memory_order_release);
}

}  // namespace nuvik
