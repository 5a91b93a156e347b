// gplatform: the window's implementation behind GWindow: the one window and its
// buffer, the painter's view of the screen, shapes, text, colours, images and
// the graphics state. Portable: no Qt here.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "gbackend.h"
#include "platformstate.h"
#include "gtypes.h"
#include "vector.h"

class GWindow;
class GPainter;

namespace nuvik::graphics {

/**
 * What a GWindow handle draws on and asks about. The window draws on the
 * buffer, which the next flush shows. The painter's view draws on the screen
 * while a painter runs, over the buffer's copy (on the buffer otherwise,
 * asking for no flush). A closed handle draws as the window does, and reports
 * "Graphics window has been closed" where the window is asked for.
 * The three are constants: every one works on `graphics::state()`.
 */
class Surface {
  public:
    enum class Kind { Window, PainterView, Closed };

    constexpr explicit Surface(Kind what) : kind(what) {}

    /// The window.
    static const Surface& window();

    /// The painter's view of the screen.
    static const Surface& painterView();

    /// The surface of a GWindow handle's id: 0 a closed handle, negative the
    /// painter's view, positive the window.
    static const Surface& ofHandle(int windowId);

    /// True for the painter's view: it draws where the painter's flush points it.
    bool isPainterView() const { return kind == Kind::PainterView; }

    /**
     * Guards what needs a window: "initGraphics has not been called" before it
     * exists, "Graphics window has been closed" for a closed handle, and ends
     * the process with status 0 when the application is terminating.
     */
    void check() const;

    // Window (gplatform-window.cpp; repaint in gplatform-flush.cpp, clear in gplatform-drawing.cpp)
    std::string getWindowTitle() const;
    void setWindowTitle(std::string title) const;
    double getWindowWidth() const;
    double getWindowHeight() const;
    void repaint() const;
    void clear() const;

    // Colour (gplatform-color.cpp)
    int getColor() const;
    void setColor(int rgb) const;

    // Shapes (gplatform-shapes.cpp)
    void drawLine(double x0, double y0, double x1, double y1) const;
    void drawRect(double x, double y, double width, double height) const;
    void fillRect(double x, double y, double width, double height) const;
    void drawOval(double x, double y, double width, double height) const;
    void fillOval(double x, double y, double width, double height) const;
    void drawArc(double x, double y, double width, double height, double start, double sweep) const;
    void fillArc(double x, double y, double width, double height, double start, double sweep) const;
    void drawPolygon(const Vector<GPoint>& points, double dx, double dy) const;
    void fillPolygon(const Vector<GPoint>& points, double dx, double dy) const;

    // Text (gplatform-text.cpp)
    void setFont(std::string font) const;
    std::string getFont() const;
    void drawString(std::string text, double x, double y) const;
    double getStringWidth(std::string text) const;
    double getFontAscent() const;
    double getFontDescent() const;
    double getFontHeight() const;

    // Graphics state (gplatform-state.cpp)
    void saveGraphicsState() const;
    void restoreGraphicsState() const;
    void setLineWidth(int width) const;
    int getLineWidth() const;

    // Images (gplatform-images.cpp)
    void drawImage(std::string name, double x, double y) const;
    void drawImage(std::string name, double x, double y, double width, double height) const;
    /// Draws `image` with its top left at (x, y), scaled to width by height when they are given.
    void drawImageData(const GImageData& image, double x, double y) const;
    void drawImageData(const GImageData& image, double x, double y, double width,
                       double height) const;
    /// Draws the picture file `name` with its top left at the pen position.
    void drawNamedPicture(std::string name) const;

    // Reading the buffer back (gplatform-pixels.cpp)
    void saveWindowImage(std::string filename) const;
    int getPixel(double x, double y) const;

  private:
    void paintPolygon(const Vector<GPoint>& points, double dx, double dy, bool fill) const;
    void drawImageAt(const GImageData& image, GPixelPoint topLeft, int width, int height) const;

