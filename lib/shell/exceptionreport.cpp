// exceptionreport: names the exception being handled, its type demangled.
#include "exceptionreport.h"

#include <cxxabi.h>  // the type of the current exception

#include <exception>
#include <typeinfo>

#include "crashreport.h"  // demangled
#include "error.h"

namespace nuvik {

std::string uncaughtExceptionLine() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return "Error: uncaught exception";
    const std::string name = crashreport::demangled(type->name());
    try {
        throw;  // the exception being handled, to read its message
    } catch (const ErrorException& ex) {
        return "Error: " + ex.getMessage();
    } catch (const std::exception& ex) {
        return "Error: uncaught exception " + name + ": " + ex.what();
    } catch (...) {
    }
    if (dynamic_cast<const abi::__class_type_info*>(type) == nullptr) {
        return "Error: uncaught exception of type " + name;
    }
    return "Error: uncaught exception " + name;
}

}  // namespace nuvik
