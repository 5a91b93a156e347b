// set-test: Set<T> on Map<T, bool>: members, algebra, walks and text.
#include "set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "errortest.h"
#include "map-inspector.h"

namespace {

// The vector is filled through the set's own iterators, so comparing it with an expected vector
// checks the walking order as well as the members.
std::vector<int> membersOf(const Set<int>& s) {
    return std::vector<int>(s.begin(), s.end());
}

Set<int> setOf(const std::vector<int>& members) {
    Set<int> s;
    for (int member : members)
        s.add(member);
    return s;
}

// The upper bound is left out: range(0, 50) holds 0 to 49, which is 50 members. With from >= to
// the set stays empty.
Set<int> range(int from, int to) {
    Set<int> s;
    for (int i = from; i < to; i++)
        s.add(i);
    return s;
}

// A set's tree is balanced and walks in ascending order.
void expectSound(const Set<int>& s) {
    // The checks go to the map beneath the set, because a tree can hold the right members and
    // still be out of balance. A negative height counts as a failure here.
    const Map<int, bool>& tree = MapInspector::mapOf(s);
    EXPECT_GE(MapInspector::checkedHeight(tree), 0);
    std::vector<int> members = MapInspector::inorderKeys(tree);
    // greater_equal stops at the first neighbour that is not strictly larger, so a repeated key
    // fails as well as a descending one: 1, 3, 3 is caught at the first 3. An empty or one-key
    // tree has no pairs and passes.
    EXPECT_TRUE(std::adjacent_find(members.begin(), members.end(), std::greater_equal<int>()) ==
                members.end());
    EXPECT_EQ(static_cast<int>(members.size()), s.size());
}

}  // namespace

using SetTest = CatchableErrors;

TEST(Set, AddingAMemberTwiceKeepsOne) {
    Set<int> s;
    EXPECT_TRUE(s.isEmpty());
    s.add(3);
    s.add(3);
    // Both += calls on the next line must act on s itself. If += returned a copy, 6 would be lost
    // and the size would be 3.
    s += 4;
    (s += 5) += 6;
    EXPECT_EQ(s.size(), 4);
    for (int member : {3, 4, 5, 6})
        EXPECT_TRUE(s.contains(member));
    EXPECT_FALSE(s.contains(7));
}

TEST(Set, AssignedAndCopiedSetsAreIndependent) {
    Set<std::string> a;
    a += "x";
    Set<std::string> b;
    b += "y";
    // Assignment replaces the old members rather than merging them, so "y" must be gone.
    b = a;
    EXPECT_TRUE(b.contains("x"));
    EXPECT_FALSE(b.contains("y"));
    // Each side is changed after the assignment, so a tree shared in either direction would show
    // up in the other set.
    b += "z";
    a += "w";
    EXPECT_FALSE(a.contains("z"));
    EXPECT_FALSE(b.contains("w"));

    Set<std::string> c(a);
    c += "only-c";
    EXPECT_FALSE(a.contains("only-c"));
    EXPECT_TRUE(c.contains("w"));
}

TEST(Set, AlgebraOnSmallSets) {
    struct Case {
        std::vector<int> a, b;
        std::vector<int> both, common, aOnly;
        bool aInB, bInA;
    };
    // Members are listed ascending and without repeats, because the walks are compared with these
    // vectors as they stand.
    const std::vector<Case> cases = {
        {{}, {}, {}, {}, {}, true, true},
        {{1, 2}, {}, {1, 2}, {}, {1, 2}, false, true},
        {{}, {1, 2}, {1, 2}, {}, {}, true, false},
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {}, true, true},
        {{1, 3, 5}, {2, 4, 6}, {1, 2, 3, 4, 5, 6}, {}, {1, 3, 5}, false, false},
        {{1, 2, 3, 4}, {3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {3, 4}, {1, 2}, false, false},
        {{2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}, {2, 3}, {}, true, false},
        {{1, 2, 3, 4}, {4}, {1, 2, 3, 4}, {4}, {1, 2, 3}, false, true},
        {{-5, 0, 9}, {9, 10}, {-5, 0, 9, 10}, {9}, {-5, 0}, false, false},
        {{7}, {8}, {7, 8}, {}, {7}, false, false},
    };
    for (const Case& c : cases) {
        Set<int> a = setOf(c.a), b = setOf(c.b);
        SCOPED_TRACE(a.toString() + " and " + b.toString());
        EXPECT_EQ(membersOf(a + b), c.both);
        EXPECT_EQ(membersOf(a * b), c.common);
        EXPECT_EQ(membersOf(a - b), c.aOnly);
        EXPECT_EQ(a.isSubsetOf(b), c.aInB);
        EXPECT_EQ(b.isSubsetOf(a), c.bInA);
        // Equality is inclusion both ways. For {2, 3} and {1, 2, 3, 4} only the first inclusion
        // holds, so == must be false.
        EXPECT_EQ(a == b, c.aInB && c.bInA);
        EXPECT_EQ(a != b, !(c.aInB && c.bInA));

        // The compound operators change their left side, so each gets its own copy and a can still
        // be compared with its row below.
        Set<int> sum = a, product = a, rest = a;
        sum += b;
        product *= b;
        rest -= b;
        EXPECT_EQ(membersOf(sum), c.both);
        EXPECT_EQ(membersOf(product), c.common);
        EXPECT_EQ(membersOf(rest), c.aOnly);
        EXPECT_EQ(membersOf(a), c.a);  // the operands are unchanged
        EXPECT_EQ(membersOf(b), c.b);
        for (const Set<int>* result : {&sum, &product, &rest})
            expectSound(*result);
    }
}

