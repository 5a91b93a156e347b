// unprintable-element: printing a collection of a type without operator<<,
// nested inside another collection; must fail with one plain message.
#include <iostream>

#include "map.h"
#include "vector.h"

struct Point {
    int x;
};

int main() {
    Map<int, Vector<Point>> paths;
    paths[1].add(Point{2});
    std::cout << paths << std::endl;
}
