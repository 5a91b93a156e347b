// eventtexts: the queued events as the tests compare them.
#pragma once

#include <string>
#include <vector>

#include "gevents.h"

/// Takes every queued event and returns their texts, oldest first.
inline std::vector<std::string> drainQueue() {
    std::vector<std::string> texts;
    GEvent e;
    while (getNextEvent(e))
        texts.push_back(e.toString());
    return texts;
}
