// gwindow: the GWindow facade, the painter holder and the free repaint and pause.
// Every operation forwards to the platform layer with the window id it holds.
#include "gwindow.h"

#include <utility>  // std::move: a name handed on without a copy

#include "gmath.h"  // cosDegrees, sinDegrees
#include "gplatform.h"

GWindow* currentWindow = nullptr;

namespace {

GPlatform gp;

constexpr double kDefaultWidth = 500;
constexpr double kDefaultHeight = 300;

}  // namespace

GWindow::GWindow() : GWindow(kDefaultWidth, kDefaultHeight, true) {}

GWindow::GWindow(bool visible) : GWindow(kDefaultWidth, kDefaultHeight, visible) {}

GWindow::GWindow(double width, double height) : GWindow(width, height, true) {}

GWindow::GWindow(double width, double height, bool visible) : windowId(0) {
    windowId = gp.createGWindow(width, height);
    currentWindow = this;
    setVisible(visible);
}

GWindow::GWindow(int id) : windowId(id), colorName("BLACK") {}

GWindow::~GWindow() {
    close();
}

void GWindow::close() {
    gp.closeGWindow(windowId);
    windowId = 0;
}

double GWindow::getWidth() const {
    return gp.getWindowWidth(windowId);
}

double GWindow::getHeight() const {
    return gp.getWindowHeight(windowId);
}

std::string GWindow::getWindowTitle() const {
    return gp.getWindowTitle(windowId);
}

void GWindow::setWindowTitle(std::string title) {
    gp.setWindowTitle(windowId, title);
}

bool GWindow::isVisible() const {
    return gp.isVisible(windowId);
}

void GWindow::setVisible(bool flag) {
    gp.setVisible(windowId, flag);
}

void GWindow::repaint() {
    gp.repaint(windowId);
}

void GWindow::clear() {
    gp.clear(windowId);
}

void GWindow::setPainter(void (*fn)(GWindow&)) {
    gp.setPainter(fn == nullptr ? nullptr : new GPainter(fn));
}

void GWindow::saveGraphicsState() {
    gp.saveGraphicsState(windowId);
}

void GWindow::restoreGraphicsState() {
    gp.restoreGraphicsState(windowId);
}

void GWindow::setColor(std::string color) {
    int rgb = convertColorToRGB(color);  // a bad text fails before anything changes
    gp.setColor(windowId, rgb);
}

std::string GWindow::getColor() const {
    return convertRGBToColor(gp.getColor(windowId));
}

void GWindow::setLineWidth(int width) {
    gp.setLineWidth(windowId, width);
}

int GWindow::getLineWidth() const {
    return gp.getLineWidth(windowId);
}

void GWindow::setFont(std::string font) {
    gp.setFont(windowId, font);
}

std::string GWindow::getFont() const {
    return gp.getFont(windowId);
}

double GWindow::getStringWidth(std::string text) {
    return gp.getStringWidth(windowId, text);
}

double GWindow::getFontAscent() const {
    return gp.getFontAscent(windowId);
}

double GWindow::getFontDescent() const {
    return gp.getFontDescent(windowId);
}

double GWindow::getFontHeight() const {
    return gp.getFontHeight(windowId);
}

void GWindow::drawString(std::string text, double x, double y) {
    gp.drawString(windowId, text, x, y);
}

void GWindow::drawString(std::string text, const GPoint& pt) {
    gp.drawString(windowId, text, pt.getX(), pt.getY());
}

void GWindow::drawLine(double x0, double y0, double x1, double y1) {
    gp.drawLine(windowId, x0, y0, x1, y1);
}

void GWindow::drawLine(const GPoint& p0, const GPoint& p1) {
    gp.drawLine(windowId, p0.getX(), p0.getY(), p1.getX(), p1.getY());
}

GPoint GWindow::drawPolarLine(double x0, double y0, double r, double theta) {
    double x1 = x0 + r * cosDegrees(theta);
    double y1 = y0 - r * sinDegrees(theta);  // y grows downward
    gp.drawLine(windowId, x0, y0, x1, y1);
    return GPoint(x1, y1);
}

GPoint GWindow::drawPolarLine(const GPoint& p0, double r, double theta) {
    return drawPolarLine(p0.getX(), p0.getY(), r, theta);
}

