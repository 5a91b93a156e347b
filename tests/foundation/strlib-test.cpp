// strlib-test: string predicates, trimming, case folding and number conversions.
#include "strlib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "errortest.h"

// Checks the string helpers by table and by direct calls: prefix and suffix tests, trimming, ASCII
// case folding, and conversion between numbers and text. The conversions back to numbers accept
// one number with white space around it and report other input together with its text. One error
// test reads the messages under CatchableErrors; the last test runs without that fixture and
// expects the process to end.
TEST(StrlibPrefixSuffix, StringAndCharacterForms) {
    EXPECT_TRUE(startsWith("hello", std::string("he")));
    EXPECT_FALSE(startsWith("he", std::string("hello")));
    EXPECT_FALSE(startsWith("hello", std::string("hx")));
    EXPECT_TRUE(startsWith("", std::string("")));
    EXPECT_TRUE(startsWith("abc", std::string("")));
    EXPECT_TRUE(endsWith("hello", std::string("llo")));
    EXPECT_FALSE(endsWith("lo", std::string("hello")));
    EXPECT_TRUE(endsWith("", std::string("")));
    EXPECT_TRUE(endsWith("abc", std::string("")));

    EXPECT_TRUE(startsWith("hello", 'h'));
    EXPECT_FALSE(startsWith("hello", 'e'));
    EXPECT_FALSE(startsWith("", 'h'));
    // An empty std::string still yields '\0' at index 0, so comparing the first character without
    // checking the length would match here.
    EXPECT_FALSE(startsWith("", '\0'));
    EXPECT_TRUE(endsWith("hello", 'o'));
    EXPECT_FALSE(endsWith("", 'o'));
    EXPECT_FALSE(endsWith("", '\0'));
}

TEST(StrlibTrim, StripsOnlyTheSixAsciiSpacesAtTheEnds) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {" \t \t", ""},
        {"  a b\tc \n", "a b\tc"},
        {"\v\f\rx\r\f\v", "x"},
        {"\xA0x\xA0", "\xA0x\xA0"},  // bytes from 128 up are never white space
        {"x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trim(c.in), c.out) << "input: " << c.in;
}

TEST(StrlibCase, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(toUpperCase("abc xyz 09!\xE9\xFF"), "ABC XYZ 09!\xE9\xFF");
    EXPECT_EQ(toLowerCase("ABC XYZ 09@[\xC9"), "abc xyz 09@[\xC9");
    EXPECT_TRUE(equalsIgnoreCase("HELLO", "hello"));
    EXPECT_TRUE(equalsIgnoreCase("", ""));
    EXPECT_FALSE(equalsIgnoreCase("a", "ab"));
    // Both this pair and the next differ by 32, as A and a do, so folding by that bit alone would
    // take them for equal.
    EXPECT_FALSE(equalsIgnoreCase("\xE9", "\xC9"));  // é and É: not ASCII letters
    EXPECT_FALSE(equalsIgnoreCase("@", "`"));        // neighbours of A and a
}

TEST(StrlibNumbersToText, IntegersAndReals) {
    EXPECT_EQ(integerToString(0), "0");
    EXPECT_EQ(integerToString(-42), "-42");
    EXPECT_EQ(integerToString(INT_MIN), "-2147483648");
    EXPECT_EQ(integerToString(INT_MAX), "2147483647");

    // Six significant digits are kept, so 1234567 becomes 1.23457E+06. The rows on either side of
    // the switch to an exponent are 123456 and 1000000 at the top, 0.0001 and 0.00001 at the
    // bottom.
    struct Case {
        double in;
        const char* out;
    } cases[] = {
        {3.14159265358979, "3.14159"},
        {100, "100"},
        {0.5, "0.5"},
        {123456, "123456"},
        {1000000, "1E+06"},
        {1234567, "1.23457E+06"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.0, "-0"},
        {1e100, "1E+100"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(realToString(c.in), c.out);
    EXPECT_EQ(realToString(std::nan("")), "NAN");
}

TEST(StrlibTextToNumbers, AcceptsOneNumberWithSurroundingSpace) {
    // Both limits of int are accepted, and 010 is decimal ten, not octal eight.
    struct IntCase {
        const char* in;
        int out;
    } ints[] = {
        {"42", 42},  {"+42", 42}, {"  42 \t\n", 42},       {"-17", -17},
        {"010", 10}, {"0", 0},    {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(stringToInteger(c.in), c.out) << c.in;

    struct RealCase {
        const char* in;
        double out;
    } reals[] = {
        {"1e3", 1000}, {".5", 0.5}, {"5.", 5}, {" -2.5E-1 ", -0.25}, {"7", 7},
    };
    for (const RealCase& c : reals)
        EXPECT_EQ(stringToReal(c.in), c.out) << c.in;
}

using StrlibConversionErrors = CatchableErrors;

TEST_F(StrlibConversionErrors, RejectsAnythingButOneNumberAndQuotesTheInput) {
    // 2147483648 and -2147483649 lie one past either limit of int. The message repeats the input
    // with its spaces, so the expected text can be built from bad.
    for (const char* bad : {"", "   ", "42abc", "4 2", "3.5", "0x10", "2147483648", "-2147483649",
                            "12a", "+", "--1", " 7 x"}) {
        EXPECT_EQ(errorMessageOf([&] { stringToInteger(bad); }),
                  std::string("stringToInteger: Illegal integer format (") + bad + ")");
    }
    // 1e lacks its exponent digits and 1e99999 exceeds the range of double; both are refused
    // rather than cut short or turned into infinity.
    for (const char* bad : {"", "1.5x", "x", "1e", ". 5", "1 2", "1e99999"}) {
        EXPECT_EQ(errorMessageOf([&] { stringToReal(bad); }),
                  std::string("stringToReal: Illegal floating-point format (") + bad + ")");
    }
}

TEST(StrlibConversionExit, FailsWithStatusOneOutsideTheWrapper) {
    // GoogleTest runs the call in a child process, so the exit does not end the test program. The
    // last argument is a regular expression for stderr, which is why the parentheses are escaped.
    EXPECT_EXIT(stringToInteger(" 12a"), testing::ExitedWithCode(1),
                "^Error: stringToInteger: Illegal integer format \\( 12a\\)\n$");
}
