// memorygraphics: the graphics back end in plain memory.
#include "memorygraphics.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "gpenwidth.h"
#include "gpixelspans.h"

namespace nuvik {

namespace {

// Canvas colours are plain 0xRRGGBB values without alpha; copyBuffer() adds the opaque alpha when
// it makes an image of them.
constexpr int kWhite = 0xFFFFFF;
// Images are drawn in one grey: the tests check where, not what.
constexpr int kImageGrey = 0x808080;

// Boxes that do not meet give a result whose right is not beyond its left, or bottom not beyond
// its top. For example, columns 0 to 5 against 10 to 20 give left 10 and right 5. The loops over
// such a box run zero times, so callers need no test for it.
GPixelBox clipped(const GPixelBox& box, const GPixelBox& bounds) {
    return {std::max(box.left, bounds.left), std::max(box.top, bounds.top),
            std::min(box.right, bounds.right), std::min(box.bottom, bounds.bottom)};
}

GPixelBox shiftedBox(const GPixelBox& box, int dx, int dy) {
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// An image file of the memory back end is its width and height as text; its
// pixels are opaque grey. Images made of pixels keep them.
class MemoryImage final : public GImageData {
  public:
    MemoryImage(int width, int height, std::vector<uint32_t> argb)
        : columns(width), rows(height), pixels(std::move(argb)) {}
    // Both factors are widened before the multiplication, so a large image does not overflow int.
    // Width and height must not be negative, as the cast would turn them into huge sizes.
    MemoryImage(int width, int height)
        : MemoryImage(width, height,
                      std::vector<uint32_t>(
                          static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                          0xFF000000U | kImageGrey)) {}
    int width() const override { return columns; }
    int height() const override { return rows; }
    // Writes width times height values, row by row, into an array the caller must have made large
    // enough.
    void copyPixels(uint32_t* argb) const override {
        std::copy(pixels.begin(), pixels.end(), argb);
    }

  private:
    int columns;
    int rows;
    std::vector<uint32_t> pixels;
};

}  // namespace

MemoryCanvas::MemoryCanvas(int width, int height)
    : columns(width),
      rows(height),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhite) {}

// Rows lie one after another: with 10 columns, the pixel at x 3, y 2 has index 23. Nothing is
// checked here, so callers clip or test the coordinates first.
std::size_t MemoryCanvas::index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(x);
}

// Points off the canvas are dropped, which lets oneLine() walk its whole path without clipping.
void MemoryCanvas::set(int x, int y) {
    if (x >= 0 && y >= 0 && x < columns && y < rows) pixels[index(x, y)] = pen;
}

// The right and bottom edges are exclusive, so a box from 2 to 5 paints columns 2, 3 and 4.
void MemoryCanvas::fillBox(const GPixelBox& box) {
    const GPixelBox inside = clipped(box, bounds());
    for (int y = inside.top; y < inside.bottom; y++) {
        for (int x = inside.left; x < inside.right; x++)
            pixels[index(x, y)] = pen;
    }
}

// The box means the same coordinates on both canvases, and is clipped to both since they may
// differ in size.
void MemoryCanvas::copyFrom(const MemoryCanvas& from, const GPixelBox& box) {
    const GPixelBox inside = clipped(clipped(box, bounds()), from.bounds());
    for (int y = inside.top; y < inside.bottom; y++) {
        for (int x = inside.left; x < inside.right; x++)
            pixels[index(x, y)] = from.pixel(x, y);
    }
}

// Thick outlines come from drawing the one-pixel shape once for each offset of a square pen. A
// reach of 1 before and 1 after gives 9 drawings. Overlaps do no harm, as each drawing sets the
// same colour.
void MemoryCanvas::eachPenOffset(const std::function<void(int dx, int dy)>& draw) const {
    const GPenReach reach = penReach(lineWidth);
    for (int dy = -reach.before; dy <= reach.after; dy++) {
        for (int dx = -reach.before; dx <= reach.after; dx++)
            draw(dx, dy);
    }
}

void MemoryCanvas::drawLine(GPixelPoint from, GPixelPoint to) {
    eachPenOffset([&](int dx, int dy) {
        oneLine({from.x + dx, from.y + dy}, {to.x + dx, to.y + dy});
    });
}

void MemoryCanvas::frameRect(const GPixelBox& box) {
    eachPenOffset([&](int dx, int dy) { oneFrame(shiftedBox(box, dx, dy)); });
}

// Bresenham's line with integers only; `dy` is kept negative so that one error term serves both
// axes. From (0,0) to (3,1), dx is 3, dy is -1 and the error starts at 2; the pixels set are
// (0,0), (1,0), (2,1) and (3,1).
void MemoryCanvas::oneLine(GPixelPoint from, GPixelPoint to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    for (GPixelPoint at = from;;) {
        set(at.x, at.y);
        // Tested after the pixel is set, so both ends are painted and a line of no length gives
        // one pixel.
        if (at.x == to.x && at.y == to.y) return;
        // Both tests below use this value from before either step, so one pass can move in x and y
        // together, which makes the diagonal steps.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            at.y += stepY;
        }
    }
}

