// The seeded drawing sequences and their fixed cases, drawn through the
// graphics logic onto a Qt canvas and a raster canvas at once: after every
// step the two buffers hold the same pixels. Text is left out of both (its
// widths are compared in raster-text-test.cpp); images are decoded by Qt's
// readers for the one and by stb_image for the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "canvas-qt.h"
#include "drawing-sequence.h"
#include "gbackend.h"
#include "graphicsbackend-qt.h"
#include "graphics-test.h"
#include "gwindow.h"
#include "rastercanvas.h"
#include "rasterimage.h"

namespace {

using namespace nuvik;

// An image decoded both ways.
class ImagePair final : public GImageData {
  public:
    ImagePair(std::shared_ptr<const GImageData> qt, std::shared_ptr<const GImageData> raster)
        : qtImage(std::move(qt)), rasterImage(std::move(raster)) {}
    int width() const override { return qtImage->width(); }
    int height() const override { return qtImage->height(); }
    void copyPixels(uint32_t* argb) const override { qtImage->copyPixels(argb); }
    std::shared_ptr<const GImageData> qtImage;
    std::shared_ptr<const GImageData> rasterImage;
};

// Every shape onto both canvases; text measured by Qt, drawn on neither.
class TeeCanvas final : public GCanvas {
  public:
    TeeCanvas(int width, int height)
        : image(width, height, QImage::Format_RGB32), qt(&image), raster(width, height) {}

    void both(const std::function<void(GCanvas&)>& call) {
        call(qt);
        call(raster);
    }
    void setPenColor(int rgb) override {
        both([&](GCanvas& c) { c.setPenColor(rgb); });
    }
    void setLineWidth(int width) override {
        both([&](GCanvas& c) { c.setLineWidth(width); });
    }
    void drawLine(GPixelPoint from, GPixelPoint to) override {
        both([&](GCanvas& c) { c.drawLine(from, to); });
    }
    void frameRect(const GPixelBox& box) override {
        both([&](GCanvas& c) { c.frameRect(box); });
    }
    void fillRect(const GPixelBox& box) override {
        both([&](GCanvas& c) { c.fillRect(box); });
    }
    void frameOval(const GPixelBox& box) override {
        both([&](GCanvas& c) { c.frameOval(box); });
    }
    void fillOval(const GPixelBox& box) override {
        both([&](GCanvas& c) { c.fillOval(box); });
    }
    void frameArc(const GPixelBox& box, int start, int arc) override {
        both([&](GCanvas& c) { c.frameArc(box, start, arc); });
    }
    void fillArc(const GPixelBox& box, int start, int arc) override {
        both([&](GCanvas& c) { c.fillArc(box, start, arc); });
    }
    void paintPolygon(const std::vector<GPixelPoint>& points, bool fill) override {
        both([&](GCanvas& c) { c.paintPolygon(points, fill); });
    }
    void erase() override {
        both([](GCanvas& c) { c.erase(); });
    }
    void setFont(const GFontChoice& font) override { qt.setFont(font); }
    void drawText(GPixelPoint, const std::string&) override {}
    GPixelBox textBox(GPixelPoint origin, const std::string& text) override {
        return qt.textBox(origin, text);
    }
    int textWidth(const std::string& text) override { return qt.textWidth(text); }
    GFontInfo fontInfo() override { return qt.fontInfo(); }
    void drawImage(const GImageData& pair, GPixelPoint at, int width, int height) override {
        const auto& images = static_cast<const ImagePair&>(pair);
        qt.drawImage(*images.qtImage, at, width, height);
        raster.drawImage(*images.rasterImage, at, width, height);
        if (width != pair.width() || height != pair.height()) takeQtsScaledImage(at, width, height);
    }

    // Qt smooths a scaled image by rules of its own, which the raster canvas
    // comes near: the largest difference of a channel is kept, and the raster
    // canvas takes Qt's pixels so the sequence goes on from the same buffer.
    void takeQtsScaledImage(GPixelPoint at, int width, int height) {
        for (int y = std::max(at.y, 0); y < std::min(at.y + height, raster.height()); y++) {
            auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = std::max(at.x, 0); x < std::min(at.x + width, raster.width()); x++) {
                const int want = static_cast<int>(row[x] & 0xFFFFFF);
                const int got = raster.pixel(x, y);
                for (int shift : {0, 8, 16})
                    scaledImageError =
                        std::max(scaledImageError,
                                 std::abs(((want >> shift) & 0xFF) - ((got >> shift) & 0xFF)));
                raster.pixels()[static_cast<size_t>(y) * raster.width() + x] =
                    RasterCanvas::packedPixel(want);
            }
        }
    }

