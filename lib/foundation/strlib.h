// strlib: byte-string tests, trimming, case folding and strict number conversions.
#pragma once

#include <string>

/// True when `str` is not empty and its first byte is `prefix`.
bool startsWith(std::string str, char prefix);

/// True when `str` begins with `prefix`; an empty prefix always matches.
bool startsWith(std::string str, std::string prefix);

/// True when `str` is not empty and its last byte is `suffix`.
bool endsWith(std::string str, char suffix);

/// True when `str` ends with `suffix`; an empty suffix always matches.
bool endsWith(std::string str, std::string suffix);

/// `str` without leading and trailing ASCII white space.
std::string trim(std::string str);

/// True when `s1` and `s2` are equal after folding ASCII letters to lower case.
bool equalsIgnoreCase(std::string s1, std::string s2);

/// `str` with the ASCII letters A to Z made lower case; other bytes stay.
std::string toLowerCase(std::string str);

/// `str` with the ASCII letters a to z made upper case; other bytes stay.
std::string toUpperCase(std::string str);

/// The decimal text of `n`.
std::string integerToString(int n);

/// The text of `d` in general notation, 6 significant digits, upper-case
/// exponent letter (1E+06, 0.5, -0).
std::string realToString(double d);

/**
 * The 32-bit integer that `str` spells in decimal, white space allowed around
 * it. Anything else is reported through `error` as
 * "stringToInteger: Illegal integer format (" + str + ")".
 */
int stringToInteger(std::string str);

/**
 * The double that `str` spells, white space allowed around it. Anything else
 * is reported through `error` as
 * "stringToReal: Illegal floating-point format (" + str + ")".
 */
double stringToReal(std::string str);
