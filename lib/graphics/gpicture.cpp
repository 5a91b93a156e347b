// gpicture: a picture's pixels, kept as 0xAARRGGBB in the program's memory;
// decoding, drawing and saving go through the graphics back end.
#include "gpicture.h"

#include <algorithm>
#include <utility>

#include "error.h"
#include "gbackend.h"
#include "gplatform.h"
#include "gwindow.h"
#include "strlib.h"  // integerToString

namespace {

// The long long constant below bounds the total separately: a 32767 by 2048 picture (67,106,816
// pixels) passes, while 32767 by 2049 (67,139,583) is refused.
constexpr int kMaxSide = 32767;
// 256 MiB of pixels, the bound the image decoders keep.
constexpr long long kMaxPixels = 1LL << 26;
constexpr uint32_t kOpaque = 0xFF000000U;

// Callers go straight on to allocate or copy after this returns, so they rely on `error` not
// coming back.
void checkSize(int width, int height) {
    if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
        static_cast<long long>(width) * height <= kMaxPixels) {
        return;
    }
    error("GPicture: Cannot make a picture of " + integerToString(width) + " by " +
          integerToString(height) + " pixels (each side must be from 1 to " +
          integerToString(kMaxSide) + " pixels, and the picture at most " +
          integerToString(static_cast<int>(kMaxPixels)) + " pixels in all)");
}

// Masking before adding the alpha drops whatever the caller left in the top byte: 0x2222AA and
// 0x7F2222AA both become 0xFF2222AA.
uint32_t opaque(int rgb) {
    return kOpaque | (static_cast<uint32_t>(rgb) & 0xFFFFFFU);
}

size_t pixelCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

// Takes the pixels without a check: the vector must already hold width times height entries, row
// by row, because indexing relies on it.
GPicture::GPicture(int width, int height, std::vector<uint32_t> pixels)
    : columns(width), rows(height), argb(std::move(pixels)) {}

GPicture GPicture::fromImage(const nuvik::GImageData& image) {
    std::vector<uint32_t> pixels(pixelCount(image.width(), image.height()));
    image.copyPixels(pixels.data());
    // A fully see-through pixel has no colour of its own: it reads as black.
    for (uint32_t& pixel : pixels) {
        // `kOpaque` doubles as the alpha mask here: 0x00FF8040 becomes 0, while 0x01FF8040 keeps
        // its colour and its alpha.
        if ((pixel & kOpaque) == 0) pixel = 0;
    }
    return GPicture(image.width(), image.height(), std::move(pixels));
}

GPicture::GPicture(const std::string& filename)
    : GPicture(fromImage(*nuvik::gplatform::loadNamedImage(filename))) {}

GPicture::GPicture(int width, int height, int rgb) : columns(width), rows(height) {
    // Must come before the allocation, since `pixelCount` would turn a negative side into a huge
    // unsigned one.
    checkSize(width, height);
    argb.assign(pixelCount(width, height), opaque(rgb));
}

GPicture::GPicture(int width, int height, const std::string& color)
    : GPicture(width, height, convertColorToRGB(color)) {}

GPicture::GPicture(int width, int height, const char* color)
    : GPicture(width, height, std::string(color)) {}

// The window serves only for the check; the pixels come from the back end's buffer, and the empty
// picture set up here is then replaced whole.
GPicture::GPicture(const GWindow& window) : columns(0), rows(0) {
    window.getWidth();  // the window check
    *this = fromImage(*nuvik::gplatform::copyOfBuffer());
}

int GPicture::getWidth() const {
    return columns;
}

int GPicture::getHeight() const {
    return rows;
}

bool GPicture::inBounds(int x, int y) const {
    return x >= 0 && y >= 0 && x < columns && y < rows;
}

// `operation` is the public method's name, so the message points at the call the program made.
void GPicture::checkPixel(const char* operation, int x, int y) const {
    if (inBounds(x, y)) return;
    error(std::string(operation) + ": (" + integerToString(x) + ", " + integerToString(y) +
          ") is outside the picture of " + integerToString(columns) + " by " +
          integerToString(rows) + " pixels");
}

int GPicture::getPixel(int x, int y) const {
    checkPixel("GPicture::getPixel", x, y);
    // Rows lie one after another: in a picture 100 wide, (5, 2) is entry 205. The alpha is
    // dropped, so writing a read colour back makes a half see-through pixel opaque.
    return static_cast<int>(argb[static_cast<size_t>(y) * columns + x] & 0xFFFFFFU);
}

void GPicture::setPixel(int x, int y, int rgb) {
    checkPixel("GPicture::setPixel", x, y);
    argb[static_cast<size_t>(y) * columns + x] = opaque(rgb);
    changed();
}

Grid<int> GPicture::getPixels() const {
    Grid<int> pixels(rows, columns);
    // Pairs entries purely by order, so it depends on the grid's iterator going row by row.
    std::transform(argb.begin(), argb.end(), pixels.begin(),
                   [](uint32_t pixel) { return static_cast<int>(pixel & 0xFFFFFFU); });
    return pixels;
}

void GPicture::setPixels(const Grid<int>& pixels) {
    // Checked before any member changes, so a refused grid, such as an empty one, leaves the
    // picture as it was.
    checkSize(pixels.numCols(), pixels.numRows());
    columns = pixels.numCols();
    rows = pixels.numRows();
    // `transform` writes over existing entries and adds none, so the vector must have its new size
    // first.
    argb.resize(pixelCount(columns, rows));
    std::transform(pixels.begin(), pixels.end(), argb.begin(), opaque);
    changed();
}

void GPicture::save(const std::string& filename) const {
    const std::string reason = nuvik::graphicsBackend().writeImageFile(backendImage(), filename);
    if (!reason.empty()) error("GPicture::save: Cannot write " + filename + " (" + reason + ")");
}

// Every method that alters `argb` must end with this, or drawing and saving would use the old
// pixels. Only this picture's pointer is dropped: a copy sharing the image keeps it, still
// matching its own pixels.
void GPicture::changed() {
    drawable.reset();
}

const nuvik::GImageData& GPicture::backendImage() const {
    // Built on demand, so a long run of `setPixel` calls costs no conversion until the picture is
    // next drawn or saved.
    if (!drawable) {
        drawable = nuvik::graphicsBackend().imageOfPixels(columns, rows, argb.data());
        if (!drawable) {
            error("GPicture: There is no memory to draw a picture of " + integerToString(columns) +
                  " by " + integerToString(rows) + " pixels");
        }
    }
    // The reference is to the cached image, so it should not be kept past the next change to the
    // picture.
    return *drawable;
}
