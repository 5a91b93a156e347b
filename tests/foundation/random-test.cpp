// random-test: repeatable sequences, the ends of every range, the mapping's
// rejection of uneven words, the errors, rough distributions and threads.
#include "random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "errortest.h"
#include "gwindow.h"
#include "randompriv.h"

namespace {

// Pearson's statistic for counts that should all be `expected`.
double chiSquare(const std::vector<int>& counts, double expected) {
    double sum = 0;
    for (int count : counts)
        sum += (count - expected) * (count - expected) / expected;
    return sum;
}

}  // namespace

// Literal values, so that any change to the engine or to the mapping of its
// words (and so to every seeded program's run) is caught.
TEST(RandomSeed, GivesTheSameValuesOnEveryRun) {
    setRandomSeed(42);
    std::vector<int> dice;
    for (int i = 0; i < 8; ++i)
        dice.push_back(randomInteger(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{1, 3, 5, 1, 6, 3, 5, 1}));
    EXPECT_EQ(randomInteger(INT_MIN, INT_MAX), -1363542858);
    EXPECT_EQ(randomReal(0, 1), 0x1.8fa32b81059dep-2);
    EXPECT_EQ(randomColor(), "#BD3F4B");
    EXPECT_FALSE(randomBool());

    setRandomSeed(-7);
    const int first = randomInteger(0, 1000000);
    const double second = randomReal(-1, 1);
    setRandomSeed(-7);
    EXPECT_EQ(randomInteger(0, 1000000), first);
    EXPECT_EQ(randomReal(-1, 1), second);
}

