// gbackend: the seam between the portable graphics logic and the drawing back end.
// The portable side hands over whole pixels and resolved fonts; the back end draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphicsseam.h"

namespace nuvik {

/// A pixel box: columns left to right - 1, rows top to bottom - 1.
struct GPixelBox {
    int left;
    int top;
    int right;
    int bottom;

    bool operator==(const GPixelBox&) const = default;
};

/// A pixel position.
struct GPixelPoint {
    int x;
    int y;
};

/// A font the back end knows how to draw: an installed family, a size in window pixels.
struct GFontChoice {
    std::string family;
    int pixelSize = 10;
    bool bold = false;
    bool italic = false;

    bool operator==(const GFontChoice&) const = default;
};

/// Font information in whole window pixels.
struct GFontInfo {
    int ascent = 0;
    int descent = 0;
    int widMax = 0;
    int leading = 0;
};

/// Decoded pixels of an image file, shared by every image id that shows it.
class GImageData {
  public:
    virtual ~GImageData() = default;

    /// Width in pixels.
    virtual int width() const = 0;

    /// Height in pixels.
    virtual int height() const = 0;

    /// Writes the width * height pixels, rows from the top, to `argb` as
    /// 0xAARRGGBB with straight (not premultiplied) colour.
    virtual void copyPixels(uint32_t* argb) const = 0;
};

/**
 * A drawing target in window pixels: the offscreen buffer or the window's
 * image during a flush. The pen replaces pixels (no blending) and is one
 * window pixel wide until `setLineWidth` widens the outlines; a target at a
 * higher device pixel ratio draws each window pixel as a block of device pixels.
 */
class GCanvas {
  public:
    virtual ~GCanvas() = default;

    /// Colour of all following drawing, 0xRRGGBB.
    virtual void setPenColor(int rgb) = 0;

    /**
     * Width in window pixels (at least 1) of following outlines: lines and the
     * frames of rectangles, ovals, arcs and polygons. Each is the union of its
     * one-pixel outline shifted by every whole-pixel offset the pen's square
     * covers (gpenwidth's reach), so width 1 is the one-pixel outline itself.
     */
    virtual void setLineWidth(int width) = 0;

    /// The line between two pixels, both included; it sets none more than a pixel beyond their box.
    virtual void drawLine(GPixelPoint from, GPixelPoint to) = 0;

    /// One-pixel outline just inside the box.
    virtual void frameRect(const GPixelBox& box) = 0;

    /// Every pixel of the box.
    virtual void fillRect(const GPixelBox& box) = 0;

    /// Outline of the ellipse inscribed in the box, which it touches on every side and never
    /// leaves.
    virtual void frameOval(const GPixelBox& box) = 0;

    /// Inside of the ellipse inscribed in the box, which it never leaves.
    virtual void fillOval(const GPixelBox& box) = 0;

    /**
     * Part of the inscribed ellipse's outline, inside the box. Angles are whole
     * degrees in the classic convention: 0 at twelve o'clock, positive clockwise.
     */
    virtual void frameArc(const GPixelBox& box, int startAngle, int arcAngle) = 0;

    /// The wedge between the ellipse's centre and the arc `frameArc` draws.
    virtual void fillArc(const GPixelBox& box, int startAngle, int arcAngle) = 0;

    /**
     * The region the closed outline through `points` encloses (even-odd rule),
     * filled or framed just inside its boundary: pixels whose top-left corner
     * lies inside, so none right of or below the rightmost and lowest points.
     */
    virtual void paintPolygon(const std::vector<GPixelPoint>& points, bool fill) = 0;

    /// The whole target in white.
    virtual void erase() = 0;

    /// Font of following text drawing and measuring.
    virtual void setFont(const GFontChoice& font) = 0;

    /// Glyphs of `text` (bytes, UTF-8) in the pen colour, baseline starting at `origin`.
    virtual void drawText(GPixelPoint origin, const std::string& text) = 0;

    /**
     * A box that holds every pixel `drawText(origin, text)` sets: the ink of
     * the glyphs where the text's layout puts them, tab stops and fallback
     * fonts included. Empty for an empty text.
     */
    virtual GPixelBox textBox(GPixelPoint origin, const std::string& text) = 0;

    /// Advance width of `text` in whole pixels.
    virtual int textWidth(const std::string& text) = 0;

    /// Metrics of the current font.
    virtual GFontInfo fontInfo() = 0;

    /// `image` in its own colours, scaled into the `width` by `height` pixels at `topLeft`, and no
    /// others.
    virtual void drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) = 0;
};

/// Screen size in pixels and resolution in pixels per inch.
struct GScreenMetrics {
    double width = 0;
    double height = 0;
    int xResolution = 72;
    int yResolution = 72;
    /// The part windows may use (without the desktop's panels), measured
    /// from the screen's top left.
    GPixelBox available{0, 0, 0, 0};
};

