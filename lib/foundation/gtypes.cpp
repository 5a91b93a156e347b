// gtypes: the geometry values' comparisons, hashes and text forms.
#include "gtypes.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "strlib.h"

namespace {

// Lexicographic walks over the fields in declaration order. At each field but
// the last, a strict difference decides; a tie (or a NaN, where both tests
// fail) moves on. The last field decides with the operator's own test.
bool walkLess(std::initializer_list<double> a, std::initializer_list<double> b, bool orEqual) {
    const double* pa = a.begin();
    const double* pb = b.begin();
    // Both lists need the same number of fields, and at least one: only the size of a is read, and
    // 0 - 1 would wrap round to a huge index.
    std::size_t last = a.size() - 1;
    for (std::size_t i = 0; i < last; i++) {
        // For (1, 5) against (2, 0), 1 < 2 answers true at the first field and the 5 and 0 are
        // never looked at.
        if (pa[i] < pb[i]) return true;
        if (pa[i] > pb[i]) return false;
    }
    // Reached when no earlier field decided: (1, 2) against itself compares 2 with 2, true with
    // orEqual and false without. A NaN in the last field gives false either way.
    return orEqual ? pa[last] <= pb[last] : pa[last] < pb[last];
}

// A walk of its own, not the negation of walkLess: with a NaN in the last field both walks must
// answer false, and a negation would turn one of them true.
bool walkGreater(std::initializer_list<double> a, std::initializer_list<double> b, bool orEqual) {
    const double* pa = a.begin();
    const double* pb = b.begin();
    std::size_t last = a.size() - 1;
    for (std::size_t i = 0; i < last; i++) {
        if (pa[i] > pb[i]) return true;
        if (pa[i] < pb[i]) return false;
    }
    return orEqual ? pa[last] >= pb[last] : pa[last] > pb[last];
}

int hashFields(std::initializer_list<double> fields) {
    std::uint32_t hash = 0;
    for (double field : fields) {
        std::uint64_t bits;
        // Copies the raw bits; a cast would convert the number instead and lose its fraction.
        std::memcpy(&bits, &field, sizeof bits);
        // The field 1.0 has the bits 0x3FF0000000000000 and folds to 0x3FF00000; 2.0 folds to
        // 0x40000000, so the point (1, 2) hashes to 0x7FF00000.
        hash ^= static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
    }
    // The mask keeps the value within the range of int. It also drops the fields' own signs, so
    // (-1, 0) and (1, 0) hash alike.
    return static_cast<int>(hash & 0x7FFFFFFF);
}

std::string listFields(std::initializer_list<double> fields) {
    std::string text = "(";
    for (double field : fields) {
        // Before the first field the text is just the opening bracket, so no comma goes in front
        // of it.
        if (text.size() > 1) text += ", ";
        text += realToString(field);
    }
    return text + ")";
}

}  // namespace

GPoint::GPoint() : x(0), y(0) {}

GPoint::GPoint(double xc, double yc) : x(xc), y(yc) {}

double GPoint::getX() const {
    return x;
}

double GPoint::getY() const {
    return y;
}

std::string GPoint::toString() const {
    return listFields({x, y});
}

GDimension::GDimension() : width(0), height(0) {}

GDimension::GDimension(double w, double h) : width(w), height(h) {}

double GDimension::getWidth() const {
    return width;
}

double GDimension::getHeight() const {
    return height;
}

std::string GDimension::toString() const {
    return listFields({width, height});
}

GRectangle::GRectangle() : x(0), y(0), width(0), height(0) {}

GRectangle::GRectangle(double xc, double yc, double w, double h)
    : x(xc), y(yc), width(w), height(h) {}

double GRectangle::getX() const {
    return x;
}

double GRectangle::getY() const {
    return y;
}

double GRectangle::getWidth() const {
    return width;
}

double GRectangle::getHeight() const {
    return height;
}

bool GRectangle::isEmpty() const {
    // A NaN fails both tests, so a NaN width with a positive height does not count as empty.
    return width <= 0 || height <= 0;
}

bool GRectangle::contains(double px, double py) const {
    // The rectangle (10, 10, 5, 5) holds (10, 10) but not (15, 12), so of two rectangles side by
    // side only one claims their shared edge. With a width or height of 0 or less no point passes.
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool GRectangle::contains(GPoint pt) const {
    return contains(pt.getX(), pt.getY());
}

std::string GRectangle::toString() const {
    return listFields({x, y, width, height});
}

bool operator==(const GPoint& a, const GPoint& b) {
    return a.x == b.x && a.y == b.y;
}

bool operator!=(const GPoint& a, const GPoint& b) {
    return !(a == b);
}

bool operator<(const GPoint& a, const GPoint& b) {
    // The braced lists live until the call returns, which is as long as the walk points into them.
    return walkLess({a.x, a.y}, {b.x, b.y}, false);
}

bool operator<=(const GPoint& a, const GPoint& b) {
    // Because a NaN in x is passed over, (NaN, 1) <= (NaN, 1) is true although == says false.
    return walkLess({a.x, a.y}, {b.x, b.y}, true);
}

bool operator>(const GPoint& a, const GPoint& b) {
    return walkGreater({a.x, a.y}, {b.x, b.y}, false);
}

bool operator>=(const GPoint& a, const GPoint& b) {
    return walkGreater({a.x, a.y}, {b.x, b.y}, true);
}

int hashCode(const GPoint& pt) {
    return hashFields({pt.x, pt.y});
}

bool operator==(const GDimension& a, const GDimension& b) {
    return a.width == b.width && a.height == b.height;
}

bool operator!=(const GDimension& a, const GDimension& b) {
    return !(a == b);
}

bool operator<(const GDimension& a, const GDimension& b) {
    // Width outranks height whatever the area: 3 by 100 comes before 4 by 1.
    return walkLess({a.width, a.height}, {b.width, b.height}, false);
}

bool operator<=(const GDimension& a, const GDimension& b) {
    return walkLess({a.width, a.height}, {b.width, b.height}, true);
}

bool operator>(const GDimension& a, const GDimension& b) {
    return walkGreater({a.width, a.height}, {b.width, b.height}, false);
}

bool operator>=(const GDimension& a, const GDimension& b) {
    return walkGreater({a.width, a.height}, {b.width, b.height}, true);
}

int hashCode(const GDimension& dim) {
    return hashFields({dim.width, dim.height});
}

bool operator==(const GRectangle& a, const GRectangle& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool operator!=(const GRectangle& a, const GRectangle& b) {
    return !(a == b);
}

bool operator<(const GRectangle& a, const GRectangle& b) {
    // Position outranks size: only rectangles that tie on x and y are ordered by their width, then
    // height.
    return walkLess({a.x, a.y, a.width, a.height}, {b.x, b.y, b.width, b.height}, false);
}

bool operator<=(const GRectangle& a, const GRectangle& b) {
    return walkLess({a.x, a.y, a.width, a.height}, {b.x, b.y, b.width, b.height}, true);
}

bool operator>(const GRectangle& a, const GRectangle& b) {
    return walkGreater({a.x, a.y, a.width, a.height}, {b.x, b.y, b.width, b.height}, false);
}

bool operator>=(const GRectangle& a, const GRectangle& b) {
    return walkGreater({a.x, a.y, a.width, a.height}, {b.x, b.y, b.width, b.height}, true);
}

int hashCode(const GRectangle& rect) {
    // Equal fields cancel in pairs wherever they stand, so (1, 2, 1, 2) hashes to 0.
    return hashFields({rect.x, rect.y, rect.width, rect.height});
}
