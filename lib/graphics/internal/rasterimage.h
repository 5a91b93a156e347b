// rasterimage: image files decoded by stb_image into plain RGBA pixels, for
// the back ends that draw without a window system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gbackend.h"

namespace nuvik {

/// An image's pixels, row by row, four bytes each: red, green, blue and
/// alpha (not premultiplied), as a canvas's ImageData holds them.
class RasterImage final : public GImageData {
  public:
    RasterImage(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const override { return columns; }
    int height() const override { return rows; }
    void copyPixels(std::uint32_t* argb) const override;

    /// True when every pixel's alpha is 255.
    bool opaque() const { return allOpaque; }

    /// The four bytes of pixel (x, y), which lies inside.
    const std::uint8_t* at(int x, int y) const {
        return &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(x)) *
                      4];
    }

  private:
    int columns;
    int rows;
    std::vector<std::uint8_t> bytes;
    bool allOpaque;
};

/**
 * Decodes the file at `path` by its content (PNG, JPEG, BMP, GIF, TGA; the
 * first frame of a GIF) into `*image`. A FIFO or device is refused without
 * waiting on it (NotRegularFile); a file that cannot be opened gives
 * ReadFailed; content of no known format UnknownFormat; a damaged file of a
 * known format Damaged. Unless the result is Ok, `*reason` (when given)
 * says what went wrong, in the decoder's words for a damaged file.
 */
GDecodeStatus decodeRasterImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                                std::string* reason = nullptr);

}  // namespace nuvik