/// Outcome of decoding an image file: decoded; of no format a decoder takes;
/// not readable; not a regular file; of a format whose decoder failed on it.
enum class GDecodeStatus { Ok, UnknownFormat, ReadFailed, NotRegularFile, Damaged };

}  // namespace nuvik

namespace nuvik {

/**
 * The drawing back end: the buffer and the window, the screen, fonts, image
 * decoding and the GUI thread's hand-off. Threads are as each says; none
 * waits for another thread.
 */
class GraphicsBackend {
  public:
    virtual ~GraphicsBackend() = default;

    /**
     * Program thread, under the offscreen lock: makes the offscreen buffer at the
     * screen's pixel ratio, and the window's image beside it; null when either
     * cannot be allocated. Their pixels are white once `eraseNewBuffer` has run;
     * until then the window shows white.
     */
    virtual GCanvas* createBuffer(int width, int height) = 0;

    /// Program thread, under the offscreen lock, after `createBuffer`: erases the
    /// buffer and the window's image to white.
    virtual void eraseNewBuffer() = 0;

    /// GUI thread: creates the window with that content size at (0, 60) and shows it.
    virtual void showWindow(int width, int height) = 0;

    /// Any thread: true once the window has been painted on the screen for the first time.
    virtual bool windowShown() = 0;

    /// GUI thread: applies `title` to the window, if it exists.
    virtual void setWindowTitle(const std::string& title) = 0;

    /**
     * GUI thread, under the offscreen lock: copies the `boxes` of the buffer onto
     * the window's image, or the whole buffer when the image's size differs. When
     * the boxes are the whole window and no overlay follows, the window may take the
     * buffer's pixels instead, and the buffer is behind until `catchUpBuffer`.
     * Returns false when there is no window yet.
     */
    virtual bool copyToWindow(const std::vector<GPixelBox>& boxes, bool overlayFollows) = 0;

    /**
     * Any thread, under the offscreen lock: before the buffer is drawn on or read,
     * brings it level with the window's image if a flush took its pixels; before
     * the whole buffer is erased (`erasing`), only forgets that it was behind.
     */
    virtual void catchUpBuffer(bool erasing) = 0;

    /// GUI thread, under the offscreen lock: a canvas on the window's image, for the painter.
    virtual GCanvas* beginOverlay() = 0;

    /// GUI thread: ends the painter's canvas, if any, and shows the `boxes` of the window's image.
    virtual void showWindowBoxes(const std::vector<GPixelBox>& boxes) = 0;

    /// GUI thread, after a flush: the strings the window now shows, one a
    /// line, for assistive technology. A back end without it ignores them.
    virtual void showWindowText(const std::string& text) { static_cast<void>(text); }

    /// Any thread: the primary screen's size and resolution.
    virtual GScreenMetrics screenMetrics() = 0;

    /**
     * Any thread: the installed family that draws `family` when it is installed or
     * mapped to an installed family by an alias rule; empty when it only falls back.
     */
    virtual std::string resolveFontFamily(const std::string& family) = 0;

    /// Any thread: the system font's family.
    virtual std::string systemFontFamily() = 0;

    /**
     * Any thread: decodes the file at `path` into `*image`, choosing the decoder
     * by the file's content. For ReadFailed and Damaged, `*problem` says why in
     * the words of the system or the decoder, whose own output goes nowhere else.
     */
    virtual GDecodeStatus decodeImage(const std::string& path,
                                      std::shared_ptr<const GImageData>* image,
                                      std::string* problem) = 0;

    /// Any thread: an image of `width` by `height` pixels from `argb`, as
    /// `GImageData::copyPixels` writes them; null when it cannot be allocated.
    virtual std::shared_ptr<const GImageData> imageOfPixels(int width, int height,
                                                            const uint32_t* argb) = 0;

    /// Any thread, under the offscreen lock: the buffer's colour 0xRRGGBB at the
    /// window pixel (x, y), which lies inside the window.
    virtual int bufferPixel(int x, int y) = 0;

    /// Any thread, under the offscreen lock: a copy of the buffer, one pixel per window pixel.
    virtual std::shared_ptr<const GImageData> copyBuffer() = 0;

    /**
     * Any thread: writes `image` to `path` in the format its suffix names, PNG
     * when it has none, replacing the file whole or leaving it as it was. Empty
     * on success, else the reason: the system's words for a failed write, and
     * the formats written for a suffix the back end cannot write.
     */
    virtual std::string writeImageFile(const GImageData& image, const std::string& path) = 0;

    /// Any thread: runs `fn` on the GUI thread later, returning at once.
    virtual void runOnGuiThread(std::function<void()> fn) = 0;

    /// True on the GUI thread.
    virtual bool isGuiThread() = 0;

    /// Sleeps for `ms` milliseconds; on the GUI thread, serves its work meanwhile.
    virtual void sleepMilliseconds(int ms) = 0;
};

/// The back end the graphics logic draws through: the one the shell or a
/// test set (graphicsseam.h), else the null back end.
GraphicsBackend& graphicsBackend();

}  // namespace nuvik
