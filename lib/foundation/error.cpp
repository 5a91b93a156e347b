// error: fatal-error reporting, by exception under the wrapper, by exit before it.
#include "error.h"

#include <cstdlib>
#include <iostream>
#include <utility>

// Atomic because errors may be raised on any thread after the program thread
// has set it.
std::atomic<bool> _errorsAreCatchable{false};

ErrorException::ErrorException(std::string message) : msg(std::move(message)) {}

ErrorException::ErrorException(std::string message, std::string detail)
    : msg(std::move(message)), detailText(std::move(detail)) {}

ErrorException::~ErrorException() = default;

std::string ErrorException::getMessage() const {
    return msg;
}

const std::string& ErrorException::getDetail() const {
    return detailText;
}

void error(std::string msg) {
    if (_errorsAreCatchable) throw ErrorException(msg);
    std::cerr << "Error: " << msg << std::endl;
    // exit rather than abort, so that atexit handlers and static destructors run.
    std::exit(1);
}

void error(std::string msg, std::string detail) {
    if (_errorsAreCatchable) throw ErrorException(std::move(msg), std::move(detail));
    std::cerr << "Error: " << msg << "\n  (" << detail << ")" << std::endl;
    std::exit(1);
}

void errorOutOfLine(const char* msg) {
    error(msg);
}
