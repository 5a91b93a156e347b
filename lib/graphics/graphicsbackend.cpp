// graphicsbackend: which back end the graphics logic draws through, and the
// null back end that stands in until the shell sets the platform's.
#include <atomic>

#include "error.h"
#include "guithread.h"
#include "platformloading.h"
#include "platformstate.h"

namespace nuvik {

namespace {

// A program whose main neither is the library's process entry nor calls
// startupMain has no window system behind its graphics.
class NullGraphicsBackend final : public GraphicsBackend {
  public:
    // Needs no return value because error does not come back. Window making asks for the screen
    // metrics first, gets the default ones, and stops here with this message.
    GCanvas* createBuffer(int, int) override {
        error(
            "initGraphics: there is no window system to open the window on: start the program "
            "through the library's entry (link Nuvik::main), or call startupMain(argc, argv) "
            "from your main");
    }
    void eraseNewBuffer() override {}
    void showWindow(int, int) override {}
    bool windowShown() override { return false; }
    void setWindowTitle(const std::string&) override {}
    bool copyToWindow(const std::vector<GPixelBox>&, bool) override { return false; }
    void catchUpBuffer(bool) override {}
    GCanvas* beginOverlay() override { return nullptr; }
    void showWindowBoxes(const std::vector<GPixelBox>&) override {}
    GScreenMetrics screenMetrics() override { return {}; }
    // An empty name means the family was not found: lookUpPlatformFont turns it into -1.
    std::string resolveFontFamily(const std::string&) override { return ""; }
    std::string systemFontFamily() override { return ""; }
    GDecodeStatus decodeImage(const std::string&, std::shared_ptr<const GImageData>*,
                              std::string*) override {
        // Neither image nor problem is written, so a caller has only the status to go by.
        return GDecodeStatus::UnknownFormat;
    }
    std::shared_ptr<const GImageData> imageOfPixels(int, int, const uint32_t*) override {
        return nullptr;
    }
    int bufferPixel(int, int) override { return 0xFFFFFF; }
    std::shared_ptr<const GImageData> copyBuffer() override { return nullptr; }
    std::string writeImageFile(const GImageData&, const std::string&) override {
        // A non-empty text means failure; saveWindowImage puts it in brackets after the file name.
        return "there is no window system to write images with";
    }
    // Running on the GUI thread, asking for it and sleeping go to the free functions, not to a
    // window system. The nuvik:: prefix is needed: without it the name would find this member and
    // call itself without end.
    void runOnGuiThread(std::function<void()> fn) override { nuvik::runOnGuiThread(std::move(fn)); }
    bool isGuiThread() override { return nuvik::isGuiThread(); }
    void sleepMilliseconds(int ms) override { nuvik::sleepMilliseconds(ms); }
};

// Every call loads the platform, whose back end then stands in the seam.
class OnDemandGraphicsBackend final : public GraphicsBackend {
  public:
    GCanvas* createBuffer(int width, int height) override {
        return loaded().createBuffer(width, height);
    }
    void eraseNewBuffer() override { loaded().eraseNewBuffer(); }
    void showWindow(int width, int height) override { loaded().showWindow(width, height); }
    bool windowShown() override { return loaded().windowShown(); }
    void setWindowTitle(const std::string& title) override { loaded().setWindowTitle(title); }
    bool copyToWindow(const std::vector<GPixelBox>& boxes, bool overlayFollows) override {
        return loaded().copyToWindow(boxes, overlayFollows);
    }
    void catchUpBuffer(bool erasing) override { loaded().catchUpBuffer(erasing); }
    GCanvas* beginOverlay() override { return loaded().beginOverlay(); }
    void showWindowBoxes(const std::vector<GPixelBox>& boxes) override {
        loaded().showWindowBoxes(boxes);
    }
    // The null back end inherits the base class's version of this one. It is forwarded here so
    // that the platform's own version runs and not the inherited one.
    void showWindowText(const std::string& text) override { loaded().showWindowText(text); }
    GScreenMetrics screenMetrics() override { return loaded().screenMetrics(); }
    std::string resolveFontFamily(const std::string& family) override {
        return loaded().resolveFontFamily(family);
    }
    std::string systemFontFamily() override { return loaded().systemFontFamily(); }
    GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                              std::string* problem) override {
        return loaded().decodeImage(path, image, problem);
    }
    std::shared_ptr<const GImageData> imageOfPixels(int width, int height,
                                                    const uint32_t* argb) override {
        return loaded().imageOfPixels(width, height, argb);
    }
    int bufferPixel(int x, int y) override { return loaded().bufferPixel(x, y); }
    std::shared_ptr<const GImageData> copyBuffer() override { return loaded().copyBuffer(); }
    std::string writeImageFile(const GImageData& image, const std::string& path) override {
        return loaded().writeImageFile(image, path);
    }
    void runOnGuiThread(std::function<void()> fn) override {
        loaded().runOnGuiThread(std::move(fn));
    }
    bool isGuiThread() override { return loaded().isGuiThread(); }
    void sleepMilliseconds(int ms) override { loaded().sleepMilliseconds(ms); }

  private:
    // Reads the chosen back end afresh after loading. This counts on loadPlatform having put
    // another back end in place: were this object still the chosen one, each forwarded call would
    // come straight back here.
    static GraphicsBackend& loaded() {
        loadPlatform();
        return graphicsBackend();
    }
};

}  // namespace

// Made on the first call and never deleted, so calls made while static objects are being destroyed
// still find it.
GraphicsBackend& onDemandGraphicsBackend() {
    static auto& backend = *new OnDemandGraphicsBackend;  // used until the process ends
    return backend;
}

GraphicsBackend& nullGraphicsBackend() {
    static auto& backend = *new NullGraphicsBackend;  // used until the process ends
    return backend;
}

// Never yields a null reference: with nothing chosen, the null back end answers. The acquire load
// pairs with the release store in setGraphicsBackend, so a thread that sees the new pointer also
// sees the object set up behind it. Callers ask again for each use, which lets a later choice take
// effect.
GraphicsBackend& graphicsBackend() {
    GraphicsBackend* backend = graphics::state().chosenBackend.load(std::memory_order_acquire);
    return backend != nullptr ? *backend : nullGraphicsBackend();
}

// Only the pointer is kept: nothing here takes ownership or deletes the one before, so the object
// must outlive its use. Passing null brings the null back end back.
void setGraphicsBackend(GraphicsBackend* backend) {
    graphics::state().chosenBackend.store(backend, std::memory_order_release);
}

}  // namespace nuvik
