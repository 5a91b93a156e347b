// numbers fuzz target: the strict text-to-number conversions on arbitrary bytes, against a
// reference grammar, and the round trips from numbers to text and back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "strlib.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text between the leading and trailing white space.
std::string core(const std::string& text) {
    std::size_t start = 0, end = text.size();
    while (start < end && isSpace(text[start]))
        start++;
    while (end > start && isSpace(text[end - 1]))
        end--;
    return text.substr(start, end - start);
}

// What stringToInteger must accept: [+-]digits in the 32-bit range.
bool referenceInteger(const std::string& text, int& value) {
    std::string number = core(text);
    std::size_t i = (!number.empty() && (number[0] == '+' || number[0] == '-')) ? 1 : 0;
    if (i == number.size()) return false;
    for (std::size_t k = i; k < number.size(); k++)
        if (!isDigit(number[k])) return false;
    errno = 0;
    long long wide = std::strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE || wide < INT_MIN || wide > INT_MAX) return false;
    value = static_cast<int>(wide);
    return true;
}

// What stringToReal must accept: [+-](digits[.digits*] | .digits)[(e|E)[+-]digits], finite.
bool referenceReal(const std::string& text, double& value) {
    std::string number = core(text);
    std::size_t i = 0, n = number.size();
    if (i < n && (number[i] == '+' || number[i] == '-')) i++;
    std::size_t digits = 0;
    while (i < n && isDigit(number[i]))
        i++, digits++;
    if (i < n && number[i] == '.') {
        i++;
        while (i < n && isDigit(number[i]))
            i++, digits++;
    }
    if (digits == 0) return false;
    if (i < n && (number[i] == 'e' || number[i] == 'E')) {
        i++;
        if (i < n && (number[i] == '+' || number[i] == '-')) i++;
        std::size_t exponentDigits = 0;
        while (i < n && isDigit(number[i]))
            i++, exponentDigits++;
        if (exponentDigits == 0) return false;
    }
    if (i != n) return false;
    value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value);
}

void checkInteger(const std::string& text) {
    int expected = 0;
    bool valid = referenceInteger(text, expected);
    bool failed;
    int got = 0;
    std::string message = fuzz::errorMessageOf([&] { got = stringToInteger(text); }, failed);
    FUZZ_CHECK(failed == !valid);
    if (failed)
        FUZZ_CHECK(message == "stringToInteger: Illegal integer format (" + text + ")");
    else
        FUZZ_CHECK(got == expected);
}

void checkReal(const std::string& text) {
    double expected = 0;
    bool valid = referenceReal(text, expected);
    bool failed;
    double got = 0;
    std::string message = fuzz::errorMessageOf([&] { got = stringToReal(text); }, failed);
    FUZZ_CHECK(failed == !valid);
    if (failed)
        FUZZ_CHECK(message == "stringToReal: Illegal floating-point format (" + text + ")");
    else
        FUZZ_CHECK(std::memcmp(&got, &expected, sizeof got) == 0);
}

void checkRoundTrips(int n, double d) {
    FUZZ_CHECK(stringToInteger(integerToString(n)) == n);
    if (!std::isfinite(d)) return;
    // Six significant digits: the text is within half a unit of the sixth digit,
    // except among the subnormals, whose own precision is coarser.
    double back = stringToReal(realToString(d));
    FUZZ_CHECK(std::fabs(back - d) <= 5.0000001e-6 * std::fabs(d) + 1e-300);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::catchErrors();
    std::string text(reinterpret_cast<const char*>(data), size);
    checkInteger(text);
    checkReal(text);
    FuzzedDataProvider in(data, size);
    checkRoundTrips(in.ConsumeIntegral<int>(), in.ConsumeFloatingPoint<double>());
    return 0;
}
