// sequencetext: a run of elements written as "{1, 2, 3}", the text form of
// the collections that hold their elements in a line.
#pragma once

#include <ostream>

#include "collectiontext.h"

namespace nuvik::collections {

/// Writes the elements from `first` to `last` between braces, separated by
/// ", ", each as `writeElement` writes it.
template <typename Iterator>
std::ostream& writeSequence(std::ostream& out, Iterator first, Iterator last) {
    out << '{';
    for (Iterator it = first; it != last; ++it) {
        if (it != first) out << ", ";
        writeElement(out, *it);
    }
    return out << '}';
}

}  // namespace nuvik::collections
