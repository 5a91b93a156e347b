// gwindowpriv: helpers of the colour names kept inside the library.
#pragma once

#include <string>

namespace nuvik {

/// The colour table's key for `name`: blanks and underscores dropped, ASCII letters lower-cased.
std::string canonicalColorName(std::string name);

/// The number of names in the colour table, 0 until the first name lookup fills it.
int colorTableSize();

}  // namespace nuvik
