// framenames: functions' names as a stack frame shows them to a learner:
// the standard library's default template arguments left out, and a name
// too long for its line cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nuvik::framenames {

/// The demangled name with every template argument of the standard library
/// that is its default left out ("std::vector<int, std::allocator<int> >"
/// becomes "std::vector<int>"), "std::__cxx11::" written "std::", and
/// `std::basic_string<char>` and the character streams by their usual names
/// (`std::string`, `std::ostream`). A name it cannot take apart stays as it is.
std::string readable(std::string_view function);

/// The name in at most `room` characters where it can be: when longer, its
/// argument list is cut, between names, and ends "...)"; where even "name(...)" is too long,
/// a function template's arguments in the name become "<...>" as well. The
/// name before them is never cut, and a cut that would not be shorter is
/// not made.
std::string cutToFit(const std::string& function, std::size_t room);

}  // namespace nuvik::framenames