    Kind kind;
};

/// Makes the window, `width` by `height`, the first time; later calls keep the
/// first window. Before main, the shell makes it just before Main.
void createWindow(double width, double height);

/// Installs `painter` (null for none), which draws over every flush from now on.
void setPainter(GPainter* painter);

/// The size of the image file `name`, loaded as `GWindow::drawImage` loads it.
GDimension imageSize(std::string name);

}  // namespace nuvik::graphics

/// The window implementation's shared helpers, used across its files.
namespace nuvik::gplatform {

/// Rounds half up to a whole pixel: floor(v + 0.5); NaN gives 0, huge values are clamped.
int Round(double v);

/// The pixel box of a shape at (x, y) of size width by height: both end rows
/// and columns included, so a width of 20 spans 21 columns.
GPixelBox pixelBox(double x, double y, double width, double height);

/// The window's check (`Surface::check`), for what works on the window alone.
void initCheck();

/**
 * One operation on a surface, under the offscreen lock (`graphics::state().osLock`,
 * re-entered by a painter, whose flush holds it). The window and a closed
 * handle draw on the buffer and ask for a flush at the end; the painter's view
 * draws on the screen while a painter runs, else on the buffer. What changes
 * on the buffer is noted here, for the flush: the canvases only draw.
 */
class Drawing {
  public:
    explicit Drawing(const graphics::Surface& surface);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    /// The canvas drawn on, or null before the window exists (and after `leave`).
    GCanvas* canvas() const { return held ? target : nullptr; }

    /// True when the drawing goes to the buffer, so its changes need noting.
    bool onBuffer() const { return target != nullptr && target == graphics::state().buffer; }

    /// Notes that the pixels of `box` change on the buffer; brings the buffer
    /// level first if a flush took its pixels.
    void changes(const GPixelBox& box) {
        if (!onBuffer()) return;
        if (graphics::state().bufferMayBeBehind) catchUp(false);
        graphics::state().changed.add(box);
    }

    /// As `changes`, for an opaque drawing that hides the strings under it.
    void covers(const GPixelBox& box) {
        changes(box);
        if (onBuffer()) graphics::state().visibleText.covered(box);
    }

    /// Notes that every pixel of the buffer is overwritten.
    void erases();

    /// Leaves the operation early, so an error can be reported without the lock.
    void leave();

  private:
    void catchUp(bool erasing);

    GCanvas* target;
    bool asksForFlush;
    bool held = true;
};

/// GUI thread: the window manager asks to close the graphics window (its
/// close button, Alt+F4). Quits the application, as the Quit item does.
void windowCloseRequested();

/// Asks for a flush; requests merge until the flush starts (gplatform-flush.cpp).
void requestFlush();

/// Waits, as long as the window's first showing at most, until a flush after
/// `flushesBefore` (a count of `graphics::state().flushesCopied`) has copied the buffer.
void waitForFlushAfter(unsigned flushesBefore);

/// Sets the graphics state to its defaults (gplatform-state.cpp).
void initGraphicsState();

/// Sets the pen colour on `canvas` as drawing uses it: -1 draws white.
void applyPenColor(GCanvas& canvas);

/// Sets the line width on `canvas` as shapes use it.
void applyLineWidth(GCanvas& canvas);

/**
 * Font number of a family: 0 the system font, a positive number an installed
 * family, -1 unknown. "Default" is looked up as "Geneva".
 */
int getFontNumber(std::string family);

/**
 * The decoded pixels of the image file `name` from "." or "images", through
 * the image cache; failures reported as `GWindow::drawImage` reports them.
 */
std::shared_ptr<const GImageData> loadNamedImage(const std::string& name);

/// A copy of the buffer as it is now, one pixel per window pixel, taken under the offscreen lock.
std::shared_ptr<const GImageData> copyOfBuffer();

/// Parses one font string over the current family, style and size.
void parseFont(std::string font, std::string& family, int& style, int& size);

/// Sets the pen colour and the current font on `canvas`; reports an unknown stored family.
/// Caller is inside a drawing, so holds osLock.
void prepareToDrawText(GCanvas& canvas, Drawing& drawing);

}  // namespace nuvik::gplatform
