// trackingcanvas: the buffer's canvas, which notes the box each drawing
// operation touches in the window's dirty region before passing it on, and
// brings the buffer level first if a flush took its pixels.
#pragma once

#include "dirtyregion.h"
#include "gbackend.h"
#include "visibletext.h"

namespace nuvik {

/**
 * Draws through `inner` and adds to `*changed` a box holding every pixel the
 * operation sets: the pixel box of a rectangle, oval or arc, which the canvas
 * keeps them to; the box of a polygon's corners, which holds its spans; the
 * rectangle an image is drawn into; the box Qt's layout gives a text's glyphs;
 * a line's end pixels, with a pixel more for its pen's square caps. Outlines
 * drawn with a thicker pen widen their box by exactly the pen's reach.
 * With `texts`, it also notes which drawn strings stay visible.
 */
class TrackingCanvas : public GCanvas {
  public:
    TrackingCanvas(GCanvas* drawn, DirtyRegion* region, VisibleText* texts = nullptr)
        : inner(drawn), changed(region), visibleText(texts) {}

    void setPenColor(int rgb) override { inner->setPenColor(rgb); }
    void setLineWidth(int width) override;
    void drawLine(GPixelPoint from, GPixelPoint to) override;
    void frameRect(const GPixelBox& box) override;
    void fillRect(const GPixelBox& box) override;
    void frameOval(const GPixelBox& box) override;
    void fillOval(const GPixelBox& box) override;
    void frameArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    void fillArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    void paintPolygon(const std::vector<GPixelPoint>& points, bool fill) override;
    void erase() override;
    void setFont(const GFontChoice& font) override { inner->setFont(font); }
    void drawText(GPixelPoint origin, const std::string& text) override;
    GPixelBox textBox(GPixelPoint origin, const std::string& text) override {
        return inner->textBox(origin, text);
    }
    int textWidth(const std::string& text) override { return inner->textWidth(text); }
    GFontInfo fontInfo() override { return inner->fontInfo(); }
    void drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) override;

  private:
    void touch(const GPixelBox& box);
    void touchOutline(const GPixelBox& box);

    GCanvas* inner;
    DirtyRegion* changed;
    VisibleText* visibleText;
    int lineWidth = 1;
};

}  // namespace nuvik
