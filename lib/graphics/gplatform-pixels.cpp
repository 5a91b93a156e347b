// gplatform-pixels: reading the buffer back, a pixel at a time or saved whole
// to an image file, under the offscreen lock as drawing is.
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "error.h"
#include "gplatform.h"
#include "strlib.h"  // realToString

using namespace nuvik::gplatform;

namespace nuvik::gplatform {

// The buffer's copy is taken under the lock; encoding and writing the file,
// the slow part, happen after it is released.
std::shared_ptr<const GImageData> copyOfBuffer() {
    std::lock_guard<std::recursive_timed_mutex> lock(nuvik::graphics::state().osLock);
    return graphicsBackend().copyBuffer();
}

}  // namespace nuvik::gplatform

void nuvik::graphics::Surface::saveWindowImage(std::string filename) const {
    check();
    std::shared_ptr<const nuvik::GImageData> image = copyOfBuffer();
    const std::string reason = nuvik::graphicsBackend().writeImageFile(*image, filename);
    if (!reason.empty()) error("saveWindowImage: Cannot write " + filename + " (" + reason + ")");
}

int nuvik::graphics::Surface::getPixel(double x, double y) const {
    const int width = static_cast<int>(getWindowWidth());  // runs the window check
    const int height = static_cast<int>(getWindowHeight());
    // The pixel that holds the point: pixel (i, j) covers i <= x < i + 1, j <= y < j + 1.
    if (!(x >= 0 && y >= 0 && x < width && y < height)) {
        error("getPixel: (" + realToString(x) + ", " + realToString(y) +
              ") is outside the window of " + integerToString(width) + " by " +
              integerToString(height) + " pixels");
    }
    const int column = static_cast<int>(std::floor(x));
    const int row = static_cast<int>(std::floor(y));
    std::lock_guard<std::recursive_timed_mutex> lock(nuvik::graphics::state().osLock);
    return nuvik::graphicsBackend().bufferPixel(column, row);
}
