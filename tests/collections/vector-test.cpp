// vector-test: Vector<T>, its growth, copies, checked access, iterators and text form.
#include "vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "collection-inspector.h"
#include "coord-record.h"
#include "error-detail.h"
#include "errortest.h"

namespace {

// Adds the values one by one to a new Vector, so a short list leaves it at its first 100 slots;
// the initializer-list constructor would give the list's length plus 100.
Vector<int> vectorOf(std::initializer_list<int> values) {
    Vector<int> v;
    for (int x : values)
        v.add(x);
    return v;
}

// Writes a space after each element, the last one included, so {1, 2} gives "1 2 " and an empty
// vector gives "".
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
    // From 1 2 3, the first insert gives 0 1 2 3 and the second puts 9 before the element at index
    // 2: 0 1 9 2 3.
    v.insert(0, 0);
    v.insert(2, 9);
    v.insert(v.size(), 4);  // insert at count appends
    EXPECT_EQ(contents(v), "0 1 9 2 3 4 ");
    // Each removal shifts the later elements down, so the indices refer to the vector as it is by
    // then: 9 goes first, then 0, then the 4 at the end.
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
    // The actions capture the two vectors by reference and run one after another on the same
    // objects. Each must fail without changing anything, or the later rows would test a different
    // size.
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
    // None of the refused operations may have touched the elements.
    EXPECT_EQ(contents(three), "1 2 3 ");
}

TEST_F(VectorTest, HundredAndFirstAddDoublesTheSlots) {
    Vector<int> v;
    for (int i = 0; i < 100; i++)
        v.add(i);
    // The hundredth element still fits; growth happens when an add finds no free slot, not when
    // the last one is filled.
    EXPECT_EQ(CollectionInspector::capacity(v), 100);
    v.add(100);
    EXPECT_EQ(CollectionInspector::capacity(v), 200);
    for (int i = 0; i <= 100; i++)
        ASSERT_EQ(v[i], i);
}

// Counts the copies made of it; moves are free.
struct CopyCounted {
    // Shared by all objects of the type, so a test has to set it to 0 before it counts.
    static inline int copies = 0;
    std::string text;

    CopyCounted() = default;
    explicit CopyCounted(std::string t) : text(std::move(t)) {}
    CopyCounted(const CopyCounted& other) : text(other.text) { copies++; }
    // The moves must be declared: with copy operations written by hand the compiler adds none, and
    // each move would fall back to a counted copy.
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
    v.insert(0, CopyCounted("first"));
    // The insert at the front shifted each number up by one, so index 500 holds "499". The removal
    // brings the count from 1001 back to 1000.
    v.remove(500);
    EXPECT_EQ(CopyCounted::copies, 0);
    // 100 slots doubled four times: 200, 400, 800, 1600. The 1001 elements held after the insert
    // fit without another step.
    EXPECT_EQ(CollectionInspector::capacity(v), 1600);
    ASSERT_EQ(v.size(), 1000);
    EXPECT_EQ(v[0].text, "first");
    EXPECT_EQ(v[1].text, "0");
    EXPECT_EQ(v[499].text, "498");
    EXPECT_EQ(v[500].text, "500");  // "499" was removed
    EXPECT_EQ(v[999].text, "999");
}

TEST_F(VectorTest, PlainElementsKeepTheirValuesThroughGrowth) {
    // Plain element types grow their array in place; the values must follow.
    Vector<coord> v;
    for (int i = 0; i < 5000; i++)
        v.add({i, -i});
    // Six doublings from 100 give 6400, the first capacity in the series that holds 5000; 3200 is
    // too small.
    EXPECT_EQ(CollectionInspector::capacity(v), 6400);
    for (int i = 0; i < 5000; i++)
        ASSERT_EQ(v[i], (coord{i, -i})) << i;
    Vector<coord> copy(v);
    // Emptying and refilling the copy must leave the source alone, which fails if the two share
    // one array.
    copy.clear();
    copy.add({7, 7});
    EXPECT_EQ(v[4999], (coord{4999, -4999}));
}

