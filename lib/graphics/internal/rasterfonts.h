// rasterfonts: text from TTF files through stb_truetype, for the raster
// canvas: a table from the family names the library uses to the files of
// DejaVu and Liberation in font folders the back end sets, and the layout of
// one line of text in whole pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gbackend.h"
#include "gpixelspans.h"

namespace nuvik {

/// The folders searched for font files, first to last; by default the
/// desktop's /usr/share/fonts/truetype/dejavu and .../liberation. Fonts
/// opened before a change stay as they were.
void setRasterFontFolders(const std::vector<std::string>& folders);

/// The folders searched for font files.
std::vector<std::string> rasterFontFolders();

/**
 * The family a raster canvas draws `family` with (compared without regard to
 * ASCII case): one of DejaVu Sans, DejaVu Serif, DejaVu Sans Mono, Liberation
 * Sans, Liberation Serif, Liberation Mono, itself or the one its alias names
 * (Courier, Times, Helvetica, Arial, Geneva, Monospace, ...), provided its
 * regular file is in the font folders; empty otherwise.
 */
std::string resolveRasterFontFamily(const std::string& family);

/// The family of the system font: DejaVu Sans, or the first installed family.
std::string rasterSystemFontFamily();

/**
 * A font file's face at one pixel size: its metrics, and a line of text laid
 * out with advances in fractions of a pixel (glyphs at whole pixels, tabs to stops 80 pixels
 * apart, line breaks taking no room). Characters the face lacks come from the other installed
 * families, else show its missing-glyph box. Shared between threads.
 */
class RasterTextFont {
  public:
    /// The font for `choice` (a size below 1 is 12 pixels), opened once and
    /// kept; null when no font file of the table can be read.
    static std::shared_ptr<const RasterTextFont> open(const GFontChoice& choice);

    struct Face;
    struct Glyph;
    RasterTextFont(std::shared_ptr<const Face> face, int pixelSize);
    ~RasterTextFont();
    RasterTextFont(const RasterTextFont&) = delete;
    RasterTextFont& operator=(const RasterTextFont&) = delete;

    /// Ascent, descent, widest advance and leading in whole pixels.
    GFontInfo info() const { return metrics; }

    /// The advance width of `text` (UTF-8, malformed bytes as U+FFFD).
    int width(const std::string& text) const;

    /// The pixels the glyphs of `text` set, relative to the left end of its
    /// baseline; spans of different glyphs may overlap.
    std::vector<GPixelSpan> ink(const std::string& text) const;

    /// A box around `ink(text)`, relative to the same origin; empty (all 0)
    /// when the text sets no pixel.
    GPixelBox inkBox(const std::string& text) const;

  private:
    struct Placed;
    std::vector<Placed> layOut(const std::string& text) const;
    const Glyph& glyph(const Face& face, int glyphIndex) const;

    std::shared_ptr<const Face> mainFace;
    int size;
    GFontInfo metrics;
    struct Cache;
    std::unique_ptr<Cache> cache;
};

}  // namespace nuvik
