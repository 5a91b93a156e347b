// gwindow: the GWindow facade and the painter holder. Every operation goes to
// the surface its handle's id names: the window, the painter's view, or closed.
#include "gwindow.h"

#include <utility>  // std::move: a name handed on without a copy

#include "gmath.h"  // cosDegrees, sinDegrees
#include "gplatform.h"

// Forwards drawing and state calls to a Surface looked up afresh from the handle's id each time,
// so closing a handle redirects its very next call. Colour, font and line width live in the
// surface, and handles with the same id see each other's changes. The sized constructor, to which
// the default and bool ones delegate, creates the window before it records id 1 and itself in
// currentWindow; the id constructor does neither. Overloads taking points or rectangles unpack
// them into plain coordinates. A painter function travels to the platform inside a GPainter, whose
// repaint later calls it with a view.
GWindow* currentWindow = nullptr;

using nuvik::graphics::Surface;

namespace {

// Sizes in pixels, shared by the constructors that take no size so that both ask for the same
// window.
constexpr double kDefaultWidth = 500;
constexpr double kDefaultHeight = 300;

}  // namespace

GWindow::GWindow() : GWindow(kDefaultWidth, kDefaultHeight, true) {}

// A lone bool picks this constructor and a lone int the one that wraps an id: GWindow(true) makes
// the window, while GWindow(1) only names it.
GWindow::GWindow(bool visible) : GWindow(kDefaultWidth, kDefaultHeight, visible) {}

GWindow::GWindow(double width, double height) : GWindow(width, height, true) {}

// The id starts at 0 and becomes 1 only after createWindow returns. If that call throws, the lines
// after it do not run and currentWindow keeps its earlier value.
GWindow::GWindow(double width, double height, bool visible) : windowId(0) {
    nuvik::graphics::createWindow(width, height);
    windowId = 1;
    currentWindow = this;
    setVisible(visible);
}

GWindow::GWindow(int id) : windowId(id), colorName("BLACK") {}

// Only the id is zeroed, so a handle that goes out of scope takes nothing from the window or from
// other handles. Closing by hand beforehand is fine, as a second close changes nothing.
GWindow::~GWindow() {
    close();
}

void GWindow::close() {
    windowId = 0;
}

double GWindow::getWidth() const {
    return Surface::ofHandle(windowId).getWindowWidth();
}

double GWindow::getHeight() const {
    return Surface::ofHandle(windowId).getWindowHeight();
}

std::string GWindow::getWindowTitle() const {
    return Surface::ofHandle(windowId).getWindowTitle();
}

void GWindow::setWindowTitle(std::string title) {
    Surface::ofHandle(windowId).setWindowTitle(title);
}

// Answers without looking up a surface, so a closed handle gets true as well.
bool GWindow::isVisible() const {
    return true;
}

void GWindow::setVisible(bool) {}

void GWindow::repaint() {
    Surface::ofHandle(windowId).repaint();
}

void GWindow::clear() {
    Surface::ofHandle(windowId).clear();
}

// A null function is passed on as a null painter and not wrapped, since GPainter::repaint calls
// its function unchecked. The new GPainter belongs to the platform from here on, so GWindow must
// not delete it.
void GWindow::setPainter(void (*fn)(GWindow&)) {
    nuvik::graphics::setPainter(fn == nullptr ? nullptr : new GPainter(fn));
}

// The handle keeps no copy of the saved state; the surface does. A restore therefore needs an
// earlier save that went to the same surface.
void GWindow::saveGraphicsState() {
    Surface::ofHandle(windowId).saveGraphicsState();
}

void GWindow::restoreGraphicsState() {
    Surface::ofHandle(windowId).restoreGraphicsState();
}

void GWindow::setColor(std::string color) {
    int rgb = convertColorToRGB(color);  // a bad text fails before anything changes
    Surface::ofHandle(windowId).setColor(rgb);
}

