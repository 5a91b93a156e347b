// exceptionreport: the line that names an exception nobody caught.
#pragma once

#include <string>

namespace nuvik {

/**
 * The line for the exception now being handled; call it inside a catch
 * block. "Error: uncaught exception " and the type's demangled name, then
 * ": " and what() for a std::exception; "Error: uncaught exception of type
 * int" for a type that is not a class; "Error: " and the message for an
 * ErrorException. No line end.
 */
std::string uncaughtExceptionLine();

}  // namespace nuvik
