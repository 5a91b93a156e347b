// currentexception: what the exception being handled is, for the reports of
// failures nobody above could catch (the shell's, a painter's).
#pragma once

#include <optional>
#include <string>

namespace nuvik {

/// The demangled form of a C++ symbol or type name; the name itself when it
/// is not a mangled one.
std::string demangled(const char* name);

/// The exception being handled, named by its type.
struct CurrentException {
    std::string type;                 ///< its type, demangled ("std::range_error", "int")
    std::optional<std::string> what;  ///< what() of a std::exception
    bool isClass = true;              ///< false for a non-class type such as int
};

/// The exception being handled; call it inside a catch block. Empty when the
/// runtime cannot tell its type (an exception of another language).
std::optional<CurrentException> currentException();

}  // namespace nuvik