TEST(Set, AlgebraWithASingleValue) {
    const Set<int> s = {1, 3, 5};
    EXPECT_EQ(membersOf(s + 4), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(membersOf(s + 3), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(membersOf(s * 3), (std::vector<int>{3}));
    EXPECT_EQ(membersOf(s * 4), (std::vector<int>{}));
    EXPECT_EQ(membersOf(s - 3), (std::vector<int>{1, 5}));
    EXPECT_EQ(membersOf(s - 4), (std::vector<int>{1, 3, 5}));

    Set<int> t = s;
    (t += 9) -= 1;
    // From {1, 3, 5}, adding 9 and removing 1 leaves {3, 5, 9}, provided that += hands back t
    // itself.
    EXPECT_EQ(membersOf(t), (std::vector<int>{3, 5, 9}));
    t *= 5;
    EXPECT_EQ(membersOf(t), (std::vector<int>{5}));
    t *= 6;
    EXPECT_TRUE(t.isEmpty());

    // A value that lives in the set itself.
    Set<std::string> words = {"apple", "fig"};
    // The argument is a reference to a member of the set being reduced. It must stay readable
    // until the operator has finished with it, even though "fig" is dropped on the way.
    words *= *words.begin();
    EXPECT_EQ(words.toString(), "{\"apple\"}");
    words -= *words.begin();
    EXPECT_TRUE(words.isEmpty());
}

TEST(Set, AlgebraOfASetWithItself) {
    Set<int> s = range(0, 50);
    // Here the argument is the very set being changed, so an operator that walks one while
    // altering the other would trip over its own edits.
    s += s;
    EXPECT_EQ(s.size(), 50);
    s *= s;
    EXPECT_EQ(s.size(), 50);
    EXPECT_TRUE(s.isSubsetOf(s));
    s -= s;
    EXPECT_TRUE(s.isEmpty());
}

TEST(Set, SeededAlgebraAgreesWithTheStandardAlgorithms) {
    // Sizes from 0 to a few thousand on both sides reach the walks in step
    // and the lookups of a small set's members in a large one.
    std::mt19937 random(31337);
    // The fixed seed makes each run draw the same sequence, so a failing round can be repeated.
    for (int round = 0; round < 300; round++) {
        int sizes[2] = {static_cast<int>(random() % 6), static_cast<int>(random() % 3000)};
        if (random() % 2) std::swap(sizes[0], sizes[1]);
        // This comes after the swap, so it resizes whichever side landed first: up to 299 draws
        // against either a tiny set or one of up to 2999.
        if (round % 3 == 0) sizes[0] = static_cast<int>(random() % 300);
        // Members fall in 0 to spread - 1, and the 1 + keeps the modulus below from being zero. A
        // small spread makes many draws repeat, so sizes are upper limits: with spread 1 a
        // non-empty set is just {0}.
        int spread = 1 + static_cast<int>(random() % 4000);
        std::set<int> models[2];
        Set<int> sets[2];
        for (int side = 0; side < 2; side++) {
            for (int i = 0; i < sizes[side]; i++) {
                int member = static_cast<int>(random() % spread);
                models[side].insert(member);
                sets[side].add(member);
            }
        }
        std::vector<int> both, common, aOnly;
        std::set_union(models[0].begin(), models[0].end(), models[1].begin(), models[1].end(),
                       std::back_inserter(both));
        std::set_intersection(models[0].begin(), models[0].end(), models[1].begin(),
                              models[1].end(), std::back_inserter(common));
        std::set_difference(models[0].begin(), models[0].end(), models[1].begin(), models[1].end(),
                            std::back_inserter(aOnly));
        // std::includes takes the containing range first, so models[1] leads when asking whether a
        // lies within b.
        bool subset =
            std::includes(models[1].begin(), models[1].end(), models[0].begin(), models[0].end());
        const Set<int>& a = sets[0];
        const Set<int>& b = sets[1];
        ASSERT_EQ(membersOf(a + b), both);
        ASSERT_EQ(membersOf(a * b), common);
        // Intersection is symmetric, so swapping the operands must give the same members while
        // putting the larger set on the other side.
        ASSERT_EQ(membersOf(b * a), common);
        ASSERT_EQ(membersOf(a - b), aOnly);
        ASSERT_EQ(a.isSubsetOf(b), subset);
        Set<int> sum = a, product = a, rest = a;
        sum += b;
        product *= b;
        rest -= b;
        ASSERT_EQ(membersOf(sum), both);
        ASSERT_EQ(membersOf(product), common);
        ASSERT_EQ(membersOf(rest), aOnly);
        expectSound(a + b);
        expectSound(product);
        expectSound(rest);
    }
}

TEST(Set, WalksAfterSeededInsertsAndRemovesMatchStdSet) {
    std::mt19937 random(99);
    Set<int> s;
    std::set<int> model;
    for (int step = 0; step < 20000; step++) {
        // With 20000 steps over 700 values, many adds meet a member already there and many removes
        // meet one that is absent.
        int member = static_cast<int>(random() % 700);
        if (random() % 3 == 0) {
            s.remove(member);
            model.erase(member);
        } else {
            s.add(member);
            model.insert(member);
        }
    }
    EXPECT_EQ(membersOf(s), std::vector<int>(model.begin(), model.end()));
    expectSound(s);
    EXPECT_EQ(s.first(), *model.begin());
    s.clear();
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.size(), 0);
    s.add(1);  // usable after clear
    EXPECT_EQ(membersOf(s), (std::vector<int>{1}));
}

TEST(Set, RangeForWalksInAscendingOrder) {
    Set<std::string> words = {"pear", "apple", "fig", "apple"};
    EXPECT_EQ(words.size(), 3);
    std::string walked;
    for (const std::string& word : words)
        walked += word + " ";
    EXPECT_EQ(walked, "apple fig pear ");
    // Checked at compile time: a walk hands out const references, so a member cannot be altered in
    // place and break the order of the tree.
    static_assert(std::is_same_v<decltype(*words.begin()), const std::string&>);
}

// This test needs the fixture because it provokes errors. GoogleTest does not let TEST and TEST_F
// share a suite name, hence SetTest beside Set.
TEST_F(SetTest, FirstIsTheSmallestMember) {
    EXPECT_EQ((Set<int>{4, -2, 9}).first(), -2);
    EXPECT_EQ((Set<std::string>{"b", "a"}).first(), "a");
    Set<int> empty;
    EXPECT_EQ(errorMessageOf([&] { empty.first(); }),
              "first: Attempting to read the first element of an empty set");
    // A set emptied by removal must report the same error as one that never had a member.
    Set<int> emptied = {1};
    emptied.remove(1);
    EXPECT_EQ(errorMessageOf([&] { emptied.first(); }),
              "first: Attempting to read the first element of an empty set");
}

TEST(Set, PrintsItsMembersInOrder) {
    EXPECT_EQ((Set<int>{3, 1, 2}).toString(), "{1, 2, 3}");
    EXPECT_EQ(Set<int>().toString(), "{}");
    EXPECT_EQ((Set<std::string>{"b", "a\t"}).toString(), "{\"a\\t\", \"b\"}");
    // The quote character has a lower code than 'y', so it comes first, and it is escaped in the
    // text.
    EXPECT_EQ((Set<char>{'y', '\''}).toString(), "{'\\'', 'y'}");
    std::ostringstream out;
    // The trailing "." shows that << returns the stream for further output.
    out << Set<double>{2.5, -1} << ".";
    EXPECT_EQ(out.str(), "{-1, 2.5}.");
}

TEST(Set, RemoveOfANonMemberChangesNothing) {
    Set<int> s = {1, 2};
    s.remove(3);
    s -= 4;
    EXPECT_EQ(membersOf(s), (std::vector<int>{1, 2}));
}
