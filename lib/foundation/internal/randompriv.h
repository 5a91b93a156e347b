// randompriv: the mapping from the generator's 64-bit words to ranges, apart
// from the generator so that tests can feed it words of their choosing.
#pragma once

#include <cstdint>

namespace nuvik {

/// An offset below `n` (at least 1), each equally likely, from the words that
/// `nextWord()` returns. Words below 2^64 mod `n` are drawn again: each
/// remainder then has as many words as every other, so none is favoured.
template <typename NextWord>
std::uint64_t uniformBelow(std::uint64_t n, NextWord&& nextWord) {
    const std::uint64_t unevenWords = (0 - n) % n;  // 2^64 mod n
    std::uint64_t word = nextWord();
    while (word < unevenWords)
        word = nextWord();
    return word % n;
}

/// A real in [0, 1) made of the word's top 53 bits, so that every value is
/// an exact multiple of 2^-53.
inline double unitInterval(std::uint64_t word) {
    return static_cast<double>(word >> 11) * 0x1.0p-53;
}

/// The real that lies the fraction `unit` (in [0, 1)) of the way from `low` up
/// to `high` (`low` < `high`, both finite), always below `high`.
double realBetween(double low, double high, double unit);

}  // namespace nuvik
