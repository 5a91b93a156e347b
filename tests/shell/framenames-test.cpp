// framenames-test: functions' names rewritten for reading, and cut to fit a line.
#include "framenames.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <utility>

namespace {

using nuvik::framenames::cutToFit;
using nuvik::framenames::readable;

TEST(FrameNames, LeavesOutTheStandardLibrarysDefaultTemplateArguments) {
    const std::pair<const char*, const char*> cases[] = {
        {"average(std::vector<int, std::allocator<int> > const&)",
         "average(std::vector<int> const&)"},
        {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >::size() "
         "const",
         "std::string::size() const"},
        {"greet(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >)",
         "greet(std::string)"},
        {"show(std::basic_ostream<wchar_t, std::char_traits<wchar_t> >&)", "show(std::wostream&)"},
        {"f(std::basic_string_view<char, std::char_traits<char> >)", "f(std::string_view)"},
        {"f(std::__cxx11::basic_string<char16_t, std::char_traits<char16_t>, "
         "std::allocator<char16_t> >)",
         "f(std::u16string)"},
        // Nested: the inner arguments first, then the outer ones compare against them.
        {"f(std::vector<std::vector<int, std::allocator<int> >, std::allocator<std::vector<int, "
         "std::allocator<int> > > >&)",
         "f(std::vector<std::vector<int> >&)"},
        {"f(std::map<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> "
         ">, int, std::less<std::__cxx11::basic_string<char, std::char_traits<char>, "
         "std::allocator<char> > >, std::allocator<std::pair<std::__cxx11::basic_string<char, "
         "std::char_traits<char>, std::allocator<char> > const, int> > > const&)",
         "f(std::map<std::string, int> const&)"},
        {"f(std::set<int, std::less<int>, std::allocator<int> >)", "f(std::set<int>)"},
        {"f(std::unordered_map<int, long, std::hash<int>, std::equal_to<int>, "
         "std::allocator<std::pair<int const, long> > >)",
         "f(std::unordered_map<int, long>)"},
        {"f(std::stack<int, std::deque<int, std::allocator<int> > >&)", "f(std::stack<int>&)"},
        {"f(std::priority_queue<int, std::vector<int, std::allocator<int> >, std::less<int> >&)",
         "f(std::priority_queue<int>&)"},
        {"f(std::unique_ptr<Node, std::default_delete<Node> >)", "f(std::unique_ptr<Node>)"},
        // Arguments that are not the defaults stay, and so does everything after them.
        {"f(std::set<int, std::greater<int>, std::allocator<int> >)",
         "f(std::set<int, std::greater<int> >)"},
        {"f(std::vector<int, Pool<int> >)", "f(std::vector<int, Pool<int> >)"},
        {"f(std::map<int, int, ByLength, std::allocator<std::pair<int const, int> > >)",
         "f(std::map<int, int, ByLength>)"},
        // Templates of the program's own and operators' brackets are left alone.
        {"Grid<int>::get(int, int) const", "Grid<int>::get(int, int) const"},
        {"operator<<(std::basic_ostream<char, std::char_traits<char> >&, Point const&)",
         "operator<<(std::ostream&, Point const&)"},
        {"bool operator< <int>(Box<int> const&, Box<int> const&)",
         "bool operator< <int>(Box<int> const&, Box<int> const&)"},
        {"Ring::operator->() const", "Ring::operator->() const"},
        {"std::function<void (std::vector<int, std::allocator<int> >&, "
         "int)>::operator()(std::vector<"
         "int, std::allocator<int> >&, int) const",
         "std::function<void (std::vector<int>&, int)>::operator()(std::vector<int>&, int) const"},
        {"Main()::{lambda()#1}::operator()() const", "Main()::{lambda()#1}::operator()() const"},
        {"(anonymous namespace)::drawFrame()", "(anonymous namespace)::drawFrame()"},
        // The optimiser's copies of a function are the function.
        {"average(Vector<int> const&) [clone .cold]", "average(Vector<int> const&)"},
        {"f(std::vector<int, std::allocator<int> >&) [clone .isra.0] [clone .cold]",
         "f(std::vector<int>&)"},
        {"std::__cxx11::list<int, std::allocator<int> >::size() const",
         "std::list<int>::size() const"},
        // Unbalanced: kept as it came.
        {"broken<int, std::allocator<int>(", "broken<int, std::allocator<int>("},
        {"", ""},
    };
    for (const auto& [demangled, shown] : cases) {
        EXPECT_EQ(readable(demangled), shown) << demangled;
    }
}

// Seeded random names, well formed or not, from the pieces demangled names
// are made of: rewriting ends, and what it gives is rewritten to itself.
TEST(FrameNames, RewritingAnyNameEndsAndGivesANameItKeeps) {
    const std::string pieces[] = {"std::vector",
                                  "std::map",
                                  "std::__cxx11::basic_string",
                                  "<",
                                  ">",
                                  ", ",
                                  "int",
                                  "char",
                                  "std::allocator<int>",
                                  "std::char_traits<char>",
                                  "std::less<int>",
                                  "(",
                                  ")",
                                  "operator<",
                                  "operator<<",
                                  "operator->",
                                  "{lambda()#1}",
                                  "::",
                                  " const",
                                  "&"};
    std::mt19937 random(2026);
    for (int round = 0; round < 5000; ++round) {
        std::string name;
        const int count = 1 + static_cast<int>(random() % 20);
        for (int i = 0; i < count; ++i)
            name += pieces[random() % std::size(pieces)];
        const std::string once = readable(name);
        EXPECT_EQ(readable(once), once) << name;
    }
}

TEST(FrameNames, CutsALongNameWithinItsArguments) {
    struct Case {
        const char* function;
        std::size_t room;
        const char* cut;
    };
    // Cut between names, never within one.
    const Case cases[] = {
        {"countWords(Tally&)", 18, "countWords(Tally&)"},
        {"sumRows(std::vector<std::vector<int> > const&, int, int)", 30,
         "sumRows(std::vector<...)"},
        {"sumRows(std::vector<int> const&) const", 20, "sumRows(...)"},
        {"sumRows(std::vector<int> const&, int, int)", 38, "sumRows(std::vector<int> const&, ...)"},
        // Not even "name(...)" fits: the name stays whole.
        {"aRatherLongFunctionName(int, int)", 10, "aRatherLongFunctionName(...)"},
        // Nor is a name made longer by a cut.
        {"(anonymous namespace)::drawFrame()", 20, "(anonymous namespace)::drawFrame()"},
        // A function template's own arguments give way first.
        {"void std::__insertion_sort<__gnu_cxx::__normal_iterator<int*, std::vector<int> >, "
         "__gnu_cxx::__ops::_Iter_less_iter>(__gnu_cxx::__normal_iterator<int*, std::vector<int> "
         ">, __gnu_cxx::__normal_iterator<int*, std::vector<int> >, "
         "__gnu_cxx::__ops::_Iter_less_iter)",
         60, "void std::__insertion_sort<...>(...)"},
        // Without an argument list, cut at the end.
        {"some_symbol_without_arguments", 12, "some_symb..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutToFit(c.function, c.room), c.cut) << c.function;
    }
}

// Seeded random names of nested templates: a cut keeps the name before the
// argument list whole and fits the room whenever "name(...)" does.
TEST(FrameNames, ACutNeverExceedsTheRoomOnceTheNameFits) {
    std::mt19937 random(21);
    const std::string types[] = {"int", "std::vector<int>", "Grid<char>", "std::map<int, long>"};
    for (int round = 0; round < 500; ++round) {
        std::string function = "solve(";
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i)
            function += (i > 0 ? ", " : "") + types[random() % 4];
        function += ")";
        const std::size_t room = 10 + random() % 60;
        const std::string cut = cutToFit(function, room);
        EXPECT_LE(cut.size(), room) << function << " in " << room;
        EXPECT_EQ(cut.compare(0, 6, "solve("), 0);
        if (function.size() > room) {
            EXPECT_EQ(cut.substr(cut.size() - 4), "...)");
        }
    }
}

}  // namespace
