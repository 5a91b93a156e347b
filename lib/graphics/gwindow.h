// gwindow: GWindow, the program's handle on the one graphics window, and the
// free functions of the graphics layer (repaint, pause, colours, images, state).
#pragma once

#include <string>

#include "filelookup.h"  // getFSSpec, which the media lookups share
#include "gpicture.h"
#include "gtypes.h"
#include "vector.h"

/**
 * A handle on the process's one graphics window.
 *
 * The object holds only a window id: 1 for the window, 0 once closed, -1 for
 * the view a painter receives during a flush. Every `GWindow` made by a program
 * names the same window, shares its one graphics state, and draws into one
 * offscreen buffer that reaches the screen on `repaint`, `pause` or an event
 * wait. The first public constructor of the process creates the window with its
 * size; later ones ignore theirs.
 *
 * Use it on the program thread, the one that runs `Main`; only a painter's view
 * is used on the GUI thread. The size, title, colour, font and state operations
 * report "Graphics window has been closed" on a closed handle, and every
 * operation reports "initGraphics has not been called" before any window
 * exists; the shapes, `drawString` and `getStringWidth` keep drawing through a
 * closed handle.
 */
class GWindow {
  public:
    /// The window, 500 by 300 when it is the first.
    GWindow();

    /// The window, 500 by 300 when it is the first; `visible` has no effect.
    explicit GWindow(bool visible);

    /**
     * The window, `width` by `height` pixels when it is the first. Sides from 1
     * to 32767 pixels and an area of at most 8192 by 4096 pixels are accepted;
     * other sizes report "initGraphics: Can't create window of WIDTH by HEIGHT
     * pixels" with these limits, and a buffer that cannot be allocated
     * "initGraphics: Can't create buffer for window".
     */
    GWindow(double width, double height);

    /// The window, `width` by `height` pixels when it is the first; `visible` has no effect.
    GWindow(double width, double height, bool visible);

    /// Wraps the window id `id` without touching the platform or `currentWindow`.
    explicit GWindow(int id);

    /// Closes this handle (the window itself stays on the screen).
    ~GWindow();

    /// Sets this handle's id to 0; other handles on the window keep working.
    void close();

    /// Width of the drawing area in pixels.
    double getWidth() const;

    /// Height of the drawing area in pixels.
    double getHeight() const;

    /// The title last set, "Graphics Window" until then.
    std::string getWindowTitle() const;

    /// Sets the title shown on the window's title bar.
    void setWindowTitle(std::string title);

    /// Always true: the window cannot be hidden.
    bool isVisible() const;

    /// Has no effect: the window cannot be hidden.
    void setVisible(bool flag);

    /// Asks for the buffer to be shown on the screen; returns at once.
    void repaint();

    /// Erases the buffer to white; the screen changes at the next repaint.
    void clear();

    /**
     * Installs `fn` as the painter, called on the GUI thread after every flush
     * with a view (id -1) that draws onto the screen over the copied buffer.
     * Null removes the painter. A painter that fails (an error, a call of
     * `pause`, any exception) is reported with "Error: " and removed.
     */
    void setPainter(void (*fn)(GWindow&));

    /// Pushes the pen colour, the font family and the line width.
    void saveGraphicsState();

    /// Pops the colour, font family and line width pushed last; style and size
    /// stay. An empty stack reports "pop: Attempting to pop an empty stack".
    void restoreGraphicsState();

    /// Sets the pen colour from a name ("light gray") or "#RRGGBB"; empty means
    /// white. Bad texts are reported as `convertColorToRGB` reports them.
    void setColor(std::string color);

    /// The pen colour as "#RRGGBB" (empty after `setColor("")`).
    std::string getColor() const;

    /**
     * Sets the width in pixels of the lines drawn from now on: lines and the
     * outlines of rectangles, ovals, arcs and polygons become `width` pixels
     * thick, centred on the one-pixel line (an even width puts its extra
     * pixel to the right and below), with square ends. Fills and text are
     * not changed. 1 at start; a width outside 1 to 100 reports
     * "setLineWidth: Line width must be from 1 to 100 pixels (" + `width` + ")".
     */
    void setLineWidth(int width);

    /// The width of the lines drawn, in pixels: 1 until `setLineWidth` changes it.
    int getLineWidth() const;

