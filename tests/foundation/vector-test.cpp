// vector-test: Vector<T>, its growth, copies, checked access and iterator.
#include "vector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "collection-inspector.h"
#include "errortest.h"
#include "coord-record.h"

namespace {

// Adds one at a time, so the result has the usual spare slots of a default vector, unlike one made
// by the sized constructor.
Vector<int> vectorOf(std::initializer_list<int> values) {
    Vector<int> v;
    for (int x : values)
        v.add(x);
    return v;
}

// Takes a const reference, so it also needs iteration to work on a const vector. Every number is
// followed by a space, the last one too.
std::string contents(const Vector<int>& v) {
    std::string text;
    for (int x : v)
        text += std::to_string(x) + " ";
    return text;
}

}  // namespace

using VectorTest = CatchableErrors;

TEST_F(VectorTest, NewVectorIsEmptyWithOneHundredSlots) {
    Vector<coord> v;
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(CollectionInspector::capacity(v), 100);
}

TEST_F(VectorTest, InsertAddAndRemoveKeepOrder) {
    Vector<int> v = vectorOf({1, 2, 3});
    v.insert(0, 0);
    v.insert(2, 9);
    v.insert(v.size(), 4);  // insert at count appends
    EXPECT_EQ(contents(v), "0 1 9 2 3 4 ");
    // Each removal shifts the later elements down, so the next index refers to the shortened
    // vector: 9 goes first, then 0, then 4 at index 3.
    v.remove(2);
    v.remove(0);
    v.remove(v.size() - 1);
    EXPECT_EQ(contents(v), "1 2 3 ");
    v[1] = 20;
    EXPECT_EQ(v.get(1), 20);
    EXPECT_EQ(v.size(), 3);
}

