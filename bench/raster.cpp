// bench-raster: the raster canvas (the web back end's buffer) against the Qt
// canvas at ratio 1 on the same shapes, text and images, printed as ratios of
// the raster canvas's time to Qt's, measured in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas-qt.h"
#include "images-qt.h"
#include "rastercanvas.h"
#include "rasterimage.h"
#include "recordingreporter.h"

namespace {

using nuvik::GCanvas;
using nuvik::GPixelBox;
using nuvik::GPixelPoint;

constexpr int kSide = 504;  // the puzzle's window

// Since 37 shares no factor with 400, the first 400 values of i give each x from 0 to 399 once, in
// scattered order: 0, 37, 74, and 7 at i = 11. The largest x leaves room for a 33-pixel box inside
// the 504-pixel side.
int step(int i) {
    return (i * 37) % 400;
}

struct Canvases {
    QImage image{kSide, kSide, QImage::Format_RGB32};
    // Holds a pointer to `image`, so `image` must stay declared above it: members are constructed
    // in declaration order and destroyed in reverse.
    nuvik::QtCanvas qt{&image};
    nuvik::RasterCanvas raster{kSide, kSide};
    std::shared_ptr<const nuvik::GImageData> qtImage;
    std::shared_ptr<const nuvik::GImageData> rasterImage;

    Canvases() {
        // The largest channel values are 5 * 47 = 235, 7 * 31 = 217 and 3 * (47 + 31) = 234, so no
        // colour wraps past 255.
        QImage picture(48, 32, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); y++) {
            for (int x = 0; x < picture.width(); x++)
                picture.setPixel(x, y, qRgb(5 * x, 7 * y, 3 * (x + y)));
        }
        qtImage = std::make_shared<nuvik::QtImageData>(
            picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // The same pixels row by row, four bytes each in the order red, green, blue, alpha: 48 *
        // 32 * 4 = 6144 bytes. Alpha is always 255, so premultiplying leaves the Qt copy's colours
        // the same and both canvases draw one picture.
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < picture.height(); y++) {
            for (int x = 0; x < picture.width(); x++) {
                QRgb p = picture.pixel(x, y);
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(qRed(p)),
                                         static_cast<std::uint8_t>(qGreen(p)),
                                         static_cast<std::uint8_t>(qBlue(p)), 255});
            }
        }
        rasterImage = std::make_shared<nuvik::RasterImage>(picture.width(), picture.height(), rgba);
        // Both canvases start from the same pen and font, so a case's two times differ by canvas
        // and not by settings.
        for (GCanvas* canvas : {static_cast<GCanvas*>(&qt), static_cast<GCanvas*>(&raster)}) {
            canvas->erase();
            canvas->setPenColor(0x2222AA);
            canvas->setFont({"Liberation Mono", 25, true, false});
        }
    }
};

Canvases& canvases() {
    // Built at the first call, which comes from `run`, after main has made the QGuiApplication and
    // before the timed loop starts.
    static Canvases* shared = new Canvases;  // lives until the process ends
    return *shared;
}

// A shape call of the puzzle's size at a moving place, with the image each canvas draws.
using Shape = std::function<void(GCanvas&, int x, const nuvik::GImageData& image)>;

struct Case {
    const char* name;
    Shape draw;
    int lineWidth = 1;
};

GPixelBox box(int x) {
    return {x, 50, x + 33, 83};
}

