// direction: the four compass directions with turning and printing.
#pragma once

#include <ostream>
#include <string>

/**
 * A compass direction; turning is arithmetic on these values. The fixed
 * underlying type lets a variable hold 4, the value one step past WEST.
 */
enum Direction : int { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };

/// The direction a quarter turn anticlockwise from `dir`.
Direction leftFrom(Direction dir);

/// The direction a quarter turn clockwise from `dir`.
Direction rightFrom(Direction dir);

/// The reverse of `dir`.
Direction opposite(Direction dir);

/**
 * Advances `dir` by one without wrapping and returns its old value, so that
 * `for (Direction d = NORTH; d <= WEST; d++)` visits the four directions.
 */
Direction operator++(Direction& dir, int);

/// "NORTH", "EAST", "SOUTH" or "WEST"; "???" for any other value.
std::string directionToString(Direction dir);

/// Writes `directionToString(dir)` to `os`.
std::ostream& operator<<(std::ostream& os, const Direction& dir);
