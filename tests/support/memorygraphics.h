// memorygraphics: a graphics back end in plain memory, for testing the
// graphics logic without Qt: pixels in arrays, the GUI thread's work in a
// queue the test runs, and a record of what each flush copied and showed.
// Its image files hold their width and height as text.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gbackend.h"

namespace nuvik {

/// A canvas on an array of 0xRRGGBB pixels. Shapes with pixel rules of the
/// library's own (ovals, arcs, polygons) take the same pixels as on Qt; a
/// line takes Bresenham's; a thick outline is the one-pixel outline moved by
/// every offset of the pen's reach; text is a filled box per character.
class MemoryCanvas final : public GCanvas {
  public:
    static constexpr int kCharWidth = 6;
    static constexpr int kAscent = 8;
    static constexpr int kDescent = 2;

    MemoryCanvas(int width, int height);

    int width() const { return columns; }
    int height() const { return rows; }
    /// The pixel at (x, y), which must lie inside.
    int pixel(int x, int y) const { return pixels[index(x, y)]; }
    /// Every pixel, row by row.
    const std::vector<int>& allPixels() const { return pixels; }
    /// The pixels of `box` (clipped to the canvas) copied from `from`.
    void copyFrom(const MemoryCanvas& from, const GPixelBox& box);

    void setPenColor(int rgb) override { pen = rgb; }
    void setLineWidth(int width) override { lineWidth = width; }
    void drawLine(GPixelPoint from, GPixelPoint to) override;
    void frameRect(const GPixelBox& box) override;
    void fillRect(const GPixelBox& box) override;
    void frameOval(const GPixelBox& box) override;
    void fillOval(const GPixelBox& box) override;
    void frameArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    void fillArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    void paintPolygon(const std::vector<GPixelPoint>& points, bool fill) override;
    void erase() override;
    void setFont(const GFontChoice& font) override { currentFont = font; }
    void drawText(GPixelPoint origin, const std::string& text) override;
    GPixelBox textBox(GPixelPoint origin, const std::string& text) override;
    int textWidth(const std::string& text) override;
    GFontInfo fontInfo() override { return {kAscent, kDescent, kCharWidth, 1}; }
    void drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) override;

    /// The font of the last setFont.
    const GFontChoice& font() const { return currentFont; }

  private:
    std::size_t index(int x, int y) const;
    void set(int x, int y);
    void fillBox(const GPixelBox& box);
    void ovalOrWedge(const GPixelBox& box, int startAngle, int arcAngle, bool frame);
    /// Runs `draw(dx, dy)` for every offset the pen covers: once, at (0, 0), for width 1.
    void eachPenOffset(const std::function<void(int dx, int dy)>& draw) const;
    void oneLine(GPixelPoint from, GPixelPoint to);
    void oneFrame(const GPixelBox& box);
    GPixelBox bounds() const { return {0, 0, columns, rows}; }

    int columns;
    int rows;
    std::vector<int> pixels;
    int pen = 0;
    int lineWidth = 1;
    GFontChoice currentFont;
};

/// The back end in memory. The test's thread is the GUI thread while it runs
/// the queued work (`runGuiWork`), or at once when `runAtOnce` is set.
class MemoryGraphicsBackend final : public GraphicsBackend {
  public:
    /// Families the memory back end has installed.
    static const std::vector<std::string>& installedFamilies();

    /// Runs the GUI thread's queued work, oldest first, and what it queues in
    /// turn; returns how many functions ran.
    int runGuiWork();

    /// Functions queued for the GUI thread and not yet run.
    std::size_t queuedGuiWork() const { return guiWork.size(); }

    /// With it set, GUI work runs as soon as it is handed over.
    bool runAtOnce = true;

    /// The buffer and the window's image, once made.
    MemoryCanvas* buffer() const { return bufferCanvas.get(); }
    MemoryCanvas* window() const { return windowCanvas.get(); }
    bool shown() const { return windowIsShown; }
    const std::string& title() const { return windowTitle; }

    /// The boxes of each flush that copied, and of each showing, in order.
    std::vector<std::vector<GPixelBox>> copies;
    std::vector<std::vector<GPixelBox>> showings;
    /// Overlay canvases handed to painters.
    int overlays = 0;
    /// Milliseconds slept in all.
    long long slept = 0;
    /// The strings the last flush said the window shows.
    std::string windowText;

    GCanvas* createBuffer(int width, int height) override;
    void eraseNewBuffer() override;
    void showWindow(int width, int height) override;
    bool windowShown() override { return windowIsShown; }
    void setWindowTitle(const std::string& title) override { windowTitle = title; }
    bool copyToWindow(const std::vector<GPixelBox>& boxes, bool overlayFollows) override;
    void catchUpBuffer(bool) override {}
    GCanvas* beginOverlay() override;
    void showWindowBoxes(const std::vector<GPixelBox>& boxes) override;
    void showWindowText(const std::string& text) override { windowText = text; }
    GScreenMetrics screenMetrics() override;
    std::string resolveFontFamily(const std::string& family) override;
    std::string systemFontFamily() override { return "Sans"; }
    GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                              std::string* problem) override;
    std::shared_ptr<const GImageData> imageOfPixels(int width, int height,
                                                    const uint32_t* argb) override;
    int bufferPixel(int x, int y) override { return bufferCanvas->pixel(x, y); }
    std::shared_ptr<const GImageData> copyBuffer() override;
    std::string writeImageFile(const GImageData& image, const std::string& path) override;
    void runOnGuiThread(std::function<void()> fn) override;
    bool isGuiThread() override { return onGuiThread; }
    void sleepMilliseconds(int ms) override { slept += ms; }

  private:
    std::unique_ptr<MemoryCanvas> bufferCanvas;
    std::unique_ptr<MemoryCanvas> windowCanvas;
    bool windowIsShown = false;
    std::string windowTitle;
    std::deque<std::function<void()>> guiWork;
    bool onGuiThread = false;
};

}  // namespace nuvik
