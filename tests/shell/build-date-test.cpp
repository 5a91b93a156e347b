// build-date-test: the library's build date, as the About box shows it, is
// the compiler's own date form.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "mainwrapperpriv-qt.h"

using namespace nuvik;

int Main() {
    return 0;  // the shell is linked in; this test never starts it
}

namespace {

// "Jan  5 2027", never zero-padded: the month's abbreviation, the day with a
// space in place of a leading zero, the year.
TEST(LibraryBuildDate, HasTheCompilersDateForm) {
    const std::string date = libraryBuildDate();
    EXPECT_EQ(date.size(), 11u) << date;
    EXPECT_TRUE(std::regex_match(date, std::regex("^[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}$"))) << date;
}

}  // namespace
