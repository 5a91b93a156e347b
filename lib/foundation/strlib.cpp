// strlib: string functions on bytes in the classic locale.
#include "strlib.h"

#include <locale>
#include <sstream>

#include "error.h"
#include "strlibpriv.h"

namespace {

// The classification is spelled out rather than taken from <cctype>: Qt sets
// the C locale from the environment, and the library's text rules must not
// follow it.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads one value of type T that must make up the whole text, white space
// aside; returns false when it does not.
template <typename T>
bool parseWhole(const std::string& str, T& value) {
    std::istringstream stream(str);
    stream.imbue(std::locale::classic());
    stream >> value;
    if (stream.fail()) return false;
    char extra;
    return !(stream >> extra);
}

}  // namespace

namespace nuvik {

bool parseInteger(const std::string& str, int& value) {
    return parseWhole(str, value);
}

bool parseReal(const std::string& str, double& value) {
    return parseWhole(str, value);
}

}  // namespace nuvik

bool startsWith(std::string str, char prefix) {
    return !str.empty() && str.front() == prefix;
}

bool startsWith(std::string str, std::string prefix) {
    return str.size() >= prefix.size() && str.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string str, char suffix) {
    return !str.empty() && str.back() == suffix;
}

bool endsWith(std::string str, std::string suffix) {
    return str.size() >= suffix.size() &&
           str.compare(str.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string trim(std::string str) {
    std::size_t end = str.size();
    while (end > 0 && isAsciiSpace(str[end - 1]))
        end--;
    std::size_t start = 0;
    while (start < end && isAsciiSpace(str[start]))
        start++;
    return str.substr(start, end - start);
}

bool equalsIgnoreCase(std::string s1, std::string s2) {
    if (s1.size() != s2.size()) return false;
    for (std::size_t i = 0; i < s1.size(); i++) {
        if (asciiLower(s1[i]) != asciiLower(s2[i])) return false;
    }
    return true;
}

std::string toLowerCase(std::string str) {
    for (char& c : str)
        c = asciiLower(c);
    return str;
}

std::string toUpperCase(std::string str) {
    for (char& c : str)
        c = asciiUpper(c);
    return str;
}

std::string integerToString(int n) {
    return std::to_string(n);
}

std::string realToString(double d) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::uppercase << d;
    return stream.str();
}

int stringToInteger(std::string str) {
    int value = 0;
    if (!nuvik::parseInteger(str, value))
        error("stringToInteger: Illegal integer format (" + str + ")");
    return value;
}

double stringToReal(std::string str) {
    double value = 0;
    if (!nuvik::parseReal(str, value)) {
        error("stringToReal: Illegal floating-point format (" + str + ")");
    }
    return value;
}
