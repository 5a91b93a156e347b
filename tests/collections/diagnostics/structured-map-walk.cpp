// A structured binding over a plain walk of a map, written as for a standard
// map: the walk gives keys, so this must not compile, and must say what to write.
#include <string>

#include "map.h"

int countLetters(const Map<std::string, int>& counts) {
    int letters = 0;
    for (const auto& [word, count] : counts)
        letters += static_cast<int>(word.size()) * count;
    return letters;
}
