// map-test: Map<K, V> lookups, insertion, balance and copies.
#include "map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "set.h"
#include "coord-record.h"

TEST(Map, EmptyMapHasNoKeys) {
    Map<int, int> m;
    EXPECT_EQ(m.size(), 0);
    EXPECT_TRUE(m.isEmpty());
    EXPECT_FALSE(m.containsKey(0));
    EXPECT_EQ(MapInspector::checkedHeight(m), 0);
}

TEST(Map, IndexingAnAbsentKeyInsertsAValueInitialisedValue) {
    Map<std::string, int> counts;
    // Reading is enough to insert: the size is 1 before anything is assigned.
    EXPECT_EQ(counts["red"], 0);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_TRUE(counts.containsKey("red"));
    counts["red"] += 5;
    EXPECT_EQ(counts["red"], 5);
    EXPECT_EQ(counts.size(), 1);

    Map<int, bool> flags;
    EXPECT_FALSE(flags[3]);

    Map<coord, Set<int>> failed;
    // This query already inserts an empty set under {1, 2}; the += below finds that same entry, so
    // the size stays 1. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    EXPECT_FALSE((failed[{1, 2}].contains(0)));
    failed[{1, 2}] += 7;
    EXPECT_TRUE((failed[{1, 2}].contains(7)));
    EXPECT_EQ(failed.size(), 1);
}

TEST(Map, PutReplacesAnExistingValue) {
    Map<int, std::string> m;
    m.put(1, "one");
    m.put(1, "uno");
    EXPECT_EQ(m.size(), 1);
    EXPECT_EQ(m[1], "uno");
    // put copies the value before inserting, so a value taken from the map
    // itself survives the insertion.
    m.put(2, m[1]);
    EXPECT_EQ(m[2], "uno");
}