    // Empty when both hold the same pixels, else how many differ and where the first is.
    std::string difference() const {
        int count = 0;
        std::string first;
        for (int y = 0; y < raster.height(); y++) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < raster.width(); x++) {
                if (static_cast<int>(row[x] & 0xFFFFFF) == raster.pixel(x, y)) continue;
                if (count++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
        return count == 0 ? "" : std::to_string(count) + " pixels differ, the first at " + first;
    }

    QImage image;
    QtCanvas qt;
    RasterCanvas raster;
    int scaledImageError = 0;  // the largest seen, in a channel of 0 to 255
};

// A back end whose buffer is the tee; the window and the GUI thread's work
// are nothing but what the flush needs, run at once on the calling thread.
class TeeBackend final : public GraphicsBackend {
  public:
    GCanvas* createBuffer(int width, int height) override {
        buffer = std::make_unique<TeeCanvas>(width, height);
        window = std::make_unique<RasterCanvas>(width, height);
        return buffer.get();
    }
    void eraseNewBuffer() override { buffer->erase(); }
    void showWindow(int, int) override { shown = true; }
    bool windowShown() override { return shown; }
    void setWindowTitle(const std::string&) override {}
    bool copyToWindow(const std::vector<GPixelBox>&, bool) override { return shown; }
    void catchUpBuffer(bool) override {}
    GCanvas* beginOverlay() override { return window.get(); }
    void showWindowBoxes(const std::vector<GPixelBox>&) override {}
    GScreenMetrics screenMetrics() override { return qtGraphicsBackend().screenMetrics(); }
    std::string resolveFontFamily(const std::string& family) override {
        return qtGraphicsBackend().resolveFontFamily(family);
    }
    std::string systemFontFamily() override { return qtGraphicsBackend().systemFontFamily(); }
    GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                              std::string* problem) override {
        std::shared_ptr<const GImageData> qtImage;
        std::shared_ptr<const GImageData> rasterImage;
        GDecodeStatus status = qtGraphicsBackend().decodeImage(path, &qtImage, problem);
        EXPECT_EQ(decodeRasterImage(path, &rasterImage), status) << path;
        if (status != GDecodeStatus::Ok || rasterImage == nullptr) return status;
        *image = std::make_shared<ImagePair>(qtImage, rasterImage);
        return status;
    }
    std::shared_ptr<const GImageData> imageOfPixels(int width, int height,
                                                    const uint32_t* argb) override {
        return qtGraphicsBackend().imageOfPixels(width, height, argb);
    }
    int bufferPixel(int x, int y) override { return buffer->raster.pixel(x, y); }
    std::shared_ptr<const GImageData> copyBuffer() override { return nullptr; }
    std::string writeImageFile(const GImageData&, const std::string&) override {
        return "not written by the tee";
    }
    void runOnGuiThread(std::function<void()> fn) override {
        const bool was = onGui;
        onGui = true;
        fn();
        onGui = was;
    }
    bool isGuiThread() override { return onGui; }
    void sleepMilliseconds(int) override {}

    std::unique_ptr<TeeCanvas> buffer;
    std::unique_ptr<RasterCanvas> window;
    bool shown = false;
    bool onGui = false;
};

TeeBackend& teeBackend() {
    static TeeBackend& backend = *new TeeBackend;
    return backend;
}

constexpr int kSeeds = 60;
constexpr int kStepsPerSeed = 90;
constexpr int kScaledImageTolerance = 4;

class RasterSequenceTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chdir(folder.path().toLocal8Bit().constData()), 0);
        drawingsequence::writeImageFiles();
        setGraphicsBackend(&teeBackend());
        window = new GWindow(drawingsequence::kWidth, drawingsequence::kHeight);  // never freed
    }

    // Runs the steps, stopping at the first after which the buffers differ.
    void replay(const std::vector<drawingsequence::Step>& steps, const std::string& name) {
        for (size_t i = 0; i < steps.size(); i++) {
            steps[i].run(*window);
            std::string difference = teeBackend().buffer->difference();
            if (!difference.empty()) {
                ADD_FAILURE() << name << ": " << difference << " after\n"
                              << drawingsequence::describe(steps, i >= 5 ? i - 5 : 0, i + 1);
                teeBackend().buffer->erase();  // the next sequence starts level
                return;
            }
        }
    }

    QTemporaryDir folder;
    GWindow* window = nullptr;
};

TEST_F(RasterSequenceTest, FixedCasesTakeQtsPixels) {
    int i = 0;
    for (const auto& steps : drawingsequence::fixedCases())
        replay(steps, "fixed case " + std::to_string(i++));
}

TEST_F(RasterSequenceTest, RandomSequencesTakeQtsPixelsAtEveryStep) {
    for (unsigned seed = 1; seed <= kSeeds; seed++)
        replay(drawingsequence::randomSequence(seed, kStepsPerSeed),
               "seed " + std::to_string(seed));
    // Scaled images come near Qt's smoothing; their pixels are not the same.
    EXPECT_LE(teeBackend().buffer->scaledImageError, kScaledImageTolerance);
    std::printf("largest difference of a scaled image channel: %d\n",
                teeBackend().buffer->scaledImageError);
}

}  // namespace
