// rastercanvas: GCanvas on an array of pixels in plain memory, drawn by the
// library's own rasterizer with the pixels Qt's canvas draws at ratio 1, for
// back ends without a window system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gbackend.h"
#include "gpixelspans.h"

namespace nuvik {

class RasterTextFont;

/**
 * A canvas of `width` by `height` pixels, row by row from the top left, each
 * pixel four bytes in memory: red, green, blue and alpha (always 255), the
 * order of a canvas ImageData, so a row copies into one as it stands. Read as
 * a `std::uint32_t` on a little-endian machine (x86, WebAssembly) a pixel is
 * 0xAABBGGRR; `rgbOf` and `packedPixel` convert from and to 0xRRGGBB.
 *
 * Shapes take the pixels of the Qt canvas at device pixel ratio 1 (but for a
 * line cut at the edge from just outside, which may take the next row or
 * column where the cut falls exactly between two); text is drawn from the TTF
 * files of the raster font folders (rasterfonts.h) without antialiasing, the
 * glyphs' pixels replaced by the pen colour; images are `RasterImage`s
 * (rasterimage.h), others are left out, and scaled ones are smoothed within
 * a few levels of Qt's smoothing. Not safe for two threads at once.
 */
class RasterCanvas final : public GCanvas {
  public:
    /// A white canvas; a size below 0 counts as 0.
    RasterCanvas(int width, int height);
    ~RasterCanvas() override;
    RasterCanvas(const RasterCanvas&) = delete;
    RasterCanvas& operator=(const RasterCanvas&) = delete;

    /// Width in pixels.
    int width() const { return columns; }
    /// Height in pixels.
    int height() const { return rows; }
    /// The pixels, `width() * height()` of them, in the byte order above.
    const std::uint32_t* pixels() const { return store.data(); }
    /// The pixels, for writing.
    std::uint32_t* pixels() { return store.data(); }
    /// The colour 0xRRGGBB of pixel (x, y), which lies inside.
    int pixel(int x, int y) const { return rgbOf(store[index(x, y)]); }

    /// The pixel in this canvas's byte order for the colour 0xRRGGBB.
    static std::uint32_t packedPixel(int rgb);
    /// The colour 0xRRGGBB of a pixel in this canvas's byte order.
    static int rgbOf(std::uint32_t pixel);

    void setPenColor(int rgb) override;
    void setLineWidth(int width) override { lineWidth = width < 1 ? 1 : width; }
    void drawLine(GPixelPoint from, GPixelPoint to) override;
    void frameRect(const GPixelBox& box) override;
    void fillRect(const GPixelBox& box) override;
    void frameOval(const GPixelBox& box) override;
    void fillOval(const GPixelBox& box) override;
    void frameArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    void fillArc(const GPixelBox& box, int startAngle, int arcAngle) override;
    void paintPolygon(const std::vector<GPixelPoint>& points, bool fill) override;
    void erase() override;
    void setFont(const GFontChoice& font) override;
    void drawText(GPixelPoint origin, const std::string& text) override;
    GPixelBox textBox(GPixelPoint origin, const std::string& text) override;
    int textWidth(const std::string& text) override;
    GFontInfo fontInfo() override;
    void drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) override;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(x);
    }
    GPixelBox bounds() const { return {0, 0, columns, rows}; }
    void fillBox(const GPixelBox& box);
    void fillSpans(const std::vector<GPixelSpan>& spans);
    void plot(int x, int y);
    /// Lays the RGBA colour over pixel (x, y), which lies inside, by its alpha.
    void blendPixel(int x, int y, const int rgba[4]);
    void onePixelLine(GPixelPoint from, GPixelPoint to);
    void thickFrameRect(const GPixelBox& box);
    std::vector<GPixelSpan> curveSpans(const GPixelBox& box, int startAngle, int arcAngle,
                                       bool frame, const GPixelBox& clip) const;
    void curve(const GPixelBox& box, int startAngle, int arcAngle, bool frame);
    template <typename Outline>
    void thickOutline(const GPixelBox& footprint, Outline outline);
    const RasterTextFont* textFont();

    int columns;
    int rows;
    std::vector<std::uint32_t> store;
    std::uint32_t pen;
    int lineWidth = 1;
    GFontChoice font;
    bool fontChosen = false;
    std::shared_ptr<const RasterTextFont> openFont;
};

}  // namespace nuvik