// The surface holds only the packed number, so the name given to setColor does not come back:
// "red" goes in as 0xFF0000 and comes out as "#FF0000".
std::string GWindow::getColor() const {
    return convertRGBToColor(Surface::ofHandle(windowId).getColor());
}

void GWindow::setLineWidth(int width) {
    Surface::ofHandle(windowId).setLineWidth(width);
}

int GWindow::getLineWidth() const {
    return Surface::ofHandle(windowId).getLineWidth();
}

void GWindow::setFont(std::string font) {
    Surface::ofHandle(windowId).setFont(font);
}

std::string GWindow::getFont() const {
    return Surface::ofHandle(windowId).getFont();
}

double GWindow::getStringWidth(std::string text) {
    return Surface::ofHandle(windowId).getStringWidth(text);
}

double GWindow::getFontAscent() const {
    return Surface::ofHandle(windowId).getFontAscent();
}

double GWindow::getFontDescent() const {
    return Surface::ofHandle(windowId).getFontDescent();
}

double GWindow::getFontHeight() const {
    return Surface::ofHandle(windowId).getFontHeight();
}

void GWindow::drawString(std::string text, double x, double y) {
    Surface::ofHandle(windowId).drawString(text, x, y);
}

void GWindow::drawString(std::string text, const GPoint& pt) {
    Surface::ofHandle(windowId).drawString(text, pt.getX(), pt.getY());
}

void GWindow::drawLine(double x0, double y0, double x1, double y1) {
    Surface::ofHandle(windowId).drawLine(x0, y0, x1, y1);
}

void GWindow::drawLine(const GPoint& p0, const GPoint& p1) {
    Surface::ofHandle(windowId).drawLine(p0.getX(), p0.getY(), p1.getX(), p1.getY());
}

// From (100, 100) with r 50 and theta 90 the line ends at (100, 50), straight up. The end point is
// returned as computed, without rounding here, so a chain of polar lines does not gather rounding
// errors from this step.
GPoint GWindow::drawPolarLine(double x0, double y0, double r, double theta) {
    double x1 = x0 + r * cosDegrees(theta);
    double y1 = y0 - r * sinDegrees(theta);  // y grows downward
    Surface::ofHandle(windowId).drawLine(x0, y0, x1, y1);
    return GPoint(x1, y1);
}

// Goes through the coordinate version, which keeps the end point's arithmetic in one place.
GPoint GWindow::drawPolarLine(const GPoint& p0, double r, double theta) {
    return drawPolarLine(p0.getX(), p0.getY(), r, theta);
}

void GWindow::drawRect(double x, double y, double width, double height) {
    Surface::ofHandle(windowId).drawRect(x, y, width, height);
}

