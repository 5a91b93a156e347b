// trackingcanvas: the buffer's canvas, which notes the box each drawing
// operation touches in the window's dirty region before passing it on, and
// brings the buffer level first if a flush took its pixels.
#pragma once

#include "dirtyregion.h"
#include "gbackend.h"

namespace nuvik {

/**
 * Draws through `inner` and adds to `*changed` a box covering every pixel the
 * operation may set. Boxes of curves, lines, text and images keep a margin, so
 * the rasteriser's rounding never falls outside them.
 */
class TrackingCanvas : public GCanvas {
  public:
    TrackingCanvas(GCanvas* drawn, DirtyRegion* region) : inner(drawn), changed(region) {}

    void setPenColor(int rgb) override { inner->setPenColor(rgb); }
    void drawLine(GPixelPoint from, GPixelPoint to) override;
    void frameRect(const GPixelBox& box) override;
    void fillRect(const GPixelBox& box) override;
    void frameOval(const GPixelBox& box) override;
    void fillOval(const GPixelBox& box) override;
    void frameArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    void fillArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    bool paintPolygon(const std::vector<GPixelPoint>& points, bool fill) override;
    void erase() override;
    void setFont(const GFontChoice& font) override { inner->setFont(font); }
    void drawText(GPixelPoint origin, const std::string& text) override;
    int textWidth(const std::string& text) override { return inner->textWidth(text); }
    GFontInfo fontInfo() override { return inner->fontInfo(); }
    void drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) override;

  private:
    void touch(const GPixelBox& box);
    void touchCurve(const GPixelBox& box);
    GPixelBox textBox(GPixelPoint origin, const std::string& text);

    GCanvas* inner;
    DirtyRegion* changed;
};

}  // namespace nuvik
