// graphicsbackend-web: the graphics back end in the browser. The buffer and the
// window's image are raster canvases in the program's memory; the window is the
// page's <canvas id="nuvik-window">, which each flush shows the changed boxes of.
#include <emscripten/em_asm.h>  // the page's canvas, drawn on the main thread

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "gbackend.h"
#include "graphicsbackend-web.h"
#include "guithread.h"
#include "imagefiles-web.h"
#include "rastercanvas.h"
#include "rasterfonts.h"
#include "rasterimage.h"

namespace nuvik {

namespace {

// The folder the page packs its fonts into.
constexpr const char* kPageFontFolder = "/fonts";

GPixelBox unionOf(const std::vector<GPixelBox>& boxes, int width, int height) {
    GPixelBox all{width, height, 0, 0};
    for (const GPixelBox& box : boxes) {
        all.left = std::min(all.left, std::max(box.left, 0));
        all.top = std::min(all.top, std::max(box.top, 0));
        all.right = std::max(all.right, std::min(box.right, width));
        all.bottom = std::max(all.bottom, std::min(box.bottom, height));
    }
    return all;
}

void copyBox(const RasterCanvas& from, RasterCanvas& to, const GPixelBox& box) {
    const GPixelBox inside = unionOf({box}, to.width(), to.height());
    if (inside.right <= inside.left) return;
    const std::size_t run = static_cast<std::size_t>(inside.right - inside.left);
    for (int y = inside.top; y < inside.bottom; y++) {
        const std::size_t start = static_cast<std::size_t>(y) * to.width() + inside.left;
        std::memcpy(to.pixels() + start, from.pixels() + start, run * sizeof(std::uint32_t));
    }
}

class WebGraphicsBackend final : public GraphicsBackend {
  public:
    WebGraphicsBackend() { setRasterFontFolders({kPageFontFolder}); }

    GCanvas* createBuffer(int width, int height) override {
        try {
            buffer = new RasterCanvas(width, height);  // both live until the process ends
            window = new RasterCanvas(width, height);
        } catch (const std::bad_alloc&) {
            return nullptr;  // the page's memory is full: the window is refused
        }
        return buffer;
    }

    void eraseNewBuffer() override {
        buffer->erase();
        window->erase();
    }

    void showWindow(int width, int height) override {
        // clang-format off
        EM_ASM({ Module.nuvik.showWindow($0, $1); }, width, height);
        // clang-format on
        showBox({0, 0, width, height});
        shown = true;  // the canvas holds the frame; the page shows it at its next paint
    }

    bool windowShown() override { return shown.load(); }

    void setWindowTitle(const std::string& title) override {
        // clang-format off
        EM_ASM({ Module.nuvik.setTitle(UTF8ToString($0)); }, title.c_str());
        // clang-format on
    }

    bool copyToWindow(const std::vector<GPixelBox>& boxes, bool) override {
        if (window == nullptr) return false;
        for (const GPixelBox& box : boxes)
            copyBox(*buffer, *window, box);
        return true;
    }

    // The window never takes the buffer's pixels: it keeps a copy of its own.
    void catchUpBuffer(bool) override {}

    GCanvas* beginOverlay() override { return window; }

    void showWindowBoxes(const std::vector<GPixelBox>& boxes) override {
        if (window == nullptr || boxes.empty()) return;
        showBox(unionOf(boxes, window->width(), window->height()));
    }

    GScreenMetrics screenMetrics() override {
        GScreenMetrics metrics;
        metrics.width = screenSide(0);
        metrics.height = screenSide(1);
        metrics.xResolution = metrics.yResolution = 96;  // the CSS pixel's resolution
        metrics.available = {0, 0, static_cast<int>(metrics.width),
                             static_cast<int>(metrics.height)};
        return metrics;
    }

    std::string resolveFontFamily(const std::string& family) override {
        return resolveRasterFontFamily(family);
    }
    std::string systemFontFamily() override { return rasterSystemFontFamily(); }

    GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                              std::string* problem) override {
        return decodeRasterImage(path, image, problem);
    }

    std::shared_ptr<const GImageData> imageOfPixels(int width, int height,
                                                    const uint32_t* argb) override {
        try {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
            for (std::size_t i = 0; i < rgba.size() / 4; i++) {
                const std::uint32_t pixel = argb[i];
                rgba[4 * i] = static_cast<std::uint8_t>(pixel >> 16);
                rgba[4 * i + 1] = static_cast<std::uint8_t>(pixel >> 8);
                rgba[4 * i + 2] = static_cast<std::uint8_t>(pixel);
                rgba[4 * i + 3] = static_cast<std::uint8_t>(pixel >> 24);
            }
            return std::make_shared<RasterImage>(width, height, std::move(rgba));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    int bufferPixel(int x, int y) override { return buffer->pixel(x, y); }

    std::shared_ptr<const GImageData> copyBuffer() override {
        const auto* pixels = reinterpret_cast<const std::uint8_t*>(buffer->pixels());
        const std::size_t bytes = static_cast<std::size_t>(buffer->width()) * buffer->height() * 4;
        return std::make_shared<RasterImage>(buffer->width(), buffer->height(),
                                             std::vector<std::uint8_t>(pixels, pixels + bytes));
    }

    std::string writeImageFile(const GImageData& image, const std::string& path) override {
        return writeWebImageFile(image, path);
    }

    void runOnGuiThread(std::function<void()> fn) override { nuvik::runOnGuiThread(std::move(fn)); }
    bool isGuiThread() override { return nuvik::isGuiThread(); }
    void sleepMilliseconds(int ms) override { nuvik::sleepMilliseconds(ms); }

  private:
    // Main thread: the box of the window's image onto the page's canvas. Its
    // rows are RGBA bytes, as the canvas's ImageData takes them.
    void showBox(const GPixelBox& box) {
        if (box.right <= box.left || box.bottom <= box.top) return;
        // clang-format off
        EM_ASM({ Module.nuvik.showPixels($0, $1, $2, $3, $4, $5); },
               window->pixels(), window->width(), box.left, box.top, box.right - box.left,
               box.bottom - box.top);
        // clang-format on
    }

    // The screen's width (0) or height (1) in CSS pixels, asked of the page.
    static double screenSide(int which) {
        // clang-format off
        return MAIN_THREAD_EM_ASM_DOUBLE({ return $0 ? screen.height : screen.width; }, which);
        // clang-format on
    }

    RasterCanvas* buffer = nullptr;
    RasterCanvas* window = nullptr;
    std::atomic<bool> shown{false};
};

}  // namespace

GraphicsBackend& webGraphicsBackend() {
    static GraphicsBackend& backend = *new WebGraphicsBackend;  // used until the process ends
    return backend;
}

}  // namespace nuvik