    /**
     * Sets the font from a font string: family, then optionally "-" and a style
     * (Plain, Bold, Italic, BoldItalic), then optionally "-" and a size, such as
     * "Courier-Bold-24" or "Courier-12"; "*" keeps a part. A bare family (no
     * "-") changes the family alone and is ignored when unknown. Otherwise
     * alternatives may be separated by ";" and the first with a known family
     * wins; when none has one, "Unknown font " + `font` + ";" is reported. A bad
     * style reports "Illegal style: " + style (`""` when empty, as in
     * "Courier--5") with the font and the styles known, a bad size as
     * `stringToInteger`.
     */
    void setFont(std::string font);

    /// The font as a font string, "Default-10" at start.
    std::string getFont() const;

    /// Advance width of `text` in whole pixels in the current font.
    double getStringWidth(std::string text);

    /// Ascent of the current font in pixels.
    double getFontAscent() const;

    /// Descent of the current font in pixels.
    double getFontDescent() const;

    /// Ascent plus descent plus leading of the current font, in pixels.
    double getFontHeight() const;

    /// Draws `text` with the left end of its baseline at (x, y). Only the glyph
    /// pixels change, to the pen colour, with no blending: text redrawn in the
    /// background colour leaves nothing behind.
    void drawString(std::string text, double x, double y);

    /// Draws `text` with the left end of its baseline at `pt`.
    void drawString(std::string text, const GPoint& pt);

    /// Draws the line between two points, both end pixels included.
    void drawLine(double x0, double y0, double x1, double y1);

    /// Draws the line between `p0` and `p1`, both end pixels included.
    void drawLine(const GPoint& p0, const GPoint& p1);

    /**
     * Draws a line of length `r` from (x0, y0) at `theta` degrees anticlockwise
     * from three o'clock and returns its end point, so polar lines chain.
     */
    GPoint drawPolarLine(double x0, double y0, double r, double theta);

    /// `drawPolarLine` from `p0`.
    GPoint drawPolarLine(const GPoint& p0, double r, double theta);

    /// Outlines the rectangle: a width of 20 spans 21 pixel columns.
    void drawRect(double x, double y, double width, double height);

    /// Outlines `r`.
    void drawRect(const GRectangle& r);

    /// Fills the rectangle, edges included.
    void fillRect(double x, double y, double width, double height);

    /// Fills `r`, edges included.
    void fillRect(const GRectangle& r);

    /// Outlines the oval inscribed in the rectangle.
    void drawOval(double x, double y, double width, double height);

    /// Outlines the oval inscribed in `r`.
    void drawOval(const GRectangle& r);

    /// Fills the oval inscribed in the rectangle.
    void fillOval(double x, double y, double width, double height);

    /// Fills the oval inscribed in `r`.
    void fillOval(const GRectangle& r);

    /**
     * Outlines the part of the inscribed oval from `start` degrees over `sweep`
     * degrees (0 at three o'clock, positive anticlockwise): the pixels of
     * `drawOval` whose directions from the centre lie within the angles, so
     * arcs that meet make up the oval's outline.
     */
    void drawArc(double x, double y, double width, double height, double start, double sweep);

    /// `drawArc` in `r`.
    void drawArc(const GRectangle& r, double start, double sweep);

    /// Fills the wedge between the oval's centre and the arc `drawArc` would
    /// draw: the pixels of `fillOval` within the angles.
    void fillArc(double x, double y, double width, double height, double start, double sweep);

    /// `fillArc` in `r`.
    void fillArc(const GRectangle& r, double start, double sweep);

    /// Outlines the closed polygon through `points`, each shifted by (dx, dy).
    void drawPolygon(const Vector<GPoint>& points, double dx, double dy);

    /// Outlines the closed polygon through `points`, each shifted by `offset`.
    void drawPolygon(const Vector<GPoint>& points, const GPoint& offset);

    /// Outlines the closed polygon through `points`.
    void drawPolygon(const Vector<GPoint>& points);

    /// Fills the polygon through `points` shifted by (dx, dy), by the even-odd rule.
    void fillPolygon(const Vector<GPoint>& points, double dx, double dy);

    /// Fills the polygon through `points` shifted by `offset`.
    void fillPolygon(const Vector<GPoint>& points, const GPoint& offset);

    /// Fills the polygon through `points`.
    void fillPolygon(const Vector<GPoint>& points);

