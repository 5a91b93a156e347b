// gmath: angle math in degrees with the screen's downward y axis.
#include "gmath.h"

#include <cmath>

double toDegrees(double radians) {
    return radians * 180 / PI;
}

double toRadians(double degrees) {
    return degrees * PI / 180;
}

double vectorAngle(double x, double y) {
    if (x == 0 && y == 0) return 0;
    // y is negated so the angle runs anticlockwise on screen; -0 for y == 0
    // makes the negative x axis come out as -180.
    return toDegrees(std::atan2(-y, x));
}

double vectorAngle(const GPoint& pt) {
    return vectorAngle(pt.getX(), pt.getY());
}

double vectorDistance(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double vectorDistance(const GPoint& pt) {
    return vectorDistance(pt.getX(), pt.getY());
}

double sinDegrees(double angle) {
    return std::sin(toRadians(angle));
}

double cosDegrees(double angle) {
    return std::cos(toRadians(angle));
}

double tanDegrees(double angle) {
    return std::tan(toRadians(angle));
}