void GWindow::drawRect(const GRectangle& r) {
    Surface::ofHandle(windowId).drawRect(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::fillRect(double x, double y, double width, double height) {
    Surface::ofHandle(windowId).fillRect(x, y, width, height);
}

void GWindow::fillRect(const GRectangle& r) {
    Surface::ofHandle(windowId).fillRect(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::drawOval(double x, double y, double width, double height) {
    Surface::ofHandle(windowId).drawOval(x, y, width, height);
}

void GWindow::drawOval(const GRectangle& r) {
    Surface::ofHandle(windowId).drawOval(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::fillOval(double x, double y, double width, double height) {
    Surface::ofHandle(windowId).fillOval(x, y, width, height);
}

void GWindow::fillOval(const GRectangle& r) {
    Surface::ofHandle(windowId).fillOval(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

// The last argument is an extent and not an end angle: start 90 with sweep 90 runs from the top to
// 180 degrees, at nine o'clock.
void GWindow::drawArc(double x, double y, double width, double height, double start, double sweep) {
    Surface::ofHandle(windowId).drawArc(x, y, width, height, start, sweep);
}

void GWindow::drawArc(const GRectangle& r, double start, double sweep) {
    Surface::ofHandle(windowId).drawArc(r.getX(), r.getY(), r.getWidth(), r.getHeight(), start,
                                        sweep);
}

void GWindow::fillArc(double x, double y, double width, double height, double start, double sweep) {
    Surface::ofHandle(windowId).fillArc(x, y, width, height, start, sweep);
}

void GWindow::fillArc(const GRectangle& r, double start, double sweep) {
    Surface::ofHandle(windowId).fillArc(r.getX(), r.getY(), r.getWidth(), r.getHeight(), start,
                                        sweep);
}

// The shift travels beside the points, which stay as the caller gave them: (10, 10) with dx 5 and
// dy 0 is drawn at (15, 10).
void GWindow::drawPolygon(const Vector<GPoint>& points, double dx, double dy) {
    Surface::ofHandle(windowId).drawPolygon(points, dx, dy);
}

void GWindow::drawPolygon(const Vector<GPoint>& points, const GPoint& offset) {
    Surface::ofHandle(windowId).drawPolygon(points, offset.getX(), offset.getY());
}

void GWindow::drawPolygon(const Vector<GPoint>& points) {
    Surface::ofHandle(windowId).drawPolygon(points, 0, 0);
}

void GWindow::fillPolygon(const Vector<GPoint>& points, double dx, double dy) {
    Surface::ofHandle(windowId).fillPolygon(points, dx, dy);
}

void GWindow::fillPolygon(const Vector<GPoint>& points, const GPoint& offset) {
    Surface::ofHandle(windowId).fillPolygon(points, offset.getX(), offset.getY());
}

void GWindow::fillPolygon(const Vector<GPoint>& points) {
    Surface::ofHandle(windowId).fillPolygon(points, 0, 0);
}

void GWindow::drawImage(std::string name, double x, double y) {
    Surface::ofHandle(windowId).drawImage(std::move(name), x, y);
}

void GWindow::drawImage(std::string name, const GPoint& pt) {
    Surface::ofHandle(windowId).drawImage(std::move(name), pt.getX(), pt.getY());
}

void GWindow::drawImage(std::string name, double x, double y, double width, double height) {
    Surface::ofHandle(windowId).drawImage(name, x, y, width, height);
}

void GWindow::drawImage(std::string name, const GRectangle& r) {
    Surface::ofHandle(windowId).drawImage(name, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

// The pixels come from the picture object itself, so no file name is looked up as it is in
// drawImage.
void GWindow::drawPicture(const GPicture& picture, double x, double y) {
    Surface::ofHandle(windowId).drawImageData(picture.backendImage(), x, y);
}

void GWindow::drawPicture(const GPicture& picture, double x, double y, double width,
                          double height) {
    Surface::ofHandle(windowId).drawImageData(picture.backendImage(), x, y, width, height);
}

// The lookup goes by name alone and ignores the handle's id, so it works the same after close. A
// 40 by 30 image gives (0, 0, 40, 30) wherever it has been drawn.
GRectangle GWindow::getImageBounds(std::string name) {
    GDimension size = nuvik::graphics::imageSize(name);
    return GRectangle(0, 0, size.getWidth(), size.getHeight());
}

GPainter::GPainter(void (*fn)(GWindow&)) : paintFn(fn) {}

// Whatever the function draws lands on the surface that the id of gw names. The held function must
// not be null.
void GPainter::repaint(GWindow& gw) {
    paintFn(gw);
}

// Tests currentWindow but never follows it: the pointer only tells that a window was once made.
// Asking for the window's surface directly also keeps the flush independent of that handle's id,
// which is 0 after close.
void repaint() {
    // The flush needs no window object: currentWindow may be gone.
    if (currentWindow != nullptr) Surface::window().repaint();
}

void GWindow::saveWindowImage(std::string filename) {
    Surface::ofHandle(windowId).saveWindowImage(filename);
}

int GWindow::getPixel(double x, double y) const {
    return Surface::ofHandle(windowId).getPixel(x, y);
}
