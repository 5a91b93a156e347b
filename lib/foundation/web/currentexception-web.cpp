// currentexception-web: the exception being handled, in the browser, whose
// C++ runtime cannot tell the type of an exception being handled: it is
// told by the handler that catches it, for the std::exception family (by
// its dynamic type) and the types programs throw most.
#include "currentexception.h"

#include <cxxabi.h>  // abi::__cxa_demangle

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
    CurrentException current;
    try {
        throw;  // the exception being handled, to learn what it is
    } catch (const std::exception& ex) {
        current.type = demangled(typeid(ex).name());
        current.what = ex.what();
    } catch (const std::string&) {
        current.type = "std::string";
    } catch (const char*) {
        current.type = "char const*";
        current.isClass = false;
    } catch (int) {
        current.type = "int";
        current.isClass = false;
    } catch (...) {
        return std::nullopt;
    }
    return current;
}

}  // namespace nuvik
