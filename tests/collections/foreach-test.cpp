// foreach-test: FOR_EACH over the collections and standard containers.
#include "foreach.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "coord-record.h"
#include "grid.h"
#include "map.h"
#include "queue.h"
#include "set.h"
#include "stack.h"
#include "vector.h"

namespace {

// Checks FOR_EACH by collecting what the loop body sees and comparing it with an expected count or
// string. moves builds the coord vectors used by several tests, and walkOf turns a whole walk into
// one string, so element order is compared in a single step. The tests also change the source
// during the loop, because the macro is expected to walk a copy taken at the start.
Vector<coord> moves(int n) {
    Vector<coord> v;
    for (int i = 0; i < n; i++)
        v.add({i, 10 * i});
    return v;
}

}  // namespace

TEST(ForEach, VisitsEveryElementInOrder) {
    Vector<coord> v = moves(250);
    int visits = 0;
    FOR_EACH(coord c, v) {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(c, (coord{visits, 10 * visits}));
        visits++;
    }
    EXPECT_EQ(visits, 250);
}

TEST(ForEach, EmptyCollectionRunsTheBodyZeroTimes) {
    int visits = 0;
    FOR_EACH(coord c, Vector<coord>()) {
        (void)c;
        visits++;
    }
    EXPECT_EQ(visits, 0);
}

TEST(ForEach, BreakAndContinue) {
    Vector<coord> v = moves(5);
    int visits = 0;
    FOR_EACH(auto c, v) {
        (void)c;
        visits++;
        break;
    }
    EXPECT_EQ(visits, 1);

    std::string seen;
    // Row 0 is added, row 1 is odd and skipped, and row 2 is added before the break, giving "02".
    FOR_EACH(coord c, v) {
        if (c.row % 2 == 1) continue;
        seen += std::to_string(c.row);
        if (c.row == 2) break;
    }
    EXPECT_EQ(seen, "02");
}

TEST(ForEach, WalksACopyTakenAtTheStart) {
    Vector<coord> v = moves(3);
    int visits = 0;
    FOR_EACH(coord c, v) {
        v.add(c);  // reallocates the vector; the walk is unaffected
        // Overwriting the first element and growing the vector both leave the count at 3, while v
        // itself ends with 3 + 3 = 6 elements.
        v[0] = {-1, -1};
        visits++;
    }
    EXPECT_EQ(visits, 3);
    EXPECT_EQ(v.size(), 6);
}

TEST(ForEach, AssignsToAnExistingVariableAndNests) {
    std::list<std::string> words = {"a", "b"};
    std::string word;
    std::string pairs;
    FOR_EACH(word, words) {
        FOR_EACH(const std::string& other, words) {
            pairs += word + other + " ";
        }
    }
    EXPECT_EQ(pairs, "aa ab ba bb ");
    // The end of the walk assigns a value-initialised element, never seen by the body.
    EXPECT_EQ(word, "");
}

// The elements FOR_EACH hands out, joined.
template <typename Collection>
std::string walkOf(const Collection& collection) {
    std::string walked;
    FOR_EACH(auto x, collection) {
        walked += std::to_string(x);
    }
    return walked;
}

TEST(ForEach, WalksEachCollectionInItsOwnOrder) {
    // Nine values in and nine out leave the queue empty but its front moved on, so the next four
    // values straddle the end of the ring.
    Queue<int> wrapped;
    for (int i = 0; i < 9; i++)
        wrapped.enqueue(0);
    for (int i = 0; i < 9; i++)
        wrapped.dequeue();
    for (int i = 1; i <= 4; i++)
        wrapped.enqueue(i);  // the ring wraps after the first
    EXPECT_EQ(walkOf(Vector<int>{3, 1, 2}), "312");
    EXPECT_EQ(walkOf(Grid<int>{{1, 2, 3}, {4, 5, 6}}), "123456") << "row by row";
    EXPECT_EQ(walkOf(Stack<int>{1, 2, 3}), "123") << "bottom to top";
    EXPECT_EQ(walkOf(wrapped), "1234") << "front to back";
    EXPECT_EQ(walkOf(Grid<int>()), "");
}

TEST(ForEach, ChangesToAGridInTheBodyDoNotChangeTheWalk) {
    Grid<int> g = {{1, 2}, {3, 4}};
    std::string walked;
    FOR_EACH(int cell, g) {
        walked += std::to_string(cell);
        g.resize(1, 1);  // frees the cells the loop started on
    }
    EXPECT_EQ(walked, "1234");
}

TEST(ForEach, WalksTheKeysOfAMapAndTheMembersOfASetInAscendingOrder) {
    // The keys are given out of order; sorted by row, (2,0) comes last, so the break drops it and
    // nothing else.
    const Map<coord, Set<int>> failed = {{{2, 0}, {1}}, {{0, 5}, {2, 3}}, {{0, 1}, {}}};
    std::string cells;
    FOR_EACH(coord c, failed) {
        if (c.row == 2) break;
        cells += std::to_string(c.row) + "," + std::to_string(c.col) + " ";
    }
    EXPECT_EQ(cells, "0,1 0,5 ");

    std::string members;
    // Braces do not shield commas from the preprocessor, hence the parentheses around the set.
    FOR_EACH(int member, (Set<int>{9, -1, 4})) {
        if (member == 4) continue;
        members += std::to_string(member) + " ";
    }
    EXPECT_EQ(members, "-1 9 ");
}
