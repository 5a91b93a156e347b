// exceptionreport_test: the line that names an uncaught exception.
#include "exceptionreport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "error.h"

namespace {

// Throws one exception of each kind and compares the line that names it, which lineFor fetches
// while the exception is still being handled.
struct OwnProblem {};

// The call belongs inside the catch block, as uncaughtExceptionLine gets no argument.
std::string lineFor(const std::function<void()>& raise) {
    try {
        raise();
    } catch (...) {
        return nuvik::uncaughtExceptionLine();
    }
    return "<nothing thrown>";
}

TEST(UncaughtException, NamesTheTypeAndWhatItSays) {
    // An int or a string literal has no message to show, so only its type is named, while
    // ErrorException gives its message without a type.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { (void)std::vector<int>().at(3); },
         "Error: uncaught exception std::out_of_range: vector::_M_range_check: __n (which is 3) >= "
         "this->size() (which is 0)"},
        {[] { throw std::runtime_error("no such file"); },
         "Error: uncaught exception std::runtime_error: no such file"},
        {[] { throw OwnProblem{}; }, "Error: uncaught exception (anonymous namespace)::OwnProblem"},
        {[] { throw 42; }, "Error: uncaught exception of type int"},
        {[] { throw "text"; }, "Error: uncaught exception of type char const*"},
        {[] { throw ErrorException("boom"); }, "Error: boom"},
    };
    for (const auto& [raise, line] : cases) {
        EXPECT_EQ(lineFor(raise), line);
    }
}

}  // namespace
