// gpicture: GPicture, a picture whose pixels a program reads and writes, drawn
// into the window and saved to image files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid.h"

class GWindow;

namespace nuvik {
class GImageData;
}

/**
 * A picture of `getWidth()` by `getHeight()` pixels held by the program: made
 * from an image file, blank in one colour, or copied from the window; its
 * pixels read and written one at a time (`getPixel`, `setPixel`) or all at
 * once as a `Grid<int>` (`getPixels`, `setPixels`); drawn with
 * `GWindow::drawPicture` and saved with `save`.
 *
 * Pixels are packed colours 0xRRGGBB, (0, 0) the top-left pixel, x growing to
 * the right and y downward. A pixel an image file makes see-through keeps its
 * see-through-ness (the window shows what lies behind it when it is drawn)
 * until it is set; a fully see-through one reads as 0x000000. Setting a pixel
 * makes it opaque; bits above the low 24 of a colour are ignored, so -1 is
 * white, as it draws.
 *
 * A picture is a value: copies are independent. A grayscale pass over a
 * picture of 1000 by 1000 pixels through `getPixels` and `setPixels` takes a
 * few milliseconds.
 */
class GPicture {
  public:
    /**
     * The picture in the image file `filename`, found as `GWindow::drawImage`
     * finds it (in "." then "images"), of any format it draws, and failing as
     * it fails ("Cannot find image named " + `filename` and the folders looked
     * in, "Invalid image format for " + `filename`, ...).
     */
    explicit GPicture(const std::string& filename);

    /**
     * A blank picture of `width` by `height` pixels, all of colour `rgb`
     * (white unless given). Sides from 1 to 32767 and at most 67,108,864
     * pixels in all are accepted; other sizes report "GPicture: Cannot make a
     * picture of WIDTH by HEIGHT pixels" with the limits.
     */
    GPicture(int width, int height, int rgb = 0xFFFFFF);

    /// A blank picture of `width` by `height` pixels in the colour named by
    /// `color` ("navy", "#2222AA"), read as `GWindow::setColor` reads it.
    GPicture(int width, int height, const std::string& color);

    /// A blank picture as above, in the colour named by `color`.
    GPicture(int width, int height, const char* color);

    /**
     * The window's contents as they are now (the buffer, without a painter's
     * overlay), one pixel per window pixel. Fails as the window's size does
     * on a closed window or before any window exists.
     */
    explicit GPicture(const GWindow& window);

    /// Width in pixels.
    int getWidth() const;

    /// Height in pixels.
    int getHeight() const;

    /// True when (x, y) is a pixel of the picture.
    bool inBounds(int x, int y) const;

    /**
     * The colour 0xRRGGBB of pixel (x, y). A pixel outside the picture reports
     * "GPicture::getPixel: (x, y) is outside the picture of WIDTH by HEIGHT pixels".
     */
    int getPixel(int x, int y) const;

    /// Sets pixel (x, y) to the colour 0xRRGGBB, checked as `getPixel` checks.
    void setPixel(int x, int y, int rgb);

    /**
     * Every pixel's colour 0xRRGGBB in a grid of `getHeight()` rows and
     * `getWidth()` columns: `grid[y][x]` is pixel (x, y).
     */
    Grid<int> getPixels() const;

    /**
     * Sets every pixel from `pixels`, `pixels[y][x]` to pixel (x, y); the
     * picture takes the grid's size, so a filter may turn or crop it. A grid
     * of a size a blank picture cannot have is reported as the constructor
     * reports it.
     */
    void setPixels(const Grid<int>& pixels);

    /**
     * Writes the picture to the file `filename` in the format its suffix names
     * (".png", ".jpg", ".bmp", ...; PNG without a suffix). The file appears
     * whole or not at all; a failure reports "GPicture::save: Cannot write " +
     * `filename` and the reason in brackets, such as the formats written for
     * a suffix that names none of them.
     */
    void save(const std::string& filename) const;

  private:
    friend class GWindow;

    GPicture(int width, int height, std::vector<uint32_t> argb);
    static GPicture fromImage(const nuvik::GImageData& image);
    void checkPixel(const char* operation, int x, int y) const;
    void changed();
    /// The pixels as the graphics back end draws and writes them, made once
    /// after each change.
    const nuvik::GImageData& backendImage() const;

    int columns;
    int rows;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, straight colour, rows from the top
    mutable std::shared_ptr<const nuvik::GImageData> drawable;
};
