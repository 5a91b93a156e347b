// graphicsbackend-qt: the graphics back end on Qt: the window widget and its
// images, Qt's fonts and decoders, and the GUI thread's event loop.
#include "gbackend-qt.h"
#include "graphicsbackend-qt.h"
#include "guithread.h"

namespace nuvik {

namespace {

// Holds no state of its own: each method forwards to a free function of the same name, and the
// window functions share the images, canvases and widget kept in qtState(). A frame goes through
// copyToWindow, then beginOverlay if something is drawn on top, then showWindowBoxes, which
// repaints the widget.
class QtGraphicsBackend final : public GraphicsBackend {
  public:
    GCanvas* createBuffer(int width, int height) override {
        return gbackend::createBuffer(width, height);
    }
    void eraseNewBuffer() override { gbackend::eraseNewBuffer(); }
    void showWindow(int width, int height) override { gbackend::showWindow(width, height); }
    // True once the widget has painted, which can be later than showWindow's return.
    bool windowShown() override { return gbackend::windowShown(); }
    void setWindowTitle(const std::string& title) override { gbackend::setWindowTitle(title); }
    // A single box covering the whole window, with no overlay to follow, swaps the two images,
    // leaving the buffer stale until catchUpBuffer.
    bool copyToWindow(const std::vector<GPixelBox>& boxes, bool overlayFollows) override {
        return gbackend::copyToWindow(boxes, overlayFollows);
    }
    // With `erasing` the old pixels are not copied back, so the caller must overwrite them all.
    void catchUpBuffer(bool erasing) override { gbackend::catchUpBuffer(erasing); }
    // showWindowBoxes deletes this canvas; don't keep the pointer beyond it.
    GCanvas* beginOverlay() override { return gbackend::beginOverlay(); }
    void showWindowBoxes(const std::vector<GPixelBox>& boxes) override {
        gbackend::showWindowBoxes(boxes);
    }
    void showWindowText(const std::string& text) override { gbackend::showWindowText(text); }
    GScreenMetrics screenMetrics() override { return gbackend::screenMetrics(); }
    std::string resolveFontFamily(const std::string& family) override {
        return gbackend::resolveFontFamily(family);
    }
    std::string systemFontFamily() override { return gbackend::systemFontFamily(); }
    GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                              std::string* problem) override {
        return gbackend::decodeImage(path, image, problem);
    }
    std::shared_ptr<const GImageData> imageOfPixels(int width, int height,
                                                    const uint32_t* argb) override {
        return gbackend::imageOfPixels(width, height, argb);
    }
    // Takes window pixels: at ratio 2, x = 3 reads device column floor(3.5 * 2) = 7.
    int bufferPixel(int x, int y) override { return gbackend::bufferPixel(x, y); }
    std::shared_ptr<const GImageData> copyBuffer() override { return gbackend::copyBuffer(); }
    std::string writeImageFile(const GImageData& image, const std::string& path) override {
        return gbackend::writeImageFile(image, path);
    }
    // Without the qualifier the name would find this method and recurse.
    void runOnGuiThread(std::function<void()> fn) override { nuvik::runOnGuiThread(std::move(fn)); }
    bool isGuiThread() override { return nuvik::isGuiThread(); }
    void sleepMilliseconds(int ms) override { nuvik::sleepMilliseconds(ms); }
};

}  // namespace

GraphicsBackend& qtGraphicsBackend() {
    static GraphicsBackend& backend = *new QtGraphicsBackend;  // used until the process ends
    return backend;
}

}  // namespace nuvik