TEST(RandomInteger, ReachesBothEndsOfEveryRange) {
    setRandomSeed(1);
    EXPECT_EQ(randomInteger(INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(randomInteger(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(randomInteger(-3, -3), -3);
    struct Range {
        int low, high;
    } ranges[] = {{INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX}, {-1, 1}, {0, 9}};
    for (Range range : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int value = randomInteger(range.low, range.high);
            ASSERT_GE(value, range.low);
            ASSERT_LE(value, range.high);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(range.high - range.low) + 1)
            << range.low << ".." << range.high;
    }
}

TEST(RandomInteger, TheWholeIntRangeFillsEachQuarter) {
    setRandomSeed(3);
    std::vector<int> quarters(4);
    for (int i = 0; i < 4000; ++i) {
        const std::int64_t fromLow = std::int64_t{randomInteger(INT_MIN, INT_MAX)} - INT_MIN;
        ++quarters[static_cast<std::size_t>(fromLow >> 30)];
    }
    EXPECT_LT(chiSquare(quarters, 1000), 16.3);  // 3 degrees of freedom, p = 0.001
}

// Ranges of every width, from seeded pairs of bounds: each value lies within.
TEST(RandomRanges, HoldEveryValueForSeededBounds) {
    std::mt19937 bounds(20240601);
    setRandomSeed(17);
    std::uniform_int_distribution<int> anyInt(INT_MIN, INT_MAX);
    std::uniform_real_distribution<double> anyExponent(-300, 300);
    for (int i = 0; i < 5000; ++i) {
        int low = anyInt(bounds), high = anyInt(bounds);
        if (i % 3 == 0 && low < INT_MAX - 8) high = low + static_cast<int>(bounds() % 8);  // narrow
        if (low > high) std::swap(low, high);
        const int value = randomInteger(low, high);
        ASSERT_GE(value, low);
        ASSERT_LE(value, high);

        double lowReal = std::pow(10.0, anyExponent(bounds)) * (bounds() % 2 ? 1 : -1);
        double highReal = std::pow(10.0, anyExponent(bounds)) * (bounds() % 2 ? 1 : -1);
        if (lowReal > highReal) std::swap(lowReal, highReal);
        const double real = randomReal(lowReal, highReal);
        ASSERT_GE(real, lowReal);
        ASSERT_LT(real, highReal);
    }
}

TEST(RandomMapping, RedrawsTheWordsThatWouldFavourLowRemainders) {
    // 2^64 mod 3 is 1: the word 0 would give 0 one time more than 1 or 2.
    std::vector<std::uint64_t> words = {0, 5};
    std::size_t drawn = 0;
    auto next = [&] { return words.at(drawn++); };
    EXPECT_EQ(nuvik::uniformBelow(3, next), 2u);
    EXPECT_EQ(drawn, 2u);

    // 2^32 values (the whole int range) divide 2^64: every word is kept.
    words = {0, 0xFFFFFFFFFFFFFFFFu};
    drawn = 0;
    EXPECT_EQ(nuvik::uniformBelow(std::uint64_t{1} << 32, next), 0u);
    EXPECT_EQ(nuvik::uniformBelow(std::uint64_t{1} << 32, next), 0xFFFFFFFFu);
    EXPECT_EQ(drawn, 2u);

    // 2^64 mod 10 is 6: the words 0 to 5 are drawn again, 6 is the first kept.
    words = {0, 5, 6};
    drawn = 0;
    EXPECT_EQ(nuvik::uniformBelow(10, next), 6u);
    EXPECT_EQ(drawn, 3u);
}

TEST(RandomMapping, RealsStayBelowTheHighEnd) {
    const double largestUnit = nuvik::unitInterval(0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(largestUnit, 1 - 0x1.0p-53);
    EXPECT_EQ(nuvik::unitInterval(0), 0.0);
    struct Range {
        double low, high;
    } ranges[] = {{0, 1},           {1, std::nextafter(1.0, 2.0)},
                  {-1e300, 1e300},  {-DBL_MAX, DBL_MAX},
                  {1e16, 1e16 + 2}, {-5, -4}};
    for (Range range : ranges) {
        EXPECT_EQ(nuvik::realBetween(range.low, range.high, 0), range.low);
        const double top = nuvik::realBetween(range.low, range.high, largestUnit);
        EXPECT_LT(top, range.high) << range.low << ".." << range.high;
        EXPECT_GE(top, range.low);
        EXPECT_TRUE(std::isfinite(nuvik::realBetween(range.low, range.high, 0.5)));
    }
    setRandomSeed(5);
    for (int i = 0; i < 1000; ++i) {
        const double value = randomReal(-DBL_MAX, DBL_MAX);
        ASSERT_TRUE(std::isfinite(value));
    }
    EXPECT_EQ(randomReal(2.5, 2.5), 2.5);
}

using RandomErrors = CatchableErrors;

TEST_F(RandomErrors, NameTheCallAndTheBadArguments) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string message;
        std::function<void()> call;
    } cases[] = {
        {"randomInteger: low (5) is greater than high (3)", [] { randomInteger(5, 3); }},
        {"randomInteger: low (2147483647) is greater than high (-2147483648)",
         [] { randomInteger(INT_MAX, INT_MIN); }},
        {"randomReal: low (2.5) is greater than high (1)", [] { randomReal(2.5, 1); }},
        {"randomReal: low (NAN) and high (1) must be finite numbers", [&] { randomReal(nan, 1); }},
        {"randomReal: low (0) and high (INF) must be finite numbers", [&] { randomReal(0, inf); }},
        {"randomChance: probability (1.5) is not between 0 and 1", [] { randomChance(1.5); }},
        {"randomChance: probability (-0.1) is not between 0 and 1", [] { randomChance(-0.1); }},
        {"randomChance: probability (NAN) is not between 0 and 1", [&] { randomChance(nan); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorMessageOf(c.call), c.message);
}

TEST(RandomChance, NeverForZeroAlwaysForOne) {
    setRandomSeed(11);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(randomChance(0));
        ASSERT_TRUE(randomChance(1));
    }
}

// Rough checks at fixed seeds, so they cannot fail by chance: the bounds
// would be crossed by a fair generator once in a thousand seeds.
TEST(RandomDistribution, IsRoughlyEvenAtAFixedSeed) {
    setRandomSeed(2024);
    std::vector<int> faces(6);
    for (int i = 0; i < 60000; ++i)
        ++faces[static_cast<std::size_t>(randomInteger(1, 6) - 1)];
    EXPECT_LT(chiSquare(faces, 10000), 20.5);  // 5 degrees of freedom

    std::vector<int> tenths(10);
    for (int i = 0; i < 50000; ++i)
        ++tenths[static_cast<std::size_t>(randomReal(0, 1) * 10)];
    EXPECT_LT(chiSquare(tenths, 5000), 27.9);  // 9 degrees of freedom

    int hits = 0, trues = 0;
    for (int i = 0; i < 100000; ++i) {
        hits += randomChance(0.3);
        trues += randomBool();
    }
    EXPECT_NEAR(hits, 30000, 500);
    EXPECT_NEAR(trues, 50000, 550);
}

TEST(RandomColor, IsAHashAndSixHexDigitsOfEveryValue) {
    setRandomSeed(8);
    std::vector<std::set<char>> digits(6);
    for (int i = 0; i < 500; ++i) {
        const std::string color = randomColor();
        ASSERT_EQ(color.size(), 7u) << color;
        ASSERT_EQ(color[0], '#');
        for (std::size_t d = 0; d < 6; ++d) {
            const char c = color[d + 1];
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << color;
            digits[d].insert(c);
        }
    }
    for (const auto& seen : digits)
        EXPECT_EQ(seen.size(), 16u);

    // The graphics window's colour texts: each parses, and prints back the same.
    for (int i = 0; i < 50; ++i) {
        const std::string color = randomColor();
        EXPECT_EQ(convertRGBToColor(convertColorToRGB(color)), color);
    }
}

// Each call takes draws of its own: the values of four threads together are
// the values one thread draws from the same seed, in some order.
TEST(RandomThreads, ShareOneSequenceWithoutLosingOrRepeatingDraws) {
    constexpr int kThreads = 4, kEach = 5000;
    setRandomSeed(99);
    std::vector<int> alone;
    for (int i = 0; i < kThreads * kEach; ++i)
        alone.push_back(randomInteger(INT_MIN, INT_MAX));

    setRandomSeed(99);
    std::vector<std::vector<int>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (auto& mine : drawn) {
        threads.emplace_back([&mine] {
            for (int i = 0; i < kEach; ++i)
                mine.push_back(randomInteger(INT_MIN, INT_MAX));
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::vector<int> together;
    for (const auto& mine : drawn)
        together.insert(together.end(), mine.begin(), mine.end());
    std::sort(alone.begin(), alone.end());
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, alone);
}
