// vector-test: Vector<T>.
#include "vector.h"
#include "grid.h"
#include "stack.h"
#include "queue.h"
#include "map.h"
#include "set.h"
#include "foreach.h"
#include "strlib.h"
#include "zintu-types.h"

#include <gtest/gtest.h>

TEST(Vector, Smoke) {
    Vector<coord> v;
    for (int i = 0; i < 300; i++)
        v.add({i, i});
    int n = 0;
    FOR_EACH(coord c, v) {
        EXPECT_EQ(c.row, n);
        n++;
    }
    EXPECT_EQ(n, 300);
    Grid<char> g;
    g.resize(2, 3);
    g[1][2] = 'x';
    Stack<int> s;
    s.push(1);
    Queue<int> q;
    for (int i = 0; i < 50; i++)
        q.enqueue(i);
    Map<coord, Set<int>> m;
    m[{1, 2}] += 3;
    Map<std::string, int> ms;
    ms["a"] = 1;
    EXPECT_TRUE((m[{1, 2}].contains(3)));
    EXPECT_EQ(realToString(1e6), "1E+06");
}
