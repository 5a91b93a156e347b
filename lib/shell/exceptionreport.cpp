// exceptionreport: names the exception being handled, its type demangled.
#include "exceptionreport.h"

#include "currentexception.h"
#include "error.h"

namespace nuvik {

std::string uncaughtExceptionLine() {
    const std::optional<CurrentException> current = currentException();
    if (!current) return "Error: uncaught exception";
    try {
        throw;  // an error the program threw itself keeps its own line
    } catch (const ErrorException& ex) {
        return "Error: " + ex.getMessage();
    } catch (...) {
    }
    if (!current->isClass) return "Error: uncaught exception of type " + current->type;
    std::string line = "Error: uncaught exception " + current->type;
    if (current->what) line += ": " + *current->what;
    return line;
}

}  // namespace nuvik
