// zintu-search-tally: a display without a window that counts what the board would show.
#pragma once

#include "zintu-types.h"

/// Stands in for the board display in searches that draw nothing: counts the cells the
/// board would show as trial cells and the cells it would show given up.
struct SearchTally {
    /// Cells drawn as trial cells (`provisonallyMove` calls).
    long long tried = 0;
    /// Cells given up (`vetoProvisionalMove` calls).
    long long givenUp = 0;

    /// A cell joins the trial walk.
    void provisonallyMove(const coord&) { tried++; }
    /// A trial cell is given up.
    void vetoProvisionalMove(const coord&) { givenUp++; }
    /// A given-up cell leaves the trial walk; nothing to count.
    void eraseProvisionalMove(const coord&) {}
};
