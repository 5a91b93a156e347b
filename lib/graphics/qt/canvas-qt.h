// canvas-qt: GCanvas on a QImage through one QPainter held open, with the
// pixel rules of the portable layer kept at any device pixel ratio.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "gbackend.h"
#include "gpenwidth.h"
#include "gpixelspans.h"
#include "textink-qt.h"

namespace nuvik {

/**
 * Draws into `*image` (which must outlive the canvas) in window pixels; an
 * image whose device pixel ratio is above 1 gets blocks of device pixels for
 * straight edges and sharper curves and text. The image's pixels are 32-bit
 * (thick outlines are written into them directly).
 */
class QtCanvas : public GCanvas {
  public:
    explicit QtCanvas(QImage* image);
    ~QtCanvas() override;

    /// Begins painting again, after the image's pixels changed places with another image's.
    void restart();
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void setPenColor(int rgb) override;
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
    void setFont(const GFontChoice& font) override;
    void drawText(GPixelPoint origin, const std::string& text) override;
    GPixelBox textBox(GPixelPoint origin, const std::string& text) override;
    int textWidth(const std::string& text) override;
    GFontInfo fontInfo() override;
    void drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) override;

  private:
    enum class Mode { None, Stroke, Fill, Spans };

    void begin(QPaintDevice* image);

    void fillPixels(int left, int top, int width, int height);
    void useStroke();
    void useFill();
    QRectF strokeBox(const GPixelBox& box) const;
    GPixelBox boundsBox() const;
    bool deviceCurves() const { return strokeOffset != 0; }
    void drawOval(const GPixelBox& box, bool frame);
    void drawQtOval(const GPixelBox& box, bool frame);
    void drawWedge(const GPixelBox& box, int startAngle, int arcAngle, bool frame);
    void fillSpans(const std::vector<GPixelSpan>& spans);
    void clipTo(const std::vector<GPixelSpan>& spans);
    void clipToBox(const GPixelBox& box);
    void endClip();
    const QFontMetrics& metrics();
    void drawOnePixelLine(GPixelPoint from, GPixelPoint to);
    void drawThickLine(GPixelPoint from, GPixelPoint to);
    void fillInImage(std::vector<GPixelSpan> spans);
    void frameThickRect(const GPixelBox& box);
    // A thick outline's kind and its measures against its footprint's top left corner.
    using ThickShape = std::array<int, 5>;
    // What decides a thick outline's spread: its shape, where its footprint and
    // the part of it drawn lie against the period, the shifts and the device pixels a period.
    struct ThickKey {
        ThickShape shape;
        std::array<int, 11> placing;
        bool operator==(const ThickKey&) const = default;
    };
    // A spread kept for outlines drawn again: its device spans from the scratch's top left.
    struct ThickEntry {
        ThickKey key;
        std::vector<GPixelSpan> spans;
        unsigned long long lastUse = 0;
    };

    // The outline's copies shifted by `columns` and `rows`; with `copiesFirst`,
    // one not drawn lately is drawn as its shifted copies.
    template <typename Outline>
    void drawThick(const GPixelBox& footprint, const ThickShape& shape, Outline outline,
                   GShiftRange columns, GShiftRange rows, bool copiesFirst = false);
    bool seenBefore(const ThickKey& key);
    template <typename Outline>
    std::vector<std::vector<GPixelSpan>> spreadOfDrawings(const GPixelBox& source, int left,
                                                          int top, int period, int step,
                                                          GShiftRange columns, GShiftRange rows,
                                                          Outline outline);
    const std::vector<GPixelSpan>* findSpread(const ThickKey& key);
    const std::vector<GPixelSpan>& keepSpread(const ThickKey& key, std::vector<GPixelSpan> spans);
    void fillDeviceSpans(const std::vector<GPixelSpan>& spans, int dx, int dy);
    template <typename Outline>
    void drawShiftedCopies(Outline outline);
    void fillSpread(const std::vector<GPixelSpan>& onePixel);
    void spreadDevice(const std::vector<GPixelSpan>& device, int step, GShiftRange columns,
                      GShiftRange rows, std::vector<std::vector<GPixelSpan>>& residues);
    std::vector<GPixelSpan> deviceSpans(const std::vector<std::vector<GPixelSpan>>& spread,
                                        int step);
    void addResidueRow(int y, std::vector<GPixelSpan>& spans);
    GPixelBox reachableBox() const;
    GShiftRange penShifts() const;

    QImage* target;
    QPainter painter;
    QRect bounds;                  // the whole image in window pixels
    qreal strokeOffset;            // centres one-pixel strokes on their pixels above ratio 1
    bool writesPixels;             // spans go straight into the image's memory
    std::vector<QRect> spanRects;  // reused by fillSpans
    QImage scratch;                // reused by drawThick
    // Reused by drawThick: device pixels by residue as drawn, and one row's spread.
    std::vector<std::vector<GPixelSpan>> residuePixels;
    std::vector<std::pair<const GPixelSpan*, const GPixelSpan*>> residueRow;
    std::vector<int> rowCuts;
    std::vector<ThickEntry> thickSpreads;  // the last few outlines' spreads
    ThickEntry uncachedSpread;             // one too large to keep, until the next
    unsigned long long thickUses = 0;
    std::vector<ThickKey> seenThick;  // outlines drawn as copies lately, spread when seen again
    std::size_t nextSeen = 0;
    int penRgb = 0;     // penColor as 0xRRGGBB, compared before a new QColor is made
    int lineWidth = 1;  // of outlines, in window pixels
    QColor penColor{Qt::black};
    Mode mode = Mode::None;
    std::optional<GFontChoice> currentFont;
    std::optional<QFontMetrics> fontMetrics;
    TextInk textInk;
};

}  // namespace nuvik
