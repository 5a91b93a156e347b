// gmath: the constants PI and E and angle functions in degrees.
#pragma once

#include "gtypes.h"

/// The nearest double to pi, 3.141592653589793.
inline constexpr double PI = 3.14159265358979323846;

/// The nearest double to e, 2.718281828459045.
inline constexpr double E = 2.71828182845904523536;

/// `radians` in degrees.
double toDegrees(double radians);

/// `degrees` in radians.
double toRadians(double degrees);

/**
 * The angle of the vector (x, y) in degrees, from -180 to 180, anticlockwise
 * as seen on a screen whose y axis grows downward; 0 for the zero vector.
 */
double vectorAngle(double x, double y);

/// The angle of the vector from the origin to `pt`, as `vectorAngle(x, y)`.
double vectorAngle(const GPoint& pt);

/// The length of the vector (x, y).
double vectorDistance(double x, double y);

/// The length of the vector from the origin to `pt`.
double vectorDistance(const GPoint& pt);

/// The sine of `angle` degrees.
double sinDegrees(double angle);

/// The cosine of `angle` degrees.
double cosDegrees(double angle);

/// The tangent of `angle` degrees.
double tanDegrees(double angle);