void MemoryCanvas::oneFrame(const GPixelBox& box) {
    // Without this test a box of no height would still get a row painted, since the top strip is
    // one pixel high whatever the box is.
    if (box.right <= box.left || box.bottom <= box.top) return;
    fillBox({box.left, box.top, box.right, box.top + 1});
    fillBox({box.left, box.bottom - 1, box.right, box.bottom});
    fillBox({box.left, box.top, box.left + 1, box.bottom});
    fillBox({box.right - 1, box.top, box.right, box.bottom});
}

void MemoryCanvas::fillRect(const GPixelBox& box) {
    fillBox(box);
}

void MemoryCanvas::frameOval(const GPixelBox& box) {
    eachPenOffset([&](int dx, int dy) { ovalOrWedge(shiftedBox(box, dx, dy), 0, 360, true); });
}

void MemoryCanvas::fillOval(const GPixelBox& box) {
    ovalOrWedge(box, 0, 360, false);
}

void MemoryCanvas::frameArc(const GPixelBox& box, int startAngle, int arcAngle) {
    eachPenOffset(
        [&](int dx, int dy) { ovalOrWedge(shiftedBox(box, dx, dy), startAngle, arcAngle, true); });
}

void MemoryCanvas::fillArc(const GPixelBox& box, int startAngle, int arcAngle) {
    ovalOrWedge(box, startAngle, arcAngle, false);
}

// Works out rows of pixels first and paints them afterwards, for ovals and arcs, framed or filled.
// A framed arc keeps just the part of the oval's outline inside the wedge, so its two straight
// sides are not drawn.
void MemoryCanvas::ovalOrWedge(const GPixelBox& box, int startAngle, int arcAngle, bool frame) {
    if (box.right <= box.left || box.bottom <= box.top || arcAngle == 0) return;
    std::vector<GPixelSpan> spans = ovalSpans(box, bounds(), frame);
    // A sweep of 360 degrees or more, either way round, is the whole oval and needs no wedge. A
    // sweep of -90 is still cut by its wedge, sign included.
    if (std::abs(arcAngle) < 360) {
        spans = commonSpans(wedgeSpans(box, startAngle, arcAngle, bounds()), spans);
    }
    for (const GPixelSpan& span : spans)
        fillBox({span.left, span.y, span.right, span.y + 1});
}

void MemoryCanvas::paintPolygon(const std::vector<GPixelPoint>& points, bool fill) {
    auto paint = [&](int dx, int dy) {
        std::vector<GPixelPoint> moved;
        for (const GPixelPoint& pt : points)
            moved.push_back({pt.x + dx, pt.y + dy});
        for (const GPixelSpan& span : polygonSpans(moved, bounds(), !fill))
            fillBox({span.left, span.y, span.right, span.y + 1});
    };
    // A fill is painted once in place and does not grow with the line width; an outline is
    // repeated for each pen offset.
    if (fill) {
        paint(0, 0);
    } else {
        eachPenOffset(paint);
    }
}

void MemoryCanvas::erase() {
    std::fill(pixels.begin(), pixels.end(), kWhite);
}

// Text is a solid block in the pen colour over its text box, so a test can find its place and
// extent but not its letters.
void MemoryCanvas::drawText(GPixelPoint origin, const std::string& text) {
    fillBox(textBox(origin, text));
}

// The origin is on the baseline at the left: the box reaches kAscent above it and kDescent below.
// Empty text gives a box without area, which paints nothing.
GPixelBox MemoryCanvas::textBox(GPixelPoint origin, const std::string& text) {
    if (text.empty()) return {origin.x, origin.y, origin.x, origin.y};
    return {origin.x, origin.y - kAscent, origin.x + textWidth(text), origin.y + kDescent};
}

// Counts bytes, so a character that takes two bytes in UTF-8 is two cells wide.
int MemoryCanvas::textWidth(const std::string& text) {
    return kCharWidth * static_cast<int>(text.size());
}

// fillBox() paints with the current pen, so the pen is lent to the grey and put back for later
// drawing. The image is ignored and just the target size counts.
void MemoryCanvas::drawImage(const GImageData&, GPixelPoint topLeft, int width, int height) {
    const int saved = pen;
    pen = kImageGrey;
    fillBox({topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height});
    pen = saved;
}

const std::vector<std::string>& MemoryGraphicsBackend::installedFamilies() {
    static const std::vector<std::string> families{"Geneva", "Courier", "Helvetica",
                                                   "Times New Roman", "Arial"};
    return families;
}