TEST_F(VectorTest, GrowingPastTheLargestArrayIsReported) {
    // The counts a vector reaches after 24 doublings from 100 slots; the next
    // doubling would not fit in an int.
    Vector<char> v;
    // Slots and elements are given the same number, so the vector believes it is full and the add
    // has to grow. Doubling 1677721600 gives 3355443200, above the int limit of 2147483647. The
    // elements do not exist, so the refusal must come before any of them is touched.
    CollectionInspector::forgeCounts(v, 1677721600, 1677721600);
    std::string message = errorMessageOf([&] { v.add('x'); });
    // The true counts go back before anything else uses the vector, its destructor included; the
    // message is already held in a string of its own.
    CollectionInspector::forgeCounts(v, 100, 0);
    EXPECT_EQ(message, "insert: Vector cannot grow beyond its maximum size");
}

TEST_F(VectorTest, FailingInsertIntoAFullVectorStillDoublesIt) {
    Vector<int> v;
    for (int i = 0; i < 100; i++)
        v.add(i);
    // Index 100 would append, 101 is one too far. The vector makes room before it checks the
    // index, so the slots double although nothing is inserted.
    EXPECT_EQ(errorMessageOf([&] { v.insert(101, 0); }), "insert: index out of range");
    EXPECT_EQ(CollectionInspector::capacity(v), 200);
    EXPECT_EQ(v.size(), 100);
    EXPECT_EQ(v[99], 99);
}

TEST_F(VectorTest, ClearReturnsToOneHundredSlots) {
    Vector<int> v;
    // 450 elements take the capacity through 200 and 400 to 800, so the 100 seen after clear
    // cannot be a leftover.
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
    // A copy gets the source's count plus 100 slots, 150 + 100 here, whatever the source's own
    // capacity is.
    EXPECT_EQ(CollectionInspector::capacity(copy), 250);
    // Both sides are changed after the copy, since sharing in either direction would be an error.
    copy[0] = "changed";
    source.add("extra");
    EXPECT_EQ(source[0], "s0");
    EXPECT_EQ(copy.size(), 150);

    Vector<std::string> assigned;
    assigned.add("old");
    // Assignment follows the same rule as the copy constructor: the old element is dropped, and
    // 151 elements get 251 slots.
    assigned = source;
    EXPECT_EQ(assigned.size(), 151);
    EXPECT_EQ(CollectionInspector::capacity(assigned), 251);
    assigned[150] = "mine";
    EXPECT_EQ(source[150], "extra");

    const auto& same = assigned;
    // Source and target are one object here, so an assignment that released the target's elements
    // before reading the source would lose them.
    assigned = same;  // self-assignment keeps the contents
    EXPECT_EQ(assigned[150], "mine");
}

