// gtypes: GPoint, GDimension and GRectangle, plain double-precision values.
#pragma once

#include <string>

/// A point in window pixels, y growing downward.
class GPoint {
  public:
    /// The point (0, 0).
    GPoint();

    /// The point (x, y).
    GPoint(double x, double y);

    /// The x coordinate.
    double getX() const;

    /// The y coordinate.
    double getY() const;

    /// "(x, y)", each number as `realToString` writes it.
    std::string toString() const;

  private:
    double x;
    double y;

    friend bool operator==(const GPoint& a, const GPoint& b);
    friend bool operator<(const GPoint& a, const GPoint& b);
    friend bool operator<=(const GPoint& a, const GPoint& b);
    friend bool operator>(const GPoint& a, const GPoint& b);
    friend bool operator>=(const GPoint& a, const GPoint& b);
    friend int hashCode(const GPoint& pt);
};

/// A size in window pixels.
class GDimension {
  public:
    /// The size 0 by 0.
    GDimension();

    /// The size `width` by `height`; neither is checked.
    GDimension(double width, double height);

    /// The width.
    double getWidth() const;

    /// The height.
    double getHeight() const;

    /// "(width, height)", each number as `realToString` writes it.
    std::string toString() const;

  private:
    double width;
    double height;

    friend bool operator==(const GDimension& a, const GDimension& b);
    friend bool operator<(const GDimension& a, const GDimension& b);
    friend bool operator<=(const GDimension& a, const GDimension& b);
    friend bool operator>(const GDimension& a, const GDimension& b);
    friend bool operator>=(const GDimension& a, const GDimension& b);
    friend int hashCode(const GDimension& dim);
};

/// An axis-aligned rectangle: upper-left corner (x, y), width and height.
class GRectangle {
  public:
    /// The rectangle (0, 0, 0, 0).
    GRectangle();

    /// The rectangle at (x, y) of `width` by `height`; nothing is normalised.
    GRectangle(double x, double y, double width, double height);

    /// The x coordinate of the upper-left corner.
    double getX() const;

    /// The y coordinate of the upper-left corner.
    double getY() const;

    /// The width.
    double getWidth() const;

    /// The height.
    double getHeight() const;

    /// True when the width or the height is at most 0.
    bool isEmpty() const;

    /// True when (x, y) lies inside; the left and top edges belong to the
    /// rectangle, the right and bottom edges do not.
    bool contains(double x, double y) const;

    /// True when `pt` lies inside, as `contains(pt.getX(), pt.getY())`.
    bool contains(GPoint pt) const;

    /// "(x, y, width, height)", each number as `realToString` writes it.
    std::string toString() const;

  private:
    double x;
    double y;
    double width;
    double height;

    friend bool operator==(const GRectangle& a, const GRectangle& b);
    friend bool operator<(const GRectangle& a, const GRectangle& b);
    friend bool operator<=(const GRectangle& a, const GRectangle& b);
    friend bool operator>(const GRectangle& a, const GRectangle& b);
    friend bool operator>=(const GRectangle& a, const GRectangle& b);
    friend int hashCode(const GRectangle& rect);
};

/// @name Comparisons
/// Equality compares every field; the orderings are lexicographic over the
/// fields in declaration order (x before y, width before height).
/// @{
bool operator==(const GPoint& a, const GPoint& b);
bool operator!=(const GPoint& a, const GPoint& b);
bool operator<(const GPoint& a, const GPoint& b);
bool operator<=(const GPoint& a, const GPoint& b);
bool operator>(const GPoint& a, const GPoint& b);
bool operator>=(const GPoint& a, const GPoint& b);

bool operator==(const GDimension& a, const GDimension& b);
bool operator!=(const GDimension& a, const GDimension& b);
bool operator<(const GDimension& a, const GDimension& b);
bool operator<=(const GDimension& a, const GDimension& b);
bool operator>(const GDimension& a, const GDimension& b);
bool operator>=(const GDimension& a, const GDimension& b);

bool operator==(const GRectangle& a, const GRectangle& b);
bool operator!=(const GRectangle& a, const GRectangle& b);
bool operator<(const GRectangle& a, const GRectangle& b);
bool operator<=(const GRectangle& a, const GRectangle& b);
bool operator>(const GRectangle& a, const GRectangle& b);
bool operator>=(const GRectangle& a, const GRectangle& b);
/// @}

/// @name Hashing
/// A non-negative hash consistent with `==`: the XOR of the 32-bit halves of
/// every field's bit pattern, sign bit cleared.
/// @{
int hashCode(const GPoint& pt);
int hashCode(const GDimension& dim);
int hashCode(const GRectangle& rect);
/// @}