// The vector is static because main's registered lambdas keep references to its elements until the
// benchmarks have run.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"fillRect", [](GCanvas& c, int x, auto&) { c.fillRect(box(x)); }},
        {"frameRect", [](GCanvas& c, int x, auto&) { c.frameRect(box(x)); }},
        {"drawLine",
         [](GCanvas& c, int x, auto&) {
             c.drawLine({x, 50}, {x + 60, 90});
         }},
        {"drawLineCut",
         [](GCanvas& c, int x, auto&) {
             // The far end lies well outside the canvas, so most of the line must be cut away.
             // From x = 399 it crosses the left edge near y = 359.
             c.drawLine({x, 50}, {-90000, 70000});
         }},
        {"fillOval", [](GCanvas& c, int x, auto&) { c.fillOval(box(x)); }},
        {"frameOval", [](GCanvas& c, int x, auto&) { c.frameOval(box(x)); }},
        {"fillArc", [](GCanvas& c, int x, auto&) { c.fillArc(box(x), 60, 120); }},
        {"fillPolygon",
         [](GCanvas& c, int x, auto&) {
             // For x below 32 the left corner has a negative coordinate, so some of the calls also
             // include clipping.
             c.paintPolygon({{x, 50}, {x - 32, 82}, {x + 32, 82}}, true);
         }},
        {"frameOvalWidth4", [](GCanvas& c, int x, auto&) { c.frameOval(box(x)); }, 4},
        {"drawLineWidth4",
         [](GCanvas& c, int x, auto&) {
             c.drawLine({x, 50}, {x + 60, 90});
         },
         4},
        {"drawText",
         [](GCanvas& c, int x, auto&) {
             c.drawText({x, 100}, "X");
         }},
        {"drawTextLine",
         [](GCanvas& c, int x, auto&) {
             // Dividing by 4 keeps the start between 0 and 99, leaving at least 404 pixels for the
             // long text.
             c.drawText({x / 4, 100}, "Welcome to the Zintu puzzle");
         }},
        {"textWidth", [](GCanvas& c, int, auto&) { benchmark::DoNotOptimize(c.textWidth("X")); }},
        {"drawImage",
         [](GCanvas& c, int x, const nuvik::GImageData& image) {
             c.drawImage(image, {x, 200}, image.width(), image.height());
         }},
        {"drawImageScaled",
         [](GCanvas& c, int x, const nuvik::GImageData& image) {
             // Unequal factors stretch the 48 by 32 picture to 96 by 96; at x = 399 it ends at
             // 495, still inside the canvas.
             c.drawImage(image, {x, 200}, 2 * image.width(), 3 * image.height());
         }},
        {"erase", [](GCanvas& c, int, auto&) { c.erase(); }},
    };
    return all;
}

// Times one shape on one canvas. The counter restarts at 0 in each call, so both canvases see the
// same sequence of places.
void run(benchmark::State& state, const Case& shape, bool raster) {
    Canvases& both = canvases();
    GCanvas& canvas = raster ? static_cast<GCanvas&>(both.raster) : both.qt;
    const nuvik::GImageData& image = raster ? *both.rasterImage : *both.qtImage;
    canvas.setLineWidth(shape.lineWidth);
    int i = 0;
    // The std::function call and `step` are timed too, on both sides alike, which draws the ratios
    // of very cheap shapes towards 1.
    for (auto _ : state)
        shape.draw(canvas, step(i++), image);
    // The canvases are shared by all cases, so a width of 4 must not stay behind for later ones.
    canvas.setLineWidth(1);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform when constructed; a value
    // already set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);  // Qt's fonts
    for (const Case& shape : cases()) {
        benchmark::RegisterBenchmark((std::string("Qt/") + shape.name).c_str(),
                                     [&shape](benchmark::State& s) { run(s, shape, false); });
        benchmark::RegisterBenchmark((std::string("Raster/") + shape.name).c_str(),
                                     [&shape](benchmark::State& s) { run(s, shape, true); });
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRaster canvas time / Qt canvas time (below 1: the raster canvas is faster)\n");
    for (const Case& shape : cases()) {
        auto qt = reporter.secondsPerIteration.find(std::string("Qt/") + shape.name);
        auto raster = reporter.secondsPerIteration.find(std::string("Raster/") + shape.name);
        // A benchmark filter on the command line can leave either half of a pair unrun; such a
        // pair has no ratio and is skipped, as is a zero divisor.
        if (qt == reporter.secondsPerIteration.end() ||
            raster == reporter.secondsPerIteration.end() || qt->second <= 0) {
            continue;
        }
        std::printf("  %-18s %6.2f\n", shape.name, raster->second / qt->second);
    }
    // _Exit neither flushes stdio nor runs destructors, so the ratios could be lost without this
    // flush when output goes to a pipe or file.
    std::fflush(stdout);
    std::_Exit(0);
}
