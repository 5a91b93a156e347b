// direction: turning by arithmetic on the numbering NORTH 0 to WEST 3.
#include "direction.h"

Direction leftFrom(Direction dir) {
    // Adding 3 rather than subtracting 1 keeps the operand of % non-negative: NORTH gives 3, WEST,
    // where -1 % 4 would be -1.
    return static_cast<Direction>((dir + 3) % 4);
}

Direction rightFrom(Direction dir) {
    return static_cast<Direction>((dir + 1) % 4);
}

Direction opposite(Direction dir) {
    return static_cast<Direction>((dir + 2) % 4);
}

Direction operator++(Direction& dir, int) {
    Direction old = dir;
    // No % 4 here: WEST must become 4, or a loop testing d <= WEST would never end.
    dir = static_cast<Direction>(dir + 1);
    return old;
}

std::string directionToString(Direction dir) {
    switch (dir) {
        case NORTH:
            return "NORTH";
        case EAST:
            return "EAST";
        case SOUTH:
            return "SOUTH";
        case WEST:
            return "WEST";
    }
    // Reached by the 4 that operator++ leaves after WEST, for example.
    return "???";
}

std::ostream& operator<<(std::ostream& os, const Direction& dir) {
    return os << directionToString(dir);
}
