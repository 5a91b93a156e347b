// unordered-sort: Vector::sort on a type without operator<; must fail with
// one plain message.
#include "vector.h"

struct Point {
    int x;
};

int main() {
    Vector<Point> points = {Point{2}, Point{1}};
    points.sort();
}