    /**
     * Draws the image file `name` (from "." or "images", or an absolute path)
     * at its size, top left at (x, y). The file's content decides its format,
     * whatever its suffix says. A missing file reports "Cannot find image
     * named " + `name` and the folders searched; one of no format read
     * "Invalid image format for " + `name`; a damaged one (cut short, failing
     * its checksums) "Damaged image file " + `name` and what the decoder said
     * in brackets; one that cannot be read "Could not open image for " +
     * `name` and the reason (" (not a regular file)" for a FIFO or a device).
     * Drawing by name takes no image id; the decoded
     * pixels are kept in a cache of 256 MiB, so a redraw costs no decoding.
     */
    void drawImage(std::string name, double x, double y);

    /// Draws the image file `name` at its size, top left at `pt`.
    void drawImage(std::string name, const GPoint& pt);

    /// Draws the image file `name` scaled into the rectangle.
    void drawImage(std::string name, double x, double y, double width, double height);

    /// Draws the image file `name` scaled into `r`.
    void drawImage(std::string name, const GRectangle& r);

    /**
     * Draws `picture` at its size with its top left at (x, y), rounded as the
     * shapes are: its pixels in their own colours, see-through ones showing
     * what lies behind.
     */
    void drawPicture(const GPicture& picture, double x, double y);

    /// Draws `picture` scaled into the rectangle of `width` by `height` pixels at (x, y).
    void drawPicture(const GPicture& picture, double x, double y, double width, double height);

    /// The rectangle (0, 0, width, height) of the image file `name`.
    GRectangle getImageBounds(std::string name);

    /**
     * Writes the buffer as it is now (without a painter's overlay) to the file
     * `filename`, one pixel per window pixel at any screen scale: in the format
     * its suffix names ("png", "jpg", "bmp", "ppm", ...), PNG for a name without
     * one. The file appears whole or not at all; a file that cannot be written
     * reports "saveWindowImage: Cannot write " + `filename` and the reason in
     * brackets: the system's ("No space left on device"), or, for a suffix
     * of no format written (".gif"), the formats that are.
     */
    void saveWindowImage(std::string filename);

    /**
     * The buffer's colour, as a packed 0xRRGGBB, at the window pixel that
     * holds the point (x, y): pixel (i, j) covers i <= x < i + 1 and
     * j <= y < j + 1, so (0.5, 0.5) is pixel (0, 0). A point outside the
     * window reports "getPixel: (x, y) is outside the window of WIDTH by
     * HEIGHT pixels". `GPicture(window)` reads all pixels at once.
     */
    int getPixel(double x, double y) const;

  private:
    int windowId;
    std::string colorName;
};

/**
 * The holder of a painter function; the platform owns the installed one and
 * frees it when another (or none) replaces it.
 */
class GPainter {
  public:
    /// Holds `fn`.
    explicit GPainter(void (*fn)(GWindow&));

    virtual ~GPainter() = default;

    /// Calls the held function with `gw`.
    virtual void repaint(GWindow& gw);

  private:
    void (*paintFn)(GWindow&);
};

/// The most recently made public `GWindow`, null until the first one.
extern GWindow* currentWindow;

/// Shows the buffer on the screen soon; does nothing before any window exists.
void repaint();

/// Shows the buffer, then sleeps `milliseconds` on the program thread; a
/// negative value reports "Cannot call pause() with a negative value".
void pause(double milliseconds);

/// Repaints the current window, if any, and ends the application.
void exitGraphics();

/// Sets the size of a window not yet made; no effect on a window that exists.
void setWindowSize(double width, double height);

/// Erases the whole buffer to white without flushing.
void eraseWindow();

/// Width of the primary screen in pixels.
double getScreenWidth();

/// Height of the primary screen in pixels.
double getScreenHeight();

/// Horizontal screen resolution in pixels per inch.
double getScreenResolution();

/// Vertical screen resolution in pixels per inch.
double getYResolution();

