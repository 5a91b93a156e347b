// foreach: FOR_EACH, a loop statement over a copy of a collection.
#pragma once

#include "private/foreachpriv.h"

/**
 * Runs the statement that follows once per element of `collection`, in
 * order (a `Map`'s keys and a `Set`'s members ascending), with `var` holding
 * a copy of the element:
 *
 *     FOR_EACH(coord c, moves) { ... }
 *     FOR_EACH(auto c, moves) { ... }
 *     FOR_EACH(existing, moves) { ... }   // assigns to a declared variable
 *
 * The loop walks a copy taken when it starts, so changes to the collection
 * in the body do not change the walk. `break` and `continue` work as in any
 * loop. Any copyable collection with `begin()` and `end()` serves.
 * (Qt claims the name `foreach` for a macro of its own.)
 */
#define FOR_EACH(var, collection) \
    NUVIK_FE_LOOP(var, collection, NUVIK_FE_NAME(_fe_state_, __LINE__))