void GWindow::drawRect(double x, double y, double width, double height) {
    gp.drawRect(windowId, x, y, width, height);
}

void GWindow::drawRect(const GRectangle& r) {
    gp.drawRect(windowId, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::fillRect(double x, double y, double width, double height) {
    gp.fillRect(windowId, x, y, width, height);
}

void GWindow::fillRect(const GRectangle& r) {
    gp.fillRect(windowId, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::drawOval(double x, double y, double width, double height) {
    gp.drawOval(windowId, x, y, width, height);
}

void GWindow::drawOval(const GRectangle& r) {
    gp.drawOval(windowId, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::fillOval(double x, double y, double width, double height) {
    gp.fillOval(windowId, x, y, width, height);
}

void GWindow::fillOval(const GRectangle& r) {
    gp.fillOval(windowId, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::drawArc(double x, double y, double width, double height, double start, double sweep) {
    gp.drawArc(windowId, x, y, width, height, start, sweep);
}

void GWindow::drawArc(const GRectangle& r, double start, double sweep) {
    gp.drawArc(windowId, r.getX(), r.getY(), r.getWidth(), r.getHeight(), start, sweep);
}

void GWindow::fillArc(double x, double y, double width, double height, double start, double sweep) {
    gp.fillArc(windowId, x, y, width, height, start, sweep);
}

void GWindow::fillArc(const GRectangle& r, double start, double sweep) {
    gp.fillArc(windowId, r.getX(), r.getY(), r.getWidth(), r.getHeight(), start, sweep);
}

void GWindow::drawPolygon(const Vector<GPoint>& points, double dx, double dy) {
    gp.drawPolygon(windowId, points, dx, dy);
}

void GWindow::drawPolygon(const Vector<GPoint>& points, const GPoint& offset) {
    gp.drawPolygon(windowId, points, offset.getX(), offset.getY());
}

void GWindow::drawPolygon(const Vector<GPoint>& points) {
    gp.drawPolygon(windowId, points, 0, 0);
}

void GWindow::fillPolygon(const Vector<GPoint>& points, double dx, double dy) {
    gp.fillPolygon(windowId, points, dx, dy);
}

void GWindow::fillPolygon(const Vector<GPoint>& points, const GPoint& offset) {
    gp.fillPolygon(windowId, points, offset.getX(), offset.getY());
}

void GWindow::fillPolygon(const Vector<GPoint>& points) {
    gp.fillPolygon(windowId, points, 0, 0);
}

void GWindow::drawImage(std::string name, double x, double y) {
    gp.drawImage(windowId, std::move(name), x, y);
}

void GWindow::drawImage(std::string name, const GPoint& pt) {
    gp.drawImage(windowId, std::move(name), pt.getX(), pt.getY());
}

void GWindow::drawImage(std::string name, double x, double y, double width, double height) {
    gp.drawImage(windowId, name, x, y, width, height);
}

void GWindow::drawImage(std::string name, const GRectangle& r) {
    gp.drawImage(windowId, name, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void GWindow::drawPicture(const GPicture& picture, double x, double y) {
    gp.drawImageData(windowId, picture.backendImage(), x, y);
}

void GWindow::drawPicture(const GPicture& picture, double x, double y, double width,
                          double height) {
    gp.drawImageData(windowId, picture.backendImage(), x, y, width, height);
}

GRectangle GWindow::getImageBounds(std::string name) {
    GDimension size = gp.getImageSize(name);
    return GRectangle(0, 0, size.getWidth(), size.getHeight());
}

GPainter::GPainter(void (*fn)(GWindow&)) : paintFn(fn) {}

void GPainter::repaint(GWindow& gw) {
    paintFn(gw);
}

void repaint() {
    // The platform's flush needs no window object: currentWindow may be gone.
    if (currentWindow != nullptr) gp.repaint(1);
}

void pause(double milliseconds) {
    gp.pause(milliseconds);
}

void GWindow::saveWindowImage(std::string filename) {
    gp.saveWindowImage(windowId, filename);
}

int GWindow::getPixel(double x, double y) const {
    return gp.getPixel(windowId, x, y);
}
