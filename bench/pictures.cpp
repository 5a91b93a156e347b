// bench-pictures: a learner's image filter on a picture of 1000 by 1000 pixels
// (the pixels to a Grid<int>, each made gray through the grid's checked
// indices, and back), against the same pass over a plain array of pixels;
// and the whole filter from the file to the saved PNG.
//
// Runs like a program: a QApplication on the main thread (offscreen unless
// QT_QPA_PLATFORM says otherwise) and the benchmarks on a second thread.
#include <benchmark/benchmark.h>

#include <fcntl.h>     // AT_FDCWD
#include <sys/stat.h>  // utimensat

#include <QDir>
#include <QImage>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gwindow.h"
#include "qtbench.h"

namespace {

constexpr int kSide = 1000;
const char* const kPhotoName = "bench-pictures-photo.png";
const char* const kSavedName = "bench-pictures-filtered.png";

int grayOf(int rgb) {
    int gray = (299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
    return (gray << 16) | (gray << 8) | gray;
}

GPicture& photo() {
    static GPicture* shared = new GPicture(kPhotoName);
    return *shared;
}

// What a learner writes: the grid out, every cell through [y][x], the grid back.
void GPicture_grayscaleThroughGrid(benchmark::State& state) {
    GPicture picture = photo();
    for (auto _ : state) {
        Grid<int> pixels = picture.getPixels();
        for (int y = 0; y < pixels.numRows(); y++) {
            for (int x = 0; x < pixels.numCols(); x++)
                pixels[y][x] = grayOf(pixels[y][x]);
        }
        picture.setPixels(pixels);
        benchmark::DoNotOptimize(picture);
    }
}

// The baseline: the same pass over pixels in a plain array, nothing checked.
void PlainArray_grayscale(benchmark::State& state) {
    std::vector<int> pixels(static_cast<size_t>(kSide) * kSide);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = static_cast<int>(i * 2654435761U) & 0xFFFFFF;
    for (auto _ : state) {
        for (int& pixel : pixels)
            pixel = grayOf(pixel);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The learner's way before pictures: getPixel and a one-pixel fillRect each.
void GWindow_grayscaleByPixel(benchmark::State& state) {
    static GWindow* window = new GWindow(300, 200);
    for (auto _ : state) {
        for (int y = 0; y < 200; y++) {
            for (int x = 0; x < 300; x++) {
                window->setColor(convertRGBToColor(grayOf(window->getPixel(x, y))));
                window->fillRect(x, y, 0, 0);
            }
        }
    }
    state.counters["pixels"] = 300 * 200;
}

// A whole exercise: read the file, gray and mirror, save as PNG. The file's
// time is renewed at each run, so its decoding is measured, not the cache's copy.
void GPicture_fileToSavedFilter(benchmark::State& state) {
    for (auto _ : state) {
        ::utimensat(AT_FDCWD, kPhotoName, nullptr, 0);
        GPicture picture(kPhotoName);
        Grid<int> pixels = picture.getPixels();
        Grid<int> result(pixels.numRows(), pixels.numCols());
        for (int y = 0; y < pixels.numRows(); y++) {
            for (int x = 0; x < pixels.numCols(); x++)
                result[y][pixels.numCols() - 1 - x] = grayOf(pixels[y][x]);
        }
        picture.setPixels(result);
        picture.save(kSavedName);
    }
}

class MillisecondsReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)  // in milliseconds, the unit every one is given
            milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double ms(const char* name) const {
        auto found = milliseconds.find(name);
        return found == milliseconds.end() ? 0 : found->second;
    }
    void printSummary() const {
        const double grid = ms("GPicture_grayscaleThroughGrid");
        const double plain = ms("PlainArray_grayscale");
        std::printf(
            "\ngrayscale of %d by %d pixels through a Grid<int>: %.2f ms (aim: under 20 ms)\n",
            kSide, kSide, grid);
        std::printf("  against a plain array of pixels: %.2f ms, ratio %.2f\n", plain,
                    plain > 0 ? grid / plain : 0);
        const double byPixel = ms("GWindow_grayscaleByPixel");
        std::printf(
            "  getPixel and fillRect per pixel: %.1f ns a pixel, the grid %.1f ns a pixel\n",
            byPixel * 1e6 / (300 * 200), grid * 1e6 / (kSide * kSide));
        std::printf("file to saved PNG, gray and mirrored: %.2f ms (aim: under 50 ms)\n",
                    ms("GPicture_fileToSavedFilter"));
    }

  private:
    std::map<std::string, double> milliseconds;
};

// A photo-like picture: smooth colours, so its PNG compresses as photos do.
void writePhoto() {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; y++) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; x++)
            row[x] = qRgb(x * 255 / kSide, y * 255 / kSide, (x + y) * 127 / kSide);
    }
    image.save(QString::fromLatin1(kPhotoName), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    runBesideEventLoop(
        argc, argv,
        [] {
            QDir::setCurrent(QDir::tempPath());
            writePhoto();
            benchmark::RegisterBenchmark("GPicture_grayscaleThroughGrid",
                                         GPicture_grayscaleThroughGrid)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("PlainArray_grayscale", PlainArray_grayscale)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("GWindow_grayscaleByPixel", GWindow_grayscaleByPixel)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            benchmark::RegisterBenchmark("GPicture_fileToSavedFilter", GPicture_fileToSavedFilter)
                ->Unit(benchmark::kMillisecond);
        },
        [] {
            MillisecondsReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            reporter.printSummary();
        });
}