int MemoryGraphicsBackend::runGuiWork() {
    int ran = 0;
    while (!guiWork.empty()) {
        // The function is moved out and its entry removed before it runs, so work that it queues
        // itself goes to the back and is run, and counted, by this same loop.
        std::function<void()> next = std::move(guiWork.front());
        guiWork.pop_front();
        onGuiThread = true;
        next();
        onGuiThread = false;
        ran++;
    }
    return ran;
}

void MemoryGraphicsBackend::runOnGuiThread(std::function<void()> fn) {
    guiWork.push_back(std::move(fn));
    // Called from within GUI work, it just queues: the loop already running picks the new entry up
    // after the current function returns. With `runAtOnce` off, work waits until runGuiWork() is
    // called.
    if (runAtOnce && !onGuiThread) runGuiWork();
}

// The back end owns both canvases. A new call destroys the old pair, so pointers returned earlier
// by this method or by beginOverlay() must no longer be used.
GCanvas* MemoryGraphicsBackend::createBuffer(int width, int height) {
    bufferCanvas = std::make_unique<MemoryCanvas>(width, height);
    windowCanvas = std::make_unique<MemoryCanvas>(width, height);
    return bufferCanvas.get();
}

void MemoryGraphicsBackend::eraseNewBuffer() {
    bufferCanvas->erase();
    windowCanvas->erase();
}

void MemoryGraphicsBackend::showWindow(int, int) {
    windowIsShown = true;
}

bool MemoryGraphicsBackend::copyToWindow(const std::vector<GPixelBox>& boxes, bool) {
    // Before the window is shown nothing is copied or recorded, so `copies` holds one entry for
    // each successful call.
    if (!windowIsShown || windowCanvas == nullptr) return false;
    for (const GPixelBox& box : boxes)
        windowCanvas->copyFrom(*bufferCanvas, box);
    copies.push_back(boxes);
    return true;
}

// Overlay drawing goes straight to the window's pixels and leaves the buffer alone, so a later
// copyToWindow() over the same box wipes it out.
GCanvas* MemoryGraphicsBackend::beginOverlay() {
    overlays++;
    return windowCanvas.get();
}

void MemoryGraphicsBackend::showWindowBoxes(const std::vector<GPixelBox>& boxes) {
    showings.push_back(boxes);
}

GScreenMetrics MemoryGraphicsBackend::screenMetrics() {
    GScreenMetrics metrics;
    metrics.width = 1280;
    metrics.height = 1024;
    metrics.xResolution = 96;
    metrics.yResolution = 96;
    metrics.available = {0, 0, 1280, 1024};
    return metrics;
}

// The name must match exactly, case included: "Arial" is found and "arial" is not.
std::string MemoryGraphicsBackend::resolveFontFamily(const std::string& family) {
    const std::vector<std::string>& known = installedFamilies();
    return std::find(known.begin(), known.end(), family) != known.end() ? family : "";
}

std::shared_ptr<const GImageData> MemoryGraphicsBackend::copyBuffer() {
    std::vector<uint32_t> argb;
    for (int y = 0; y < bufferCanvas->height(); y++) {
        // Goes through each row in turn because MemoryImage keeps its pixels in that order, and
        // sets the alpha bits that the canvas does not store.
        for (int x = 0; x < bufferCanvas->width(); x++)
            argb.push_back(0xFF000000U | static_cast<uint32_t>(bufferCanvas->pixel(x, y)));
    }
    return std::make_shared<MemoryImage>(bufferCanvas->width(), bufferCanvas->height(),
                                         std::move(argb));
}

// Copies the pixels, so the caller may reuse its array afterwards; it must hold width times height
// values.
std::shared_ptr<const GImageData> MemoryGraphicsBackend::imageOfPixels(int width, int height,
                                                                       const uint32_t* argb) {
    return std::make_shared<MemoryImage>(
        width, height,
        std::vector<uint32_t>(
            argb, argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height)));
}

// Only the size is written: an image of 3 by 2 becomes the text "3 2", and decodeImage() gives it
// back in plain grey. A file that could not be opened makes the output fail as well, so one test
// covers both.
std::string MemoryGraphicsBackend::writeImageFile(const GImageData& image,
                                                  const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!(out << image.width() << ' ' << image.height() << '\n')) return "cannot write the file";
    return "";
}

GDecodeStatus MemoryGraphicsBackend::decodeImage(const std::string& path,
                                                 std::shared_ptr<const GImageData>* image,
                                                 std::string*) {
    std::ifstream in(path);
    if (!in) return GDecodeStatus::ReadFailed;
    int width = 0;
    int height = 0;
    // Sizes of zero or less are refused before a MemoryImage is made, where a negative one would
    // ask for a huge vector. On either failure `*image` is left as it was.
    if (!(in >> width >> height) || width <= 0 || height <= 0) {
        return GDecodeStatus::UnknownFormat;
    }
    *image = std::make_shared<MemoryImage>(width, height);
    return GDecodeStatus::Ok;
}

}  // namespace nuvik