TEST(Map, SmallInsertionOrdersRotateToABalancedTriple) {
    // The first two orders need a single rotation, the next two a double one, and the last two
    // none, as 2 is already the root.
    const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3, 2, 1}, {3, 1, 2},
                                                  {1, 3, 2}, {2, 1, 3}, {2, 3, 1}};
    for (const auto& order : orders) {
        Map<int, int> m;
        for (int key : order)
            m[key] = key;
        // Preorder lists the root first, so it shows the shape; ascending order would be 1, 2, 3
        // for any valid tree.
        EXPECT_EQ(MapInspector::preorderKeys(m), (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(MapInspector::preorderBalance(m), (std::vector<int>{0, 0, 0}));
    }
}

TEST(Map, AscendingThousandKeysGiveHeightTen) {
    Map<int, int> m;
    for (int i = 1; i <= 1000; i++)
        m.put(i, -i);
    EXPECT_EQ(m.size(), 1000);
    // Ten is the least possible height: nine levels hold at most 2^9 - 1 = 511 keys, ten hold
    // 1023.
    EXPECT_EQ(MapInspector::checkedHeight(m), 10);
    for (int i = 1; i <= 1000; i++)
        ASSERT_EQ(m[i], -i);
    EXPECT_FALSE(m.containsKey(0));
    EXPECT_FALSE(m.containsKey(1001));
}

TEST(Map, EveryInsertionOrderOfSevenKeysStaysBalanced) {
    // All 5040 orders reach every single and double rotation with each
    // balance of the grandchild.
    std::vector<int> order = {1, 2, 3, 4, 5, 6, 7};
    do {
        Map<int, int> m;
        for (int key : order) {
            m[key] = key;
            // Checked after each insertion, since a later rotation could hide a broken balance.
            ASSERT_GE(MapInspector::checkedHeight(m), 0);
        }
        // A balanced tree of five levels needs at least 12 keys, so seven keys fit in four levels
        // at most.
        ASSERT_LE(MapInspector::checkedHeight(m), 4);
        std::vector<int> keys = MapInspector::preorderKeys(m);
        // Preorder depends on the insertion order; sorting leaves only whether a key was lost or
        // doubled.
        std::sort(keys.begin(), keys.end());
        ASSERT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Map, RandomInsertionsAgreeWithStdMap) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> keys(-5000, 5000);
    Map<int, int> m;
    std::map<int, int> reference;
    // 20000 draws from 10001 possible keys repeat many of them, so += meets both absent and
    // present keys.
    for (int i = 0; i < 20000; i++) {
        int key = keys(random);
        m[key] += 1;
        reference[key] += 1;
    }
    EXPECT_EQ(m.size(), static_cast<int>(reference.size()));
    int height = MapInspector::checkedHeight(m);
    EXPECT_GE(height, 0);
    // The height limit of a balanced tree, about 1.44 * log2(n + 2), slightly rounded up. Even
    // with all 10001 keys present it allows only 19 levels.
    EXPECT_LE(height, 1.45 * std::log2(m.size() + 2));
    // Runs one past each end of the drawn range, so at least two keys are certainly absent.
    for (int key = -5001; key <= 5001; key++) {
        ASSERT_EQ(m.containsKey(key), reference.count(key) == 1) << key;
        // Indexing inserts absent keys in both maps, so values are read only for keys known to be
        // present.
        if (reference.count(key)) {
            ASSERT_EQ(m[key], reference[key]);
        }
    }
}

TEST(Map, CoordKeysOrderRowFirst) {
    Map<coord, int> m;
    m[{1, 0}] = 10;
    m[{0, 5}] = 5;
    m[{0, 5}] = 6;  // same row and column: the same key
    EXPECT_EQ(m.size(), 2);
    // {1, 0} came first and stays the root. Preorder does not tell on which side {0, 5} hangs; the
    // comparisons below settle the order.
    EXPECT_EQ(MapInspector::preorderKeys(m), (std::vector<coord>{{1, 0}, {0, 5}}));
    EXPECT_TRUE(coord({0, 5}) < coord({1, 0}));
    EXPECT_FALSE(coord({1, 0}) < coord({0, 5}));
    // A key must not be less than itself: two keys count as the same when neither is less than the
    // other.
    EXPECT_FALSE(coord({2, 2}) < coord({2, 2}));
}

TEST(Map, ReferencesSurviveLaterInsertions) {
    Map<std::string, int> m;
    // The 500 insertions below rebalance the tree many times. The reference holds only if
    // rotations relink nodes and leave the values where they are.
    int& first = m["first"];
    for (int i = 0; i < 500; i++)
        m["k" + std::to_string(i)] = i;
    first = 99;
    EXPECT_EQ(m["first"], 99);
}

TEST(Map, CopiesAreDeepWithTheSameShape) {
    Map<std::string, int> source;
    for (int i = 0; i < 50; i++)
        source["key" + std::to_string(i)] = i;
    Map<std::string, int> copy(source);
    // In a search tree the preorder keys fix the whole shape, so equal lists mean equal trees.
    EXPECT_EQ(MapInspector::preorderKeys(copy), MapInspector::preorderKeys(source));
    EXPECT_EQ(MapInspector::preorderBalance(copy), MapInspector::preorderBalance(source));
    copy["key0"] = -1;
    copy["new"] = 1;
    EXPECT_EQ(source["key0"], 0);
    EXPECT_FALSE(source.containsKey("new"));

    Map<std::string, int> assigned;
    assigned["old"] = 1;
    assigned = source;
    // Assignment replaces the contents and does not merge them.
    EXPECT_FALSE(assigned.containsKey("old"));
    EXPECT_EQ(assigned.size(), source.size());
    const auto& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.size(), source.size());
    // Clearing the source after the assignment shows that the two maps share no nodes.
    source.clear();
    EXPECT_EQ(source.size(), 0);
    EXPECT_FALSE(source.containsKey("key1"));
    EXPECT_EQ(assigned["key1"], 1);
    source["again"] = 2;  // the comparator stays after clear
    EXPECT_TRUE(source.containsKey("again"));
}

TEST(MapComparator, TemplateComparatorAnswersWithItsFunctionAndClones) {
    using IntMap = Map<int, int>;
    IntMap::TemplateComparator<std::greater<int>> greater;
    // With std::greater the order is reversed: 2 comes before 1.
    EXPECT_TRUE(greater.lessThan(2, 1));
    EXPECT_FALSE(greater.lessThan(1, 2));
    // The caller owns the clone and must delete it. It is used through the base type, yet must
    // keep the reversed order.
    IntMap::Comparator* clone = greater.clone();
    EXPECT_TRUE(clone->lessThan(2, 1));
    delete clone;
}
