// currentexception: the exception being handled, its type demangled.
#include "currentexception.h"

#include <cxxabi.h>  // abi::__cxa_demangle, the type of the current exception

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace nuvik {

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && plain != nullptr ? std::string(plain.get()) : std::string(name);
}

std::optional<CurrentException> currentException() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return std::nullopt;
    CurrentException current;
    current.type = demangled(type->name());
    current.isClass = dynamic_cast<const abi::__class_type_info*>(type) != nullptr;
    try {
        throw;  // the exception being handled, to read its message
    } catch (const std::exception& ex) {
        current.what = ex.what();
    } catch (...) {
    }
    return current;
}

}  // namespace nuvik