TEST_F(VectorTest, OutOfRangeAccessReportsItsOperation) {
    Vector<int> empty;
    Vector<int> three = vectorOf({1, 2, 3});
    // Indexing with brackets has a message of its own, while the named methods put their name in
    // front. With three elements, insert accepts 0 to 3 and fails at 4; the others already fail at
    // 3.
    struct Case {
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {[&] { empty.remove(0); }, "remove: index out of range"},
        {[&] { empty[0]; }, "Selection index out of range"},
        {[&] { empty.get(0); }, "get: index out of range"},
        {[&] { three[-1]; }, "Selection index out of range"},
        {[&] { three[3]; }, "Selection index out of range"},
        {[&] { three.get(3); }, "get: index out of range"},
        {[&] { three.remove(3); }, "remove: index out of range"},
        {[&] { three.insert(4, 0); }, "insert: index out of range"},
        {[&] { three.insert(-1, 0); }, "insert: index out of range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorMessageOf(c.action), c.message);
    // The rejected calls must not have changed the elements or their number.
    EXPECT_EQ(contents(three), "1 2 3 ");
}

TEST_F(VectorTest, HundredAndFirstAddDoublesTheSlots) {
    Vector<int> v;
    for (int i = 0; i < 100; i++)
        v.add(i);
    EXPECT_EQ(CollectionInspector::capacity(v), 100);
    v.add(100);
    EXPECT_EQ(CollectionInspector::capacity(v), 200);
    for (int i = 0; i <= 100; i++)
        ASSERT_EQ(v[i], i);
}

// Counts the copies made of it; moves are free.
struct CopyCounted {
    // Shared by all objects of the type, so a test must set it to zero before it starts counting.
    static inline int copies = 0;
    std::string text;

    CopyCounted() = default;
    explicit CopyCounted(std::string t) : text(std::move(t)) {}
    // Both copy operations raise the counter while the defaulted moves do not, so a count of zero
    // proves that the elements were only moved.
    CopyCounted(const CopyCounted& other) : text(other.text) { copies++; }
    CopyCounted(CopyCounted&&) = default;
    CopyCounted& operator=(const CopyCounted& other) {
        text = other.text;
        copies++;
        return *this;
    }
    CopyCounted& operator=(CopyCounted&&) = default;
};

TEST_F(VectorTest, GrowthInsertAndRemoveMoveElementsInsteadOfCopyingThem) {
    CopyCounted::copies = 0;
    Vector<CopyCounted> v;
    for (int i = 0; i < 1000; i++)  // grows four times
        v.add(CopyCounted(std::to_string(i)));
    // The slots went 100, 200, 400, 800, 1600, so this insert needs no growth and only shifts 1000
    // elements up by one.
    v.insert(0, CopyCounted("first"));
    v.remove(500);
    EXPECT_EQ(CopyCounted::copies, 0);
    EXPECT_EQ(CollectionInspector::capacity(v), 1600);
    ASSERT_EQ(v.size(), 1000);
    EXPECT_EQ(v[0].text, "first");
    EXPECT_EQ(v[1].text, "0");
    // The insert put each number one index above its value, so remove(500) took "499". Elements
    // before that index stay shifted; those after it are back at the index equal to their value.
    EXPECT_EQ(v[499].text, "498");
    EXPECT_EQ(v[500].text, "500");  // "499" was removed
    EXPECT_EQ(v[999].text, "999");
}

TEST_F(VectorTest, PlainElementsKeepTheirValuesThroughGrowth) {
    // Plain element types grow their array in place; the values must follow.
    Vector<coord> v;
    for (int i = 0; i < 5000; i++)
        v.add({i, -i});
    // 100 doubled six times is 6400, the first size that holds 5000 elements; 3200 would be too
    // small.
    EXPECT_EQ(CollectionInspector::capacity(v), 6400);
    for (int i = 0; i < 5000; i++)
        ASSERT_EQ(v[i], (coord{i, -i})) << i;
    Vector<coord> copy(v);
    // Clearing and refilling the copy must leave v's last element alone, which fails if the two
    // share an array.
    copy.clear();
    copy.add({7, 7});
    EXPECT_EQ(v[4999], (coord{4999, -4999}));
}

TEST_F(VectorTest, GrowingPastTheLargestArrayIsReported) {
    // The counts a vector reaches after 24 doublings from 100 slots; the next
    // doubling would not fit in an int.
    Vector<char> v;
    // Capacity and count are forged equal, so the vector looks full and the next add must try to
    // grow. Doubling 1677721600 gives 3355443200, above the int limit of 2147483647. No array of
    // that size is allocated.
    CollectionInspector::forgeCounts(v, 1677721600, 1677721600);
    std::string message = errorMessageOf([&] { v.add('x'); });
    // Puts back the counts that match the real array, before the vector is destroyed with numbers
    // its storage does not have.
    CollectionInspector::forgeCounts(v, 100, 0);
    // The error names insert although the test called add.
    EXPECT_EQ(message, "insert: Vector cannot grow beyond its maximum size");
}

TEST_F(VectorTest, FailingInsertIntoAFullVectorStillDoublesIt) {
    Vector<int> v;
    for (int i = 0; i < 100; i++)
        v.add(i);
    // Index 101 is out of range for 100 elements, yet the slots have doubled by the time the error
    // is reported: room is made before the index is checked. The count and elements stay as they
    // were.
    EXPECT_EQ(errorMessageOf([&] { v.insert(101, 0); }), "insert: index out of range");
    EXPECT_EQ(CollectionInspector::capacity(v), 200);
    EXPECT_EQ(v.size(), 100);
    EXPECT_EQ(v[99], 99);
}

TEST_F(VectorTest, ClearReturnsToOneHundredSlots) {
    Vector<int> v;
    for (int i = 0; i < 450; i++)
        v.add(i);
    v.clear();
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(CollectionInspector::capacity(v), 100);
    v.add(5);
    EXPECT_EQ(contents(v), "5 ");
}

TEST_F(VectorTest, CopiesAreIndependentAndHaveOneHundredFreeSlots) {
    Vector<std::string> source;
    for (int i = 0; i < 150; i++)
        source.add("s" + std::to_string(i));
    Vector<std::string> copy(source);
    // A copy gets the source's count plus 100 slots, whatever the source's own capacity: 150
    // elements give 250, and the assignment below gives 251 for 151.
    EXPECT_EQ(CollectionInspector::capacity(copy), 250);
    copy[0] = "changed";
    source.add("extra");
    EXPECT_EQ(source[0], "s0");
    EXPECT_EQ(copy.size(), 150);

    Vector<std::string> assigned;
    assigned.add("old");
    assigned = source;
    EXPECT_EQ(assigned.size(), 151);
    EXPECT_EQ(CollectionInspector::capacity(assigned), 251);
    assigned[150] = "mine";
    EXPECT_EQ(source[150], "extra");

    const auto& same = assigned;
    // The reference names the same vector, so an assignment that dropped the old elements before
    // copying would lose them all.
    assigned = same;  // self-assignment keeps the contents
    EXPECT_EQ(assigned[150], "mine");
}

TEST_F(VectorTest, SizedConstructorFillsEverySlot) {
    Vector<coord> v(3, coord{1, 2});
    EXPECT_EQ(v.size(), 3);
    // This constructor leaves no spare slots, so the very next add has to grow.
    EXPECT_EQ(CollectionInspector::capacity(v), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(v[i], (coord{1, 2}));
    v.add({5, 5});  // full, so this doubles
    EXPECT_EQ(CollectionInspector::capacity(v), 6);
}

TEST_F(VectorTest, SizedConstructorRejectsANegativeCount) {
    EXPECT_EQ(errorMessageOf([] { Vector<int> v(-1, 0); }),
              "Vector: Attempt to create a vector of negative size (-1)");
}

TEST_F(VectorTest, VectorMadeEmptyBySizeZeroCanGrow) {
    // No elements means no slots here, and doubling zero gives zero, so growth must handle this
    // case separately.
    Vector<int> v(0, 7);
    for (int i = 0; i < 5; i++)
        v.add(i);
    EXPECT_EQ(contents(v), "0 1 2 3 4 ");
}

TEST_F(VectorTest, IteratorWalksInIndexOrder) {
    Vector<int> v = vectorOf({4, 5, 6});
    EXPECT_TRUE(v.begin() == v.begin());
    EXPECT_FALSE(v.begin() == v.end());
    Vector<int> other = v;
    // Both iterators stand at index 0 of equal contents, so the comparison must also take the
    // vector into account.
    EXPECT_FALSE(v.begin() == other.begin()) << "iterators of different vectors differ";
    auto it = v.begin();
    *it = 40;
    EXPECT_EQ(*++it, 5);
    EXPECT_EQ(contents(v), "40 5 6 ");
}
