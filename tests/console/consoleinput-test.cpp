// consoleinput-test: the checked questions on tables of typed lines, with
// std::cin and std::cout on string streams in place of the console.
#include "consoleinput.h"

#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "errortest.h"
#include "strlib.h"

namespace {

const std::string kWhole = "Please enter a whole number, such as 42 or -7.\n";
const std::string kRange =
    "That number is out of range: please enter a whole number from -2147483648 to "
    "2147483647.\n";
const std::string kReal = "Please enter a number, such as 3.5, -2 or 1e6.\n";
const std::string kYesNo = "Please answer yes or no.\n";

// Lines typed at a question, the answer it gives and the complaints it prints
// on the way.
template <typename T>
struct TypedAnswer {
    std::string lines;
    T value;
    std::string complaints;
};

// What a question printed for `complaints`, one a line.
std::string asked(const std::string& prompt, const std::string& complaints) {
    std::string text = prompt;
    for (std::size_t start = 0; start < complaints.size();) {
        const std::size_t end = complaints.find('\n', start) + 1;
        text += complaints.substr(start, end - start) + prompt;
        start = end;
    }
    return text;
}

// Errors thrown, and the standard streams read from and written to strings.
class ConsoleInput : public CatchableErrors {
  protected:
    void SetUp() override {
        CatchableErrors::SetUp();
        savedIn = std::cin.rdbuf(typed.rdbuf());
        savedOut = std::cout.rdbuf(shown.rdbuf());
    }
    void TearDown() override {
        std::cin.rdbuf(savedIn);
        std::cout.rdbuf(savedOut);
        std::cin.clear();
        CatchableErrors::TearDown();
    }
    // Starts afresh with `lines` waiting to be read and nothing shown.
    void type(const std::string& lines) {
        typed.clear();
        typed.str(lines);
        shown.str("");
        std::cin.clear();
    }
    std::string output() const { return shown.str(); }

    // Each case's lines typed at `ask`: the answer it returns, and what it
    // prints: the prompt, then a complaint and the prompt again for each
    // refused line.
    template <typename T, typename Ask>
    void expectAnswers(const std::vector<TypedAnswer<T>>& cases, Ask ask) {
        for (const TypedAnswer<T>& c : cases) {
            type(c.lines);
            EXPECT_EQ(ask("? "), c.value) << c.lines;
            EXPECT_EQ(output(), asked("? ", c.complaints)) << c.lines;
        }
    }

  private:
    std::istringstream typed;
    std::ostringstream shown;
    std::streambuf* savedIn = nullptr;
    std::streambuf* savedOut = nullptr;
};

}  // namespace

TEST_F(ConsoleInput, GetIntegerAsksAgainUntilAWholeNumberInRange) {
    expectAnswers<int>(
        {
            {"42\n", 42, ""},
            {"  -17 \t\n", -17, ""},
            {"+8\n", 8, ""},
            {"010\n", 10, ""},
            {"2147483647\n", INT_MAX, ""},
            {"-2147483648\n", INT_MIN, ""},
            {"5", 5, ""},  // the last line, without a line end
            {"5\r\n", 5, ""},
            {"abc\n3\n", 3, kWhole},
            {"\n   \n0\n", 0, kWhole + kWhole},
            {"3.5\n4 2\n42abc\n0x10\n1e3\n9\n", 9, kWhole + kWhole + kWhole + kWhole + kWhole},
            {"2147483648\n-2147483649\n+99999999999999999999\n1\n", 1, kRange + kRange + kRange},
            {"- 5\n+\n-\n6\n", 6, kWhole + kWhole + kWhole},
        },
        getInteger);
}

TEST_F(ConsoleInput, GetRealTakesFiniteNumbersOnly) {
    expectAnswers<double>(
        {
            {"3.25\n", 3.25, ""},
            {" -2 \n", -2, ""},
            {"1e3\n", 1000, ""},
            {".5\n", 0.5, ""},
            {"5.\n", 5, ""},
            {"nan\ninf\n-infinity\n1e999\n7\n", 7, kReal + kReal + kReal + kReal},
            {"1.5x\n\n1,5\n2\n", 2, kReal + kReal + kReal},
        },
        getReal);
}

TEST_F(ConsoleInput, GetYesOrNoTakesTheFourAnswersInAnyCase) {
    expectAnswers<bool>(
        {
            {"y\n", true, ""},
            {"YES\n", true, ""},
            {" Yes \n", true, ""},
            {"n\n", false, ""},
            {"No\n", false, ""},
            {"nO\n", false, ""},
            {"yess\nye\nnope\ny es\n\nN\n", false, kYesNo + kYesNo + kYesNo + kYesNo + kYesNo},
            {"1\ntrue\nyes\n", true, kYesNo + kYesNo},
        },
        getYesOrNo);
}

TEST_F(ConsoleInput, GetLineGivesEachLineAsTyped) {
    type("  two  words \n\nlast");
    EXPECT_EQ(getLine("a: "), "  two  words ");
    EXPECT_EQ(getLine("b: "), "");
    EXPECT_EQ(getLine(), "last");
    EXPECT_EQ(output(), "a: b: ");
}

TEST_F(ConsoleInput, TheEndOfInputIsAnErrorNotAnEndlessLoop) {
    struct Case {
        std::string lines;
        std::string message;
        void (*ask)();
    } cases[] = {
        {"", "getLine: End of input while waiting for a line", [] { getLine("> "); }},
        {"abc\n", "getInteger: End of input while waiting for a whole number",
         [] { getInteger("> "); }},
        {"", "getReal: End of input while waiting for a number", [] { getReal("> "); }},
        {"maybe\nlater\n", "getYesOrNo: End of input while waiting for yes or no",
         [] { getYesOrNo("> "); }},
    };
    for (const Case& c : cases) {
        type(c.lines);
        EXPECT_EQ(errorMessageOf(c.ask), c.message);
        // The prompt's line is ended, so the error's report starts a line.
        EXPECT_TRUE(endsWith(output(), "> \n")) << output();
    }
    type("");
    EXPECT_EQ(errorMessageOf([] { getLine(); }), "getLine: End of input while waiting for a line");
    EXPECT_EQ(output(), "");
}

TEST_F(ConsoleInput, AFailedExtractionBeforeIsNotTakenForTheEnd) {
    type("abc\n12\n");
    int number = 0;
    std::cin >> number;  // fails on "abc" and leaves it unread
    ASSERT_TRUE(std::cin.fail());
    EXPECT_EQ(getLine(), "abc");
    EXPECT_EQ(getInteger(), 12);
}
