// runsettings: NUVIK_HEADLESS, NUVIK_PAUSE_SCALE and NUVIK_SEED, parsed once
// and strictly, so that a mistyped value is reported instead of ignored.
#include "runsettings.h"

#include "foundationstate.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace nuvik::runsettings {

namespace {

using Settings = foundation::RunSettings;

// The whole text is one number of type T, nothing before or after it.
template <typename T>
std::optional<T> wholeNumber(const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    auto [stop, failure] = std::from_chars(text, end, value);
    if (failure != std::errc() || stop != end || stop == text) return std::nullopt;
    return value;
}

#if !defined(__cpp_lib_to_chars)
// LLVM's C++ library (the web build) reads no floating-point numbers with
// from_chars yet: strtod reads the same texts once it is refused the blanks,
// the plus sign and the hexadecimal form that from_chars refuses.
template <>
std::optional<double> wholeNumber<double>(const char* text) {
    if (*text == '\0' || std::isspace(static_cast<unsigned char>(*text)) || *text == '+' ||
        std::strpbrk(text, "xX") != nullptr) {
        return std::nullopt;
    }
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    if (*stop != '\0') return std::nullopt;
    return value;
}
#endif

void notePause(Settings& settings, const char* text) {
    const std::optional<double> scale = wholeNumber<double>(text);
    if (scale && std::isfinite(*scale) && *scale >= 0) {
        settings.pauseScale = *scale;
        return;
    }
    settings.problem = std::string(
                           "NUVIK_PAUSE_SCALE must be a number of 0 or more, such as 0 or "
                           "0.1 (it is \"") +
                       text + "\")";
}

void noteSeed(Settings& settings, const char* text) {
    settings.seed = wholeNumber<int>(text);
    if (settings.seed) return;
    settings.problem =
        std::string("NUVIK_SEED must be a whole number from -2147483648 to 2147483647 (it is \"") +
        text + "\")";
}

void noteHeadless(Settings& settings, const char* text) {
    const std::string value = text;
    if (value == "1" || value == "0") {
        settings.headlessAsked = value == "1";
        return;
    }
    settings.problem = "NUVIK_HEADLESS must be 1 or 0 (it is \"" + value + "\")";
}

// The variable's value; null when it is unset or empty, which leaves the default.
const char* valueOf(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

Settings read() {
    Settings settings;
    // Read in reverse, so that the first setting's problem is the one reported.
    if (const char* seed = valueOf("NUVIK_SEED")) noteSeed(settings, seed);
    if (const char* scale = valueOf("NUVIK_PAUSE_SCALE")) notePause(settings, scale);
    if (const char* headless = valueOf("NUVIK_HEADLESS")) noteHeadless(settings, headless);
    return settings;
}

const Settings& settings() {
    foundation::FoundationState& s = foundation::state();
    std::call_once(s.settingsRead, [&s] { s.settings = read(); });
    return s.settings;
}

}  // namespace

std::string problem() {
    return settings().problem;
}

double pauseScale() {
    return settings().pauseScale;
}

std::optional<int> seed() {
    return settings().seed;
}

bool headlessAsked() {
    return settings().headlessAsked;
}

bool headless() {
    return foundation::state().headlessRun;
}

void setHeadless(bool headless) {
    foundation::state().headlessRun = headless;
}

}  // namespace nuvik::runsettings