/**
 * A colour text to a packed 0xRRGGBB: a colour name in any case, with blanks
 * or underscores ("Light_Gray", "NAVY"), or "#" and hexadecimal digits
 * ("#2222aa"; eight digits are `#AARRGGBB`, the alpha pair accepted and
 * ignored, so "#80ff0000" is red). The empty text gives -1, which draws
 * white. A malformed "#" text reports "setColor: Illegal color - " + `color`,
 * an unknown name "setColor: Undefined color - " + `color` and where the
 * names are listed.
 *
 * The names are the thirteen of the library, black `#000000`, darkgray
 * `#595959`, gray `#999999`, lightgray `#BFBFBF`, white `#FFFFFF`, red `#FF0000`,
 * yellow `#FFFF00`, green `#00FF00`, cyan `#00FFFF`, blue `#0000FF`, magenta
 * `#FF00FF`, orange `#FFC800` and pink `#FFAFAF`, and the CSS colour names with
 * their CSS values. Where CSS gives one of the thirteen names another value
 * (darkgray, gray, lightgray, green, orange, pink), the library's value
 * wins, and the spellings grey, darkgrey and lightgrey are its gray,
 * darkgray and lightgray. All 148 names:
 *
 * aliceblue, antiquewhite, aqua, aquamarine, azure, beige, bisque, black, blanchedalmond,
 * blue, blueviolet, brown, burlywood, cadetblue, chartreuse, chocolate, coral,
 * cornflowerblue, cornsilk, crimson, cyan, darkblue, darkcyan, darkgoldenrod, darkgray,
 * darkgreen, darkgrey, darkkhaki, darkmagenta, darkolivegreen, darkorange, darkorchid,
 * darkred, darksalmon, darkseagreen, darkslateblue, darkslategray, darkslategrey,
 * darkturquoise, darkviolet, deeppink, deepskyblue, dimgray, dimgrey, dodgerblue, firebrick,
 * floralwhite, forestgreen, fuchsia, gainsboro, ghostwhite, gold, goldenrod, gray, green,
 * greenyellow, grey, honeydew, hotpink, indianred, indigo, ivory, khaki, lavender,
 * lavenderblush, lawngreen, lemonchiffon, lightblue, lightcoral, lightcyan,
 * lightgoldenrodyellow, lightgray, lightgreen, lightgrey, lightpink, lightsalmon,
 * lightseagreen, lightskyblue, lightslategray, lightslategrey, lightsteelblue, lightyellow,
 * lime, limegreen, linen, magenta, maroon, mediumaquamarine, mediumblue, mediumorchid,
 * mediumpurple, mediumseagreen, mediumslateblue, mediumspringgreen, mediumturquoise,
 * mediumvioletred, midnightblue, mintcream, mistyrose, moccasin, navajowhite, navy, oldlace,
 * olive, olivedrab, orange, orangered, orchid, palegoldenrod, palegreen, paleturquoise,
 * palevioletred, papayawhip, peachpuff, peru, pink, plum, powderblue, purple, rebeccapurple,
 * red, rosybrown, royalblue, saddlebrown, salmon, sandybrown, seagreen, seashell, sienna,
 * silver, skyblue, slateblue, slategray, slategrey, snow, springgreen, steelblue, tan, teal,
 * thistle, tomato, turquoise, violet, wheat, white, whitesmoke, yellow, yellowgreen.
 */
int convertColorToRGB(std::string color);

/// A packed colour as "#RRGGBB" (upper-case digits); -1 gives the empty text.
std::string convertRGBToColor(int rgb);

/// Advance width of `text` in the current font, as `GWindow::getStringWidth`.
double textStringWidth(int id, std::string text);

/// Loads the image file `name` from "." or "images" and returns a new image
/// id; failures are reported as for `GWindow::drawImage`.
int openImage(std::string name);

/// Width in pixels of the image `imageId`; an id never returned by
/// `openImage` reports "Selection index out of range".
int getImageWidth(int imageId);

/// Height in pixels of the image `imageId`, checked as `getImageWidth`.
int getImageHeight(int imageId);

/// Does nothing: image ids stay valid for the whole run.
void closeImage(int imageId);

/// Width in pixels of the picture file `name` in "Pictures". A missing file
/// reports "Cannot find picture named " + `name` + ".  Make sure that it exists
/// and is in the Pictures folder."; a bad one "Invalid picture format: " +
/// `name` or "Could not open picture: " + `name`.
double getPictureWidth(std::string name);

/// Height in pixels of the picture file `name` in "Pictures", failing as
/// `getPictureWidth`.
double getPictureHeight(std::string name);

/// Draws the picture file `name` from "Pictures" at the pen position.
void drawNamedPicture(int id, std::string name);

/// The font style bits: 1 bold, 2 italic.
int getStyle();

/// Sets the font style bits unchanged.
void setStyle(int style);

/// The font size in points (one point is one window pixel).
int getPointSize();

/// Sets the font size unchanged.
void setPointSize(int size);

/// The pen position's x, 0 (nothing moves the pen).
double getCurrentX();

/// The pen position's y, 0 (nothing moves the pen).
double getCurrentY();
