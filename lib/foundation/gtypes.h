// gtypes: GPoint, GDimension and GRectangle, plain double-precision values.
#pragma once

// The library's headers are C++20; a program compiled for an older standard
// is told so before it meets the first construct that needs it.
#if __cplusplus < 202002L
#error "Nuvik needs C++20 or later: compile with -std=c++20 (or -std=c++23)"
#endif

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
/// fields in declaration order (x before y, width before height). As with
/// doubles, a value holding NaN is unequal to everything, itself included; in
/// an ordering, a NaN field before the last decides nothing and the walk moves on.
/// @{

/// True when x and y both compare equal.
bool operator==(const GPoint& a, const GPoint& b);
/// The negation of `a == b`.
bool operator!=(const GPoint& a, const GPoint& b);
/// Lexicographic: x decides unless equal, then y.
bool operator<(const GPoint& a, const GPoint& b);
/// As `<`, with `<=` at y; not defined through `==`.
bool operator<=(const GPoint& a, const GPoint& b);
/// Lexicographic: x decides unless equal, then y.
bool operator>(const GPoint& a, const GPoint& b);
/// As `>`, with `>=` at y; not defined through `==`.
bool operator>=(const GPoint& a, const GPoint& b);

/// True when width and height both compare equal.
bool operator==(const GDimension& a, const GDimension& b);
/// The negation of `a == b`.
bool operator!=(const GDimension& a, const GDimension& b);
/// Lexicographic: width decides unless equal, then height.
bool operator<(const GDimension& a, const GDimension& b);
/// As `<`, with `<=` at height; not defined through `==`.
bool operator<=(const GDimension& a, const GDimension& b);
/// Lexicographic: width decides unless equal, then height.
bool operator>(const GDimension& a, const GDimension& b);
/// As `>`, with `>=` at height; not defined through `==`.
bool operator>=(const GDimension& a, const GDimension& b);

/// True when x, y, width and height all compare equal.
bool operator==(const GRectangle& a, const GRectangle& b);
/// The negation of `a == b`.
bool operator!=(const GRectangle& a, const GRectangle& b);
/// Lexicographic over x, y, width, height.
bool operator<(const GRectangle& a, const GRectangle& b);
/// As `<`, with `<=` at height; not defined through `==`.
bool operator<=(const GRectangle& a, const GRectangle& b);
/// Lexicographic over x, y, width, height.
bool operator>(const GRectangle& a, const GRectangle& b);
/// As `>`, with `>=` at height; not defined through `==`.
bool operator>=(const GRectangle& a, const GRectangle& b);
/// @}

/// @name Hashing
/// A non-negative hash consistent with `==` for values without NaN: the XOR
/// of the 32-bit halves of every field's bit pattern, sign bit cleared. The
/// field order does not count, so (x, y) and (y, x) hash alike.
/// @{

/// The hash of a point; 0 whenever x equals y.
int hashCode(const GPoint& pt);
/// The hash of a size; 0 whenever width equals height.
int hashCode(const GDimension& dim);
/// The hash of a rectangle.
int hashCode(const GRectangle& rect);
/// @}