TEST_F(VectorTest, SizedConstructorFillsEverySlot) {
    Vector<coord> v(3, coord{1, 2});
    EXPECT_EQ(v.size(), 3);
    // This constructor makes exactly as many slots as elements, with no spare ones, so the very
    // next add has to grow.
    EXPECT_EQ(CollectionInspector::capacity(v), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(v[i], (coord{1, 2}));
    v.add({5, 5});  // full, so this doubles
    EXPECT_EQ(CollectionInspector::capacity(v), 6);
}

TEST_F(VectorTest, SizedConstructorRejectsANegativeCount) {
    // Parentheses choose the constructor that takes a count and a value; braces would make a
    // vector of the two elements -1 and 0.
    EXPECT_EQ(errorMessageOf([] { Vector<int> v(-1, 0); }),
              "Vector: Attempt to create a vector of negative size (-1)");
}

TEST_F(VectorTest, VectorMadeEmptyBySizeZeroCanGrow) {
    // A count of 0 leaves no slot to start from, and doubling 0 gives 0, so growth must be able to
    // start from nothing.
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
    // Both iterators stand at index 0 and the elements are equal, so the comparison has to take
    // the vector into account as well as the position.
    EXPECT_FALSE(v.begin() == other.begin()) << "iterators of different vectors differ";
    auto it = v.begin();
    *it = 40;
    EXPECT_EQ(*++it, 5);
    EXPECT_EQ(contents(v), "40 5 6 ");
}

TEST_F(VectorTest, InitializerListGivesTheElementsAndOneHundredFreeSlots) {
    Vector<int> v = {4, 5, 6};
    EXPECT_EQ(contents(v), "4 5 6 ");
    // The three elements plus 100 free slots.
    EXPECT_EQ(CollectionInspector::capacity(v), 103);
    Vector<std::string> words{"a", "b"};
    EXPECT_EQ(words.size(), 2);
    EXPECT_EQ(words[1], "b");
    // The list is spelled out because empty braces alone would call the default constructor
    // instead of the one that takes a list.
    Vector<int> none(std::initializer_list<int>{});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(CollectionInspector::capacity(none), 100);
    // Parentheses still make n copies of a value.
    EXPECT_EQ(contents(Vector<int>(3, 5)), "5 5 5 ");
}

TEST_F(VectorTest, EqualityComparesElementsInOrderNotSlots) {
    Vector<int> grown;
    for (int i = 1; i <= 3; i++)
        grown.add(i);
    // A vector that is the beginning of the other is tried on both sides, so comparing only the
    // elements they share is not enough. The row with 1, 3, 2 has the right elements in the wrong
    // order.
    struct Case {
        Vector<int> a, b;
        bool equal;
    } cases[] = {
        {{1, 2, 3}, grown, true},  // same elements, different capacities
        {{}, Vector<int>(0, 9), true}, {{1, 2, 3}, {1, 2}, false},
        {{1, 2}, {1, 2, 3}, false},    {{1, 2, 3}, {1, 3, 2}, false},
    };
    for (const Case& c : cases) {
        // Streaming the vectors prints their text form when a row fails, which tells the rows
        // apart.
        EXPECT_EQ(c.a == c.b, c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.a << " != " << c.b;
    }
}

TEST_F(VectorTest, PrintsElementsAsLiteralsAndNestedVectorsNested) {
    // The last string holds quotes and a line end, which must come out as escapes even one level
    // down, and the empty vector in the middle must still print its braces.
    Vector<Vector<std::string>> nested = {{"a", "b"}, {}, {"say \"hi\"\n"}};
    struct Case {
        std::string printed, expected;
    } cases[] = {
        {nuvik::collections::textOf(Vector<int>{1, 2, 3}), "{1, 2, 3}"},
        {nuvik::collections::textOf(Vector<int>()), "{}"},
        {nuvik::collections::textOf(Vector<char>{'x', '\''}), "{'x', '\\''}"},
        {nuvik::collections::textOf(Vector<bool>{true, false}), "{true, false}"},
        {nuvik::collections::textOf(nested), "{{\"a\", \"b\"}, {}, {\"say \\\"hi\\\"\\n\"}}"},
        {nested.toString(), "{{\"a\", \"b\"}, {}, {\"say \\\"hi\\\"\\n\"}}"},
        {Vector<double>{1.5, -2}.toString(), "{1.5, -2}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, c.expected);
}

TEST_F(VectorTest, SetReplacesOneElementAndChecksItsIndex) {
    Vector<std::string> v = {"a", "b", "c"};
    v.set(1, "B");
    v.set(2, "C");
    EXPECT_EQ(v.toString(), "{\"a\", \"B\", \"C\"}");
    // Index 3 equals the size: insert would append there, but set needs an element to replace. The
    // report also gives the index and size in parentheses.
    EXPECT_EQ(errorReportOf([&] { v.set(3, "x"); }), "set: index out of range (index 3, size 3)");
    EXPECT_EQ(errorReportOf([&] { v.set(-1, "x"); }), "set: index out of range (index -1, size 3)");
    EXPECT_EQ(errorReportOf([] { Vector<int>().set(0, 1); }),
              "set: index out of range (index 0, size 0)");
    EXPECT_EQ(v.toString(), "{\"a\", \"B\", \"C\"}");
}

TEST_F(VectorTest, IndexOfFindsTheFirstEqualElement) {
    Vector<std::string> v = {"x", "y", "x", "z"};
    // "x" occurs at 0 and 2, and the lower index is the answer. An absent value gives -1, and
    // contains must agree with that in each row.
    struct Case {
        const char* value;
        int index;
    } cases[] = {{"x", 0}, {"y", 1}, {"z", 3}, {"w", -1}, {"", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(v.indexOf(c.value), c.index) << c.value;
        EXPECT_EQ(v.contains(c.value), c.index >= 0) << c.value;
    }
    EXPECT_EQ(Vector<int>().indexOf(0), -1);
    EXPECT_FALSE(Vector<int>().contains(0));
}

// Seeded random values, the same for a Vector and a std::vector.
template <typename Make>
auto randomValues(unsigned seed, int n, Make make) {
    // The standard fixes the numbers std::mt19937 yields for a seed, so a failure that names its
    // seed can be repeated.
    std::mt19937 random(seed);
    // The element type is whatever make returns; decltype does not run the call, so no random
    // number is used up here.
    std::vector<decltype(make(random))> values;
    for (int i = 0; i < n; i++)
        values.push_back(make(random));
    return values;
}

template <typename T>
Vector<T> vectorOfAll(const std::vector<T>& values) {
    Vector<T> v;
    // back_inserter calls push_back for each value, so the Vector must offer that name, and longer
    // inputs pass through its growth.
    std::copy(values.begin(), values.end(), std::back_inserter(v));
    return v;
}

template <typename T>
bool sameElements(const Vector<T>& v, const std::vector<T>& model) {
    // With both ends given for both ranges, std::equal also compares the lengths: a missing or
    // extra element gives false and nothing past an end is read.
    return std::equal(v.begin(), v.end(), model.begin(), model.end());
}

TEST_F(VectorTest, SortOrdersAscendingAsTheStandardSortDoes) {
    // Gives -25 to 24. The cast comes before the subtraction because the random number is unsigned
    // and would wrap around below zero.
    auto smallInt = [](std::mt19937& r) { return static_cast<int>(r() % 50) - 25; };
    // Makes a word of zero to three equal letters from a to c. Only ten different words are
    // possible, so sorting meets many duplicates and empty strings.
    auto word = [](std::mt19937& r) {
        return std::string(r() % 4, static_cast<char>('a' + r() % 3));
    };
    for (unsigned seed = 1; seed <= 40; seed++) {
        // The lengths vary with the seed and stay below 300: seed 1 gives 13, seed 23 gives 299
        // and seed 24 starts again at 12.
        int n = static_cast<int>(seed * 13 % 300);
        std::vector<int> ints = randomValues(seed, n, smallInt);
        Vector<int> v = vectorOfAll(ints);
        v.sort();
        std::sort(ints.begin(), ints.end());
        ASSERT_TRUE(sameElements(v, ints)) << "seed " << seed;

        std::vector<std::string> words = randomValues(seed, n, word);
        Vector<std::string> w = vectorOfAll(words);
        std::sort(w.begin(), w.end());  // through the iterators
        std::sort(words.begin(), words.end());
        ASSERT_TRUE(sameElements(w, words)) << "seed " << seed;
    }
}

TEST_F(VectorTest, StandardAlgorithmsAgreeWithStdVector) {
    auto value = [](std::mt19937& r) { return static_cast<int>(r() % 100); };
    for (unsigned seed = 1; seed <= 40; seed++) {
        std::vector<int> model = randomValues(seed, static_cast<int>(seed * 7 % 120), value);
        Vector<int> v = vectorOfAll(model);
        ASSERT_TRUE(sameElements(v, model));
        int probe = static_cast<int>(seed % 100);
        // Iterators of the two containers cannot be compared with each other, so each result is
        // turned into an index first. A probe that is absent gives the length on both sides.
        EXPECT_EQ(std::find(v.begin(), v.end(), probe) - v.begin(),
                  std::find(model.begin(), model.end(), probe) - model.begin());
        EXPECT_EQ(std::count(v.begin(), v.end(), probe),
                  std::count(model.begin(), model.end(), probe));
        EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0L),
                  std::accumulate(model.begin(), model.end(), 0L));

        std::reverse(v.begin(), v.end());
        std::reverse(model.begin(), model.end());
        std::stable_sort(v.begin(), v.end(), std::greater<>());
        std::stable_sort(model.begin(), model.end(), std::greater<>());
        ASSERT_TRUE(sameElements(v, model)) << "seed " << seed;

        // Ascending order is needed by the steps that follow: lower_bound requires it, and unique
        // drops only neighbouring duplicates.
        std::ranges::sort(v);
        std::ranges::sort(model);
        ASSERT_TRUE(sameElements(v, model)) << "seed " << seed;
        EXPECT_EQ(std::lower_bound(v.begin(), v.end(), probe) - v.begin(),
                  std::lower_bound(model.begin(), model.end(), probe) - model.begin());
        // Comes after lower_bound because it shifts elements down and leaves the tail unspecified,
        // which breaks the sorted order. The size stays the same; only the returned position marks
        // the end of the distinct values.
        EXPECT_EQ(std::unique(v.begin(), v.end()) - v.begin(),
                  std::unique(model.begin(), model.end()) - model.begin());

        // Reading through a const reference makes begin and end give the read-only iterators, so
        // the algorithm runs on those too.
        const Vector<int>& view = v;
        EXPECT_EQ(std::max_element(view.begin(), view.end()) - view.begin(),
                  std::max_element(model.begin(), model.end()) - model.begin());
    }
}

TEST_F(VectorTest, IteratorsDoRandomAccessArithmetic) {
    Vector<int> v = {10, 11, 12, 13, 14};
    auto it = v.begin();
    EXPECT_EQ(*(it + 3), 13);
    EXPECT_EQ(*(2 + it), 12);
    EXPECT_EQ(it[4], 14);
    EXPECT_EQ(v.end() - v.begin(), 5);
    // The index of last goes from 5 to 4, then to 3 after the 14 is read, to 1 after the step back
    // by two, and ends at 2, where the 12 is.
    auto last = v.end();
    --last;
    EXPECT_EQ(*last--, 14);
    EXPECT_EQ(*last, 13);
    EXPECT_EQ(*(last -= 2), 11);
    EXPECT_EQ(*(last += 1), 12);
    EXPECT_TRUE(v.begin() < last && last <= last && v.end() > last);
    Vector<int>::const_iterator readOnly = last;  // a writable iterator converts
    EXPECT_TRUE(readOnly == last);
    // Subtracts a writable iterator from a read-only one, so the operators must accept the mixed
    // pair.
    EXPECT_EQ(readOnly - v.begin(), 2);
    EXPECT_EQ(std::distance(v.begin(), v.end()), 5);
}

TEST_F(VectorTest, AKeptIteratorReadsTheArrayAfterAGrowth) {
    Vector<std::string> v = {"first", "second"};
    auto second = v.begin() + 1;
    for (int i = 0; i < 1000; i++)  // reallocates several times
        v.add("an element longer than a short string " + std::to_string(i));
    // The iterator has to find its element through the vector's present array; a plain pointer
    // taken before the loop would refer to storage given up during growth.
    EXPECT_EQ(*second, "second");
}

namespace {

// Whether the walk of a V hands out elements that can be assigned to.
template <typename V>
concept WritableThroughIteration = requires(V& v) {
    *v.begin() = *v.begin();
};

}  // namespace

// These checks run at compile time: if one fails, the test program does not build.
static_assert(std::random_access_iterator<Vector<int>::iterator>);
static_assert(std::random_access_iterator<Vector<int>::const_iterator>);
// The older algorithms pick their method by this tag; std::distance, for example, subtracts for
// random access but steps through the elements for weaker iterators.
static_assert(std::is_same_v<std::iterator_traits<Vector<int>::iterator>::iterator_category,
                             std::random_access_iterator_tag>);
static_assert(std::ranges::random_access_range<Vector<std::string>>);
// declval stands for a vector without making one. Constness of the vector decides what the walk
// hands out: const int& here, int& for a writable vector.
static_assert(std::is_same_v<decltype(*std::declval<const Vector<int>&>().begin()), const int&>);
static_assert(std::is_same_v<decltype(*std::declval<Vector<int>&>().begin()), int&>);
static_assert(WritableThroughIteration<Vector<int>>);
static_assert(!WritableThroughIteration<const Vector<int>>,
              "a const Vector must not be changed through its iterators");
// Checks the read-only iterator type itself, which can also be obtained from a writable vector by
// conversion.
static_assert(!std::is_assignable_v<std::iter_reference_t<Vector<int>::const_iterator>, int>);

TEST_F(VectorTest, FrontAndBackAreTheEndsAndReportAnEmptyVector) {
    Vector<std::string> words = {"ant", "bee", "cat"};
    words.front() = "asp";
    words.back() += "s";
    EXPECT_EQ(words, (Vector<std::string>{"asp", "bee", "cats"}));
    const Vector<std::string>& view = words;
    // Comparing addresses shows that front and back give the stored elements themselves; equal
    // values would also pass for copies.
    EXPECT_EQ(&view.front(), &words[0]);
    EXPECT_EQ(&view.back(), &words[2]);
    Vector<int> one = {7};
    // With a single element both ends are the same one.
    EXPECT_EQ(&one.front(), &one.back());
    Vector<int> none;
    EXPECT_EQ(
        errorReportOf([&] { none.front(); }),
        "front: Attempting to read the first element of an empty vector (the vector is empty)");
    // as_const makes the call on a const vector, so the empty check is tried there as well as on
    // the writable one above.
    EXPECT_EQ(errorReportOf([&] { std::as_const(none).back(); }),
              "back: Attempting to read the last element of an empty vector (the vector is empty)");
}
