// map-test: Map<K, V> lookups, insertion, removal, balance, walks, text and copies.
#include "map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <new>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "errortest.h"
#include "foreach.h"
#include "set.h"
#include "coord-record.h"
#include "map-inspector.h"

// Checks Map as a sorted container and as a balanced tree. Behaviour is compared with hand-written
// results or with a std::map given the same operations, while MapInspector exposes the tree's
// shape: keys and balance factors in preorder, and a checked height that the tests expect never to
// be negative. mapOf and walkedKeys build maps and read their walks for the removal and iterator
// tests. The global allocation functions are replaced further down for the whole test program, so
// that one test can show that walking makes no allocation.
TEST(Map, EmptyMapHasNoKeys) {
    Map<int, int> m;
    EXPECT_EQ(m.size(), 0);
    EXPECT_TRUE(m.isEmpty());
    EXPECT_FALSE(m.containsKey(0));
    EXPECT_EQ(MapInspector::checkedHeight(m), 0);
}

TEST(Map, IndexingAnAbsentKeyInsertsAValueInitialisedValue) {
    Map<std::string, int> counts;
    EXPECT_EQ(counts["red"], 0);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_TRUE(counts.containsKey("red"));
    counts["red"] += 5;
    EXPECT_EQ(counts["red"], 5);
    EXPECT_EQ(counts.size(), 1);

    Map<int, bool> flags;
    EXPECT_FALSE(flags[3]);

    Map<coord, Set<int>> failed;
    // Indexing an absent key creates an empty set, and the later lookups with an equal key reach
    // that same set, so the size stays 1.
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
    const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3, 2, 1}, {3, 1, 2},
                                                  {1, 3, 2}, {2, 1, 3}, {2, 3, 1}};
    for (const auto& order : orders) {
        Map<int, int> m;
        for (int key : order)
            m[key] = key;
        // Preorder lists the root, then its left side, then its right: 2 on top with 1 and 3
        // below, whichever of the six orders was used.
        EXPECT_EQ(MapInspector::preorderKeys(m), (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(MapInspector::preorderBalance(m), (std::vector<int>{0, 0, 0}));
    }
}

TEST(Map, AscendingThousandKeysGiveHeightTen) {
    Map<int, int> m;
    for (int i = 1; i <= 1000; i++)
        m.put(i, -i);
    EXPECT_EQ(m.size(), 1000);
    // Ten is the least possible height: nine full levels hold 511 keys and ten hold 1023. Keys in
    // rising order would form a chain of 1000 without rotations.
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
    // next_permutation reaches all the orders only because the starting one is sorted.
    do {
        Map<int, int> m;
        for (int key : order) {
            m[key] = key;
            ASSERT_GE(MapInspector::checkedHeight(m), 0);
        }
        // An AVL tree of height 4 needs at least 7 keys and one of height 5 at least 12, so 4 is
        // the most that seven keys allow.
        ASSERT_LE(MapInspector::checkedHeight(m), 4);
        std::vector<int> keys = MapInspector::preorderKeys(m);
        std::sort(keys.begin(), keys.end());
        ASSERT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Map, RandomInsertionsAgreeWithStdMap) {
    // A fixed seed makes a failure repeat with the same keys.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> keys(-5000, 5000);
    Map<int, int> m;
    std::map<int, int> reference;
    for (int i = 0; i < 20000; i++) {
        int key = keys(random);
        m[key] += 1;
        reference[key] += 1;
    }
    EXPECT_EQ(m.size(), static_cast<int>(reference.size()));
    int height = MapInspector::checkedHeight(m);
    EXPECT_GE(height, 0);
    // An AVL tree's height stays below about 1.44 times log2(n + 2); the factor here leaves a
    // little room.
    EXPECT_LE(height, 1.45 * std::log2(m.size() + 2));
    for (int key = -5001; key <= 5001; key++) {
        ASSERT_EQ(m.containsKey(key), reference.count(key) == 1) << key;
        // The value is read only for keys known to be present, because indexing an absent one
        // would insert it and change the map under test.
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
    // The first key inserted stays the root and (0,5) follows as its left child: row 0 sorts
    // before row 1 although its column is larger.
    EXPECT_EQ(MapInspector::preorderKeys(m), (std::vector<coord>{{1, 0}, {0, 5}}));
    EXPECT_TRUE(coord({0, 5}) < coord({1, 0}));
    EXPECT_FALSE(coord({1, 0}) < coord({0, 5}));
    // A strict order must not put a key before itself, since the map takes two keys as equal when
    // neither is less.
    EXPECT_FALSE(coord({2, 2}) < coord({2, 2}));
}

TEST(Map, ReferencesSurviveLaterInsertions) {
    Map<std::string, int> m;
    // The reference is held across 500 insertions and the rotations they cause, so nodes may be
    // relinked but a value must not move.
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
    // Equal preorder keys and balance factors mean the copy has the same shape, not just the same
    // contents.
    EXPECT_EQ(MapInspector::preorderKeys(copy), MapInspector::preorderKeys(source));
    EXPECT_EQ(MapInspector::preorderBalance(copy), MapInspector::preorderBalance(source));
    copy["key0"] = -1;
    copy["new"] = 1;
    EXPECT_EQ(source["key0"], 0);
    EXPECT_FALSE(source.containsKey("new"));

    Map<std::string, int> assigned;
    assigned["old"] = 1;
    assigned = source;
    EXPECT_FALSE(assigned.containsKey("old"));
    EXPECT_EQ(assigned.size(), source.size());
    const auto& same = assigned;
    // Self-assignment must not clear the map before reading from it.
    assigned = same;
    EXPECT_EQ(assigned.size(), source.size());
    source.clear();
    EXPECT_EQ(source.size(), 0);
    EXPECT_FALSE(source.containsKey("key1"));
    // Read after the source was cleared, so the assigned map must own its nodes.
    EXPECT_EQ(assigned["key1"], 1);
    source["again"] = 2;  // the comparator stays after clear
    EXPECT_TRUE(source.containsKey("again"));
}

TEST(MapComparator, TemplateComparatorAnswersWithItsFunctionAndClones) {
    using IntMap = Map<int, int>;
    IntMap::TemplateComparator<std::greater<int>> greater;
    EXPECT_TRUE(greater.lessThan(2, 1));
    EXPECT_FALSE(greater.lessThan(1, 2));
    // The clone belongs to the caller, which deletes it through the base type.
    IntMap::Comparator* clone = greater.clone();
    EXPECT_TRUE(clone->lessThan(2, 1));
    delete clone;
}

// ---- Removal, walks, printing ----

namespace {

// One removal and the tree it must leave. The insertion order matters, as it fixes the shape
// before the removal.
struct RemovalCase {
    const char* rebalancing;
    std::vector<int> inserted;
    int removed;
    std::vector<int> preorder;  // the shape after the removal
    // Right height minus left height: after 2 is removed from {2, 1, 3}, root 3 has only a left
    // child and reads -1.
    std::vector<int> balance;   // its balance factors, in the same order
};

// Each value is ten times its key, so a value that ended up with the wrong key after a rotation
// shows at once.
Map<int, int> mapOf(const std::vector<int>& keys) {
    Map<int, int> m;
    for (int key : keys)
        m.put(key, 10 * key);
    return m;
}

// The keys in the order the map's walk gives them.
std::vector<int> walkedKeys(const Map<int, int>& m) {
    return std::vector<int>(m.begin(), m.end());
}

}  // namespace

TEST(MapRemove, EachRebalancingGivesTheExpectedShape) {
    // In the first case 2 is the root, 3 its right child, and 1 its left child with 0 below.
    // Removing 3 leaves the left side two levels higher, and one right rotation lifts 1 above 0
    // and 2. In the fourth, removing 9 leaves 5 too heavy on the left while its child 2 leans
    // right, so 4 is lifted over both.
    const std::vector<RemovalCase> cases = {
        {"right rotation, child leaning left", {2, 1, 3, 0}, 3, {1, 0, 2}, {0, 0, 0}},
        {"right rotation, child balanced", {3, 1, 4, 0, 2}, 4, {1, 0, 3, 2}, {+1, 0, -1, 0}},
        {"left-right rotation", {3, 1, 4, 2}, 4, {2, 1, 3}, {0, 0, 0}},
        {"left-right rotation, grandchild leaning left",
         {5, 2, 8, 1, 4, 9, 3},
         9,
         {4, 2, 1, 3, 5, 8},
         {0, 0, 0, 0, +1, 0}},
        {"left rotation, child leaning right", {1, 0, 2, 3}, 0, {2, 1, 3}, {0, 0, 0}},
        {"left rotation, child balanced", {1, 0, 3, 2, 4}, 0, {3, 1, 2, 4}, {-1, +1, 0, 0}},
        {"right-left rotation", {1, 0, 3, 2}, 0, {2, 1, 3}, {0, 0, 0}},
        {"right-left rotation, grandchild leaning right",
         {4, 1, 7, 0, 5, 8, 6},
         0,
         {5, 4, 1, 7, 6, 8},
         {0, -1, 0, 0, 0, 0}},
        {"root with two children: its successor takes its place", {2, 1, 3}, 2, {3, 1}, {-1, 0}},
        {"leaf, no rotation", {2, 1, 3}, 1, {2, 3}, {+1, 0}},
        {"absent key", {2, 1, 3}, 7, {2, 1, 3}, {0, 0, 0}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.rebalancing);
        Map<int, int> m = mapOf(c.inserted);
        m.remove(c.removed);
        EXPECT_EQ(MapInspector::preorderKeys(m), c.preorder);
        EXPECT_EQ(MapInspector::preorderBalance(m), c.balance);
        EXPECT_GE(MapInspector::checkedHeight(m), 0);
        // The expected size comes from the expected shape, so the absent-key case also checks that
        // nothing was counted as removed.
        EXPECT_EQ(m.size(), static_cast<int>(c.preorder.size()));
        EXPECT_FALSE(m.containsKey(c.removed));
        for (int key : c.preorder)
            EXPECT_EQ(m.get(key), 10 * key);
    }
}

namespace {

// The keys of the sparsest AVL tree of `height` (each node leaning left), as
// (depth, key) pairs, the keys counted up from `lowest`.
void sparsestTree(int height, int depth, int& lowest, std::vector<std::pair<int, int>>& nodes) {
    if (height <= 0) return;
    // Left side, node, right side: numbering in this order with a shared counter makes the keys a
    // valid search tree.
    sparsestTree(height - 1, depth + 1, lowest, nodes);
    nodes.push_back({depth, lowest++});
    // One side is a level lower than the other, the largest gap AVL allows. The node counts for
    // heights 1 to 6 are therefore 1, 2, 4, 7, 12 and 20.
    sparsestTree(height - 2, depth + 1, lowest, nodes);
}

}  // namespace

TEST(MapRemove, RemovalFromASparsestTreeRebalancesAtEveryLevel) {
    // Inserted level by level, the keys keep the shape; taking out the
    // rightmost key then lowers a right side at every level on the way up.
    std::vector<std::pair<int, int>> nodes;
    int lowest = 0;
    sparsestTree(6, 0, lowest, nodes);
    // Sorting by depth puts parents before their children, so each insertion adds a leaf in its
    // final place. Stability keeps the keys of a level ascending.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Map<int, int> m;
    for (const auto& node : nodes)
        m.put(node.second, node.second);
    ASSERT_EQ(m.size(), 20);
    ASSERT_EQ(MapInspector::checkedHeight(m), 6);
    // The bound the iterators' fixed paths are sized by agrees: 20 keys are
    // the fewest a tree 6 high can hold.
    static_assert(nuvik::collections::tallestAvlHeight(20) == 6);
    static_assert(nuvik::collections::tallestAvlHeight(19) == 5);
    // The largest 32-bit signed count still needs a path of only 44 nodes, which is what makes a
    // fixed-size path practical.
    static_assert(nuvik::collections::tallestAvlHeight(0x7fffffff) == 44);
    ASSERT_EQ(MapInspector::preorderBalance(m)[0], -1);
    // Keys run from 0 to 19, so 19 is the rightmost. Taking it out of a tree with the fewest keys
    // for height 6 must bring the height down to 5.
    m.remove(19);
    EXPECT_EQ(MapInspector::checkedHeight(m), 5);
    EXPECT_EQ(walkedKeys(m), MapInspector::inorderKeys(m));
    EXPECT_EQ(m.size(), 19);
}

TEST(MapRemove, EveryTreeOfSevenKeysSurvivesEveryRemovalOrder) {
    // Each insertion order is removed key by key in a rotated order of its own,
    // and each single key is removed from a copy: every shape of seven keys
    // meets every rebalancing.
    std::vector<int> order = {1, 2, 3, 4, 5, 6, 7};
    int rotation = 0;
    do {
        Map<int, int> full = mapOf(order);
        for (int key = 1; key <= 7; key++) {
            // Each single removal works on a fresh copy, leaving the full tree for the sequence of
            // removals below.
            Map<int, int> one = full;
            one.remove(key);
            ASSERT_GE(MapInspector::checkedHeight(one), 0);
            ASSERT_EQ(one.size(), 6);
            ASSERT_FALSE(one.containsKey(key));
        }
        std::vector<int> removals = order;
        // The shift goes up by one with each insertion order and starts again after 6, so the
        // removal order is not tied to the insertion order in one fixed way.
        std::rotate(removals.begin(), removals.begin() + rotation++ % 7, removals.end());
        std::set<int> left(order.begin(), order.end());
        for (int key : removals) {
            full.remove(key);
            left.erase(key);
            ASSERT_GE(MapInspector::checkedHeight(full), 0);
            // The std::set gives the remaining keys in order, so this catches lost, repeated and
            // misplaced keys after each removal.
            ASSERT_EQ(walkedKeys(full), std::vector<int>(left.begin(), left.end()));
            ASSERT_EQ(MapInspector::inorderKeys(full), walkedKeys(full));
        }
        ASSERT_TRUE(full.isEmpty());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(MapRemove, HalfTheKeysRemovedLeavesALogarithmicTree) {
    std::mt19937 random(2718);
    std::vector<int> keys(20000);
    std::iota(keys.begin(), keys.end(), 0);
    std::shuffle(keys.begin(), keys.end(), random);
    Map<int, int> m = mapOf(keys);
    // A second shuffle makes the removal order independent of the insertion order; the first 10000
    // keys of it are removed.
    std::shuffle(keys.begin(), keys.end(), random);
    for (int i = 0; i < 10000; i++)
        m.remove(keys[i]);
    int height = MapInspector::checkedHeight(m);
    EXPECT_GE(height, 0);
    EXPECT_LE(height, 1.44 * std::log2(m.size() + 2));
    EXPECT_EQ(m.size(), 10000);
}

TEST(MapRemove, ReferencesToOtherValuesSurviveRemovals) {
    // A removed node with two children is replaced by relinking its
    // successor, never by copying it, so no other value moves.
    Map<std::string, std::string> m;
    for (int i = 0; i < 200; i++)
        m["k" + std::to_string(i)] = "v" + std::to_string(i);
    // This reference must stay valid while the other 199 keys are removed around it; the append
    // below writes through it and is then read back from the map.
    std::string& kept = m["k100"];
    for (int i = 0; i < 200; i++) {
        if (i != 100) m.remove("k" + std::to_string(i));
    }
    kept += "!";
    EXPECT_EQ(m.size(), 1);
    EXPECT_EQ(m.get("k100"), "v100!");
    // The key handed to remove may live in the node it removes.
    m.remove(*m.begin());
    EXPECT_TRUE(m.isEmpty());
}

TEST(Map, SeededMixedInsertsAndRemovesWalkLikeStdMap) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> keys(0, 600);
        Map<int, int> m;
        std::map<int, int> reference;
        for (int step = 0; step < 6000; step++) {
            int key = keys(random);
            // About two steps in five remove, so the map keeps growing and shrinking over the 601
            // possible keys, and many removals meet an absent key.
            if (random() % 5 < 2) {
                m.remove(key);
                reference.erase(key);
            } else {
                // Storing the step number makes a replaced value differ from the one before it.
                m.put(key, step);
                reference[key] = step;
            }
            // The structure is checked at steps 0, 500 and so on, and the contents in full after
            // the loop.
            if (step % 500 != 0) continue;
            ASSERT_GE(MapInspector::checkedHeight(m), 0);
        }
        ASSERT_EQ(m.size(), static_cast<int>(reference.size()));
        std::vector<int> expectedKeys, expectedValues;
        // std::map walks in key order, so these two vectors are the expected walk and the expected
        // keys() and values().
        for (const auto& [key, value] : reference) {
            expectedKeys.push_back(key);
            expectedValues.push_back(value);
        }
        EXPECT_EQ(walkedKeys(m), expectedKeys);
        EXPECT_EQ(MapInspector::inorderKeys(m), expectedKeys);
        Vector<int> mapKeys = m.keys();
        Vector<int> mapValues = m.values();
        ASSERT_EQ(mapKeys.size(), m.size());
        ASSERT_EQ(mapValues.size(), m.size());
        for (int i = 0; i < m.size(); i++) {
            ASSERT_EQ(mapKeys[i], expectedKeys[i]);
            ASSERT_EQ(mapValues[i], expectedValues[i]);
        }
        // The range goes one past the possible keys on both sides. An absent key must read as 0,
        // and the count test keeps the reference from inserting it.
        for (int key = -1; key <= 601; key++)
            ASSERT_EQ(m.get(key), reference.count(key) ? reference[key] : 0);
    }
}

TEST(Map, GetAndRemoveOfAnAbsentKeyChangeNothing) {
    Map<std::string, int> m;
    m.remove("nothing");
    EXPECT_EQ(m.get("nothing"), 0);
    EXPECT_TRUE(m.isEmpty());
    m["a"] = 1;
    EXPECT_EQ(m.get("b"), 0);
    m.remove("b");
    EXPECT_EQ(m.size(), 1);
    EXPECT_FALSE(m.containsKey("b"));
    EXPECT_EQ(m.get("a"), 1);

    // On a constant map, get must still answer for an absent key, with an empty set, and without
    // adding an entry.
    const Map<int, Set<int>> failed;
    EXPECT_TRUE(failed.get(3).isEmpty());
    EXPECT_EQ(failed.size(), 0);
}

TEST(Map, WalksTheKeysInOrderWithRangeForAndForEach) {
    Map<std::string, int> counts = {{"pear", 3}, {"apple", 1}, {"fig", 2}};
    std::string walked;
    // Indexing inside the walk is allowed here because each word is present, so nothing is
    // inserted and the tree keeps its shape.
    for (std::string word : counts)
        walked += word + "=" + std::to_string(counts[word]) + " ";
    EXPECT_EQ(walked, "apple=1 fig=2 pear=3 ");

    std::string forEach;
    FOR_EACH(std::string word, counts) {
        // Removing from the map being named is fine in FOR_EACH, while a range-for over the map
        // itself stops with an error, as the MapWalk test shows.
        counts.remove(word);  // the loop walks a copy
        forEach += word + " ";
    }
    EXPECT_EQ(forEach, "apple fig pear ");
    EXPECT_TRUE(counts.isEmpty());

    int visits = 0;
    for (int key : Map<int, int>()) {
        (void)key;
        visits++;
    }
    EXPECT_EQ(visits, 0);
}

// Keys that split by themselves still do in a plain walk: an aggregate into
// its members, a pair into its parts.
TEST(Map, KeysThatSplitByThemselvesStillBindInAPlainWalk) {
    // A key type needs nothing beyond operator<; there is no equality operator here.
    struct Cell {
        int row;
        int col;
        bool operator<(const Cell& other) const {
            return row != other.row ? row < other.row : col < other.col;
        }
    };
    Map<Cell, int> cells;
    cells[Cell{2, 5}] = 1;
    Map<std::pair<int, int>, int> pairs;
    pairs[{7, 8}] = 1;
    std::string walked;
    for (auto [row, col] : cells)
        walked += std::to_string(row) + "," + std::to_string(col) + " ";
    for (const auto& [first, second] : pairs)
        walked += std::to_string(first) + "," + std::to_string(second);
    EXPECT_EQ(walked, "2,5 7,8");
}

TEST(Map, EntriesWalkEachKeyWithItsOwnValue) {
    Map<std::string, int> scores = {{"kim", 3}, {"ada", 1}};
    // The binding refers to the stored value, so the addition changes the map: ada goes from 1 to
    // 4 and kim from 3 to 6.
    for (auto& [name, score] : scores.entries())
        score += static_cast<int>(name.size());
    std::string walked;
    for (const auto& [name, score] : std::as_const(scores).entries())
        walked += name + "=" + std::to_string(score) + " ";
    EXPECT_EQ(walked, "ada=4 kim=6 ");
    static_assert(
        std::is_same_v<decltype(std::as_const(scores).entries().begin()->value), const int&>);

    int visits = 0;
    for (auto entry : Map<int, int>().entries())
        visits += entry.value + 1;
    EXPECT_EQ(visits, 0);
    auto made = [] { return Map<std::string, int>{{"x", 1}, {"y", 2}}; };
    // The map returned by made() is a temporary that a C++20 range-for does not keep alive by
    // itself, so this loop works only if the entries walk holds on to the map.
    for (const auto& [key, value] : made().entries())
        walked += key + std::to_string(value);
    EXPECT_EQ(walked, "ada=4 kim=6 x1y2");
}

// A walk's string key is a string to the learner: members, comparisons,
// lookups, copies and the standard algorithms' iterator checks all hold.
TEST(Map, WalkedKeysBehaveAsTheKeysThemselves) {
    Map<std::string, int> counts = {{"bb", 2}, {"a", 1}};
    std::string longest;
    // Copying with auto must give an independent word: the assignment at the end of the body would
    // otherwise alter a key inside the tree.
    for (auto word : counts) {
        if (word.size() > longest.size()) longest = word;
        EXPECT_TRUE(word == "a" || word < std::string("bb") || word == "bb");
        EXPECT_EQ(counts[word], static_cast<int>(word.size()));
        word = "changed";  // a copy: the map keeps its key
    }
    EXPECT_EQ(longest, "bb");
    EXPECT_TRUE(counts.containsKey("a"));
    EXPECT_EQ(counts.toString(), "{\"a\":1, \"bb\":2}");
    static_assert(std::forward_iterator<Map<std::string, int>::iterator>);

    // A set's members are not pairs: a binding over them is the member's own.
    Set<coord> cells = {{1, 2}};
    for (auto [row, col] : cells)
        EXPECT_EQ(row * 10 + col, 12);
}

// Gives the walk tests the fixture under which errors can be caught and compared as messages.
class MapWalk : public CatchableErrors {};

TEST_F(MapWalk, ARangeForThatRemovesFromItsOwnMapOrSetIsStoppedWithAnError) {
    const std::string message = "Map: Attempt to go on walking a map or set that the loop changed";
    Map<std::string, int> counts = {{"apple", 1}, {"fig", 2}, {"pear", 3}};
    // The second key, "fig", is removed while the loop stands on it, so the error must come at the
    // step towards "pear".
    EXPECT_EQ(errorMessageOf([&] {
                  for (const std::string& word : counts)
                      if (counts[word] == 2) counts.remove(word);
              }),
              message);
    EXPECT_EQ(errorMessageOf([&] {
                  for (const std::string& word : counts) {
                      (void)word;
                      // After this the walk has no nodes left to follow, so the next step must
                      // notice the change before using its stored position.
                      counts.clear();
                  }
              }),
              message);
    Set<int> odd = {1, 3, 5};
    EXPECT_EQ(errorMessageOf([&] {
                  for (int n : odd)
                      odd -= n;
              }),
              message);
    // Adding a key reshapes the tree too; giving a present key a new value does not.
    Map<int, int> grown = {{1, 1}, {2, 2}};
    // The first pass adds 11 for key 1 and the next step stops the loop, so key 2 is not reached.
    EXPECT_EQ(errorMessageOf([&] {
                  for (int key : grown)
                      grown[key + 10] = key;
              }),
              message);
    int visits = 0;
    for (int key : grown) {
        grown[key] = 0;
        visits++;
    }
    // Keys 1 and 2 plus the 11 added before the error above. Each assignment reaches a present key
    // and leaves the walk valid.
    EXPECT_EQ(visits, 3);
}

TEST(Map, IteratorsServeTheStandardAlgorithms) {
    const Map<int, int> m = mapOf({5, 3, 8, 1});
    EXPECT_EQ(std::distance(m.begin(), m.end()), 4);
    auto found = std::find(m.begin(), m.end(), 5);
    ASSERT_NE(found, m.end());
    EXPECT_EQ(*found, 5);
    EXPECT_EQ(*++found, 8);
    EXPECT_EQ(std::find(m.begin(), m.end(), 4), m.end());
    Map<int, int>::iterator it = m.begin();
    // Post-increment must return the old position: before stays on 1 while it moves to 3.
    Map<int, int>::iterator before = it++;
    EXPECT_EQ(*before, 1);
    EXPECT_EQ(*it, 3);
    Map<int, int>::iterator copy;
    // A default-constructed iterator has to compare equal to the end of a map.
    EXPECT_EQ(copy, m.end());
    copy = it;
    EXPECT_EQ(*copy, 3);
    static_assert(std::forward_iterator<Map<int, int>::iterator>);
    static_assert(std::is_same_v<decltype(*m.begin()), const int&>);
}

// Counts the allocations of this test program, to show that walks make none.
// The replacements pair malloc with free, which GCC cannot see through.
namespace {
// Constant-initialised, so it is ready for allocations made while other globals are being
// constructed, and atomic because operator new may be called from several threads.
std::atomic<long> allocations{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the global form for the whole program; the default array form calls it too. A request
// for 0 bytes asks malloc for 1, because malloc(0) may return null while operator new must return
// a non-null pointer or throw.
void* operator new(std::size_t size) {
    allocations++;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

// The form that reports failure by returning null in place of throwing; it must use malloc as
// well, since its blocks end in the same free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations++;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

// The sized form, which a compiler may call where it knows the object's size. It must be replaced
// along with the others so that malloc blocks go back through free.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

TEST(Map, WalkingAllocatesNothing) {
    Map<int, int> m;
    // 37 shares no factor with 5000, so the products modulo 5000 give each key from 0 to 4999
    // once, in a scattered order.
    for (int i = 0; i < 5000; i++)
        m.put((i * 37) % 5000, i);
    Set<int> s;
    for (int i = 0; i < 5000; i++)
        s.add(i * 3);
    // Read after both trees are built, so their nodes are not counted.
    long before = allocations;
    long long sum = 0;
    for (int key : m)
        sum += key;
    for (int member : s)
        sum += member;
    // Post-increment makes a copy of the iterator at each step, which must not allocate either.
    // Subtracting the keys also cancels the first loop's sum.
    for (auto it = m.begin(); it != m.end(); it++)
        sum -= *it;
    EXPECT_EQ(allocations - before, 0);
    // What remains is the set's sum, 3 * (0 + 1 + ... + 4999) = 37492500, which shows that the
    // walks really visited the elements.
    EXPECT_EQ(sum, 3LL * 4999 * 5000 / 2);
}

TEST(Map, PrintsKeyValuePairsInKeyOrder) {
    EXPECT_EQ((Map<std::string, int>{{"b", 2}, {"a", 1}}).toString(), "{\"a\":1, \"b\":2}");
    EXPECT_EQ((Map<int, int>()).toString(), "{}");
    EXPECT_EQ((Map<char, std::string>{{'x', "say \"hi\"\n"}}).toString(),
              "{'x':\"say \\\"hi\\\"\\n\"}");
    EXPECT_EQ((Map<int, bool>{{2, true}, {1, false}}).toString(), "{1:false, 2:true}");
    Map<std::string, Set<int>> nested = {{"odd", {3, 1}}, {"even", {}}, {"two", {2}}};
    // Values print in their own collection's form, so an empty set shows as {} and members appear
    // sorted, not as they were given.
    EXPECT_EQ(nested.toString(), "{\"even\":{}, \"odd\":{1, 3}, \"two\":{2}}");
    Map<int, Map<int, char>> deeper = {{1, {{2, 'c'}}}};
    std::ostringstream out;
    out << deeper << "!";
    EXPECT_EQ(out.str(), "{1:{2:'c'}}!");
}

TEST(Map, InitializerListsKeepTheLastValueOfARepeatedKey) {
    Map<std::string, int> m = {{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_EQ(m.size(), 2);
    // The pairs are applied from left to right, so the 3 replaces the earlier 1 and the key is
    // counted once.
    EXPECT_EQ(m.get("a"), 3);
    EXPECT_EQ(m.get("b"), 2);
    EXPECT_GE(MapInspector::checkedHeight(m), 0);
    Map<int, int> empty = {};
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Map, EqualityComparesKeysAndValues) {
    struct Case {
        Map<std::string, int> a, b;
        bool equal;
    };
    // The last case matters for lookups: get returns 0 for an absent "a", so comparing values
    // alone would find the empty map equal to one that stores 0.
    const std::vector<Case> cases = {
        {{}, {}, true},
        {{{"a", 1}}, {{"a", 1}}, true},
        {{{"a", 1}, {"b", 2}}, {{"b", 2}, {"a", 1}}, true},  // shapes may differ
        {{{"a", 1}}, {{"a", 2}}, false},
        {{{"a", 1}}, {{"b", 1}}, false},
        {{{"a", 1}}, {{"a", 1}, {"b", 2}}, false},
        {{}, {{"a", 0}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a << " " << c.b;
        // Both directions are tried, because a check that only looked up one side's keys in the
        // other would miss extra entries.
        EXPECT_EQ(c.b == c.a, c.equal) << c.a << " " << c.b;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.a << " " << c.b;
    }
    // Both orders end in the full tree with 4 at the root, reached through rotations in opposite
    // directions.
    Map<int, int> ascending = mapOf({1, 2, 3, 4, 5, 6, 7});
    Map<int, int> descending = mapOf({7, 6, 5, 4, 3, 2, 1});
    EXPECT_EQ(ascending, descending);
}

TEST(Map, KeysAndValuesOfAnEmptyMapAreEmpty) {
    Map<std::string, double> m;
    EXPECT_TRUE(m.keys().isEmpty());
    EXPECT_TRUE(m.values().isEmpty());
}
