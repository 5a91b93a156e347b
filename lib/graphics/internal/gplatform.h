// gplatform: the platform layer behind GWindow: the one window and its buffer,
// shapes, text, colours, images and the graphics state. Portable: no Qt here.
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

/**
 * The platform layer's operations. The class holds no data: every method works
 * on the process-wide state of the platform layer, passing the facade's window
 * id (1 the window, 0 closed, -1 the painter's view of the screen).
 */
class GPlatform {
  public:
    // Window (gplatform-window.cpp; repaint and the painter in gplatform-flush.cpp,
    // clear and pause in gplatform-drawing.cpp)
    int createGWindow(double width, double height);
    void closeGWindow(int id);
    void setVisible(int id, bool flag);
    bool isVisible(int id);
    std::string getWindowTitle(int id);
    void setWindowTitle(int id, std::string title);
    double getWindowWidth(int id);
    double getWindowHeight(int id);
    void repaint(int id);
    void clear(int id);
    void pause(double milliseconds);
    void setPainter(GPainter* p);

    // Colour (gplatform-color.cpp)
    int getColor(int id);
    void setColor(int id, int rgb);

    // Shapes (gplatform-shapes.cpp)
    void drawLine(int id, double x0, double y0, double x1, double y1);
    void drawRect(int id, double x, double y, double width, double height);
    void fillRect(int id, double x, double y, double width, double height);
    void drawOval(int id, double x, double y, double width, double height);
    void fillOval(int id, double x, double y, double width, double height);
    void drawArc(int id, double x, double y, double width, double height, double start,
                 double sweep);
    void fillArc(int id, double x, double y, double width, double height, double start,
                 double sweep);
    void drawPolygon(int id, const Vector<GPoint>& points, double dx, double dy);
    void fillPolygon(int id, const Vector<GPoint>& points, double dx, double dy);

    // Text (gplatform-text.cpp)
    void setFont(int id, std::string font);
    std::string getFont(int id);
    void drawString(int id, std::string text, double x, double y);
    double getStringWidth(int id, std::string text);
    double getFontAscent(int id);
    double getFontDescent(int id);
    double getFontHeight(int id);

    // Graphics state (gplatform-state.cpp)
    void saveGraphicsState(int id);
    void restoreGraphicsState(int id);

    // Line width (gplatform-state.cpp)
    void setLineWidth(int id, int width);
    int getLineWidth(int id);

    // Images (gplatform-images.cpp)
    int openImage(std::string name);
    int getImageWidth(int imageId);
    int getImageHeight(int imageId);
    void closeImage(int imageId);
    GDimension getImageSize(std::string name);  // by name, taking no image id
    void drawImage(int id, std::string name, double x, double y);
    void drawImage(int id, std::string name, double x, double y, double width, double height);
    /// Draws `image` with its top left at (x, y), scaled to width by height when they are given.
    void drawImageData(int id, const nuvik::GImageData& image, double x, double y);
    void drawImageData(int id, const nuvik::GImageData& image, double x, double y, double width,
                       double height);

    // Reading the buffer back (gplatform-pixels.cpp)
    void saveWindowImage(int id, std::string filename);
    int getPixel(int id, double x, double y);
};

/// The platform layer's shared helpers and state, used across its files.
namespace nuvik::gplatform {

/// Rounds half up to a whole pixel: floor(v + 0.5); NaN gives 0, huge values are clamped.
int Round(double v);

/// The pixel box of a shape at (x, y) of size width by height: both end rows
/// and columns included, so a width of 20 spans 21 columns.
GPixelBox pixelBox(double x, double y, double width, double height);

/**
 * Guards the operations that need a window: "initGraphics has not been called"
 * before it exists, "Graphics window has been closed" for id 0, and ends the
 * process with status 0 when the application is terminating.
 */
void initCheck(int id);

/// Enters the offscreen lock (`platform().osLock`) and makes the buffer the drawing target; always
/// true.
bool beginDrawing();

/// Marks the buffer as changed, brings back the previous target and leaves the lock.
void endDrawing();

/**
 * The drawing bracket of one operation: for ids 0 and up, `beginDrawing` and
 * `endDrawing`; for negative ids, the offscreen lock alone (re-entered by a
 * painter, whose flush holds it) and whatever target is current.
 */
class DrawingBracket {
  public:
    explicit DrawingBracket(int id);
    ~DrawingBracket();
    DrawingBracket(const DrawingBracket&) = delete;
    DrawingBracket& operator=(const DrawingBracket&) = delete;

    /// The current drawing target, or null before the window exists.
    GCanvas* target() const;

    /// Leaves the bracket early, so an error can be reported without the lock.
    void leave();

  private:
    bool bracketed;
    bool held;
};

/// GUI thread: the window manager asks to close the graphics window (its
/// close button, Alt+F4). Quits the application, as the Quit item does.
void windowCloseRequested();

/// Asks for a flush; requests merge until the flush starts (gplatform-flush.cpp).
void requestFlush();

/// Waits, as long as the window's first showing at most, until a flush after
/// `flushesBefore` (a count of `platform().flushesCopied`) has copied the buffer.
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
/// Caller is inside a drawing bracket, so holds osLock.
void prepareToDrawText(GCanvas& canvas, DrawingBracket& bracket);

}  // namespace nuvik::gplatform
