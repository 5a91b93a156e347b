// collectiontext: the text form every collection shares: "{1, 2, 3}", strings
// and characters written as C++ literals, nested collections nested.
#pragma once

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace nuvik::collections {

/// A type `operator<<` can write to a stream.
template <typename T>
concept Printable = requires(std::ostream& out, const T& value) {
    out << value;
};

/// Writes `text` between `quote` characters, escaped as in a C++ literal:
/// the quote, the backslash and the common control characters by name, any
/// other control byte in octal (an octal escape never swallows a following digit).
inline void writeQuoted(std::ostream& out, std::string_view text, char quote) {
    out << quote;
    for (const char c : text) {
        switch (c) {
            case '\n':
                out << "\\n";
                break;
            case '\t':
                out << "\\t";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\0':
                out << "\\000";
                break;
            case '\\':
                out << "\\\\";
                break;
            default:
                if (c == quote) {
                    out << '\\' << c;
                } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
                    out << escape;
                } else {
                    out << c;
                }
        }
    }
    out << quote;
}

/// Writes one element of a collection: strings in double quotes, characters
/// in single quotes, booleans as true and false, anything else with its own
/// `operator<<` (so a collection inside a collection prints nested).
template <typename T>
void writeElement(std::ostream& out, const T& value) {
    if constexpr (std::is_same_v<T, char>) {
        writeQuoted(out, std::string_view(&value, 1), '\'');
    } else if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "true" : "false");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        writeQuoted(out, std::string_view(value), '"');
    } else {
        // One plain line in place of the compiler's list of every operator<< it tried.
        constexpr bool printable = Printable<T>;
        static_assert(printable,
                      "printing a collection needs operator<< for its element type: "
                      "declare std::ostream& operator<<(std::ostream&, const T&) for it");
        if constexpr (printable) out << value;
    }
}

/// The text a collection's `operator<<` writes, as a string.
template <typename Collection>
std::string textOf(const Collection& collection) {
    std::ostringstream out;
    out << collection;
    return out.str();
}

}  // namespace nuvik::collections
