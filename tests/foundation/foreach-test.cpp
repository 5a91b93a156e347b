// foreach-test: FOR_EACH over vectors, maps, sets and standard containers.
#include "foreach.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "map.h"
#include "set.h"
#include "vector.h"
#include "coord-record.h"

namespace {

// Each element is {i, 10 * i}, so its index alone predicts it: moves(3) holds {0, 0}, {1, 10} and
// {2, 20}.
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
        // The visit count doubles as the expected index, so a skipped, repeated or reordered
        // element fails here.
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
        // Must end the whole walk, not just one step of it: five elements, one visit.
        break;
    }
    EXPECT_EQ(visits, 1);

    std::string seen;
    // Row 0 is added, 1 is skipped, 2 is added and ends the walk, so 3 and 4 are never reached.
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
        v[0] = {-1, -1};
        visits++;
    }
    // Each of the three visits adds one element, so the vector ends at 3 + 3 = 6 while the walk
    // keeps to its first three.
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

TEST(ForEach, WalksTheKeysOfAMapAndTheMembersOfASetInAscendingOrder) {
    // The keys are given out of order, and {0, 1} maps to an empty set: it is still visited, since
    // only keys count.
    const Map<coord, Set<int>> failed = {{{2, 0}, {1}}, {{0, 5}, {2, 3}}, {{0, 1}, {}}};
    std::string cells;
    FOR_EACH(coord c, failed) {
        if (c.row == 2) break;
        cells += std::to_string(c.row) + "," + std::to_string(c.col) + " ";
    }
    EXPECT_EQ(cells, "0,1 0,5 ");

    std::string members;
    // The parentheses keep the commas in the braces from splitting the macro's arguments.
    FOR_EACH(int member, (Set<int>{9, -1, 4})) {
        if (member == 4) continue;
        members += std::to_string(member) + " ";
    }
    EXPECT_EQ(members, "-1 9 ");
}
