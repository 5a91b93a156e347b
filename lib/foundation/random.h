// random: random integers, reals, chances and colours, all drawn from one
// generator that every thread shares under a lock.
#pragma once

#include <string>

/**
 * A whole number from `low` to `high`, both included, each equally likely;
 * any pair of `int`s will do, up to `randomInteger(INT_MIN, INT_MAX)`. When
 * `low` is greater than `high`, it fails through `error` with
 * "randomInteger: low (5) is greater than high (3)".
 */
int randomInteger(int low, int high);

/**
 * A real number from `low` (included) to `high` (excluded); `low` itself when
 * the two are equal. The bounds must be finite and `low` no greater than
 * `high`, or it fails through `error`, as
 * "randomReal: low (2.5) is greater than high (1)".
 */
double randomReal(double low, double high);

/**
 * True with probability `p`: never for 0, always for 1. A `p` outside [0, 1]
 * (or not a number) fails through `error` with
 * "randomChance: probability (1.5) is not between 0 and 1".
 */
bool randomChance(double p);

/// True or false, each with probability one half.
bool randomBool();

/// A colour text "#RRGGBB", as `setColor` takes it and `convertRGBToColor`
/// writes it, each of the 16,777,216 colours equally likely.
std::string randomColor();

/**
 * Restarts the generator from `seed`: the values drawn after it are the same
 * on every run and every machine for the same seed and the same calls.
 *
 * Without it the generator is seeded from the system's random device (or,
 * where it has none, the clock) at its first use, so each run differs. The
 * values come from a 64-bit Mersenne Twister mapped to their ranges by the
 * library's own arithmetic, not by the standard library's distributions,
 * whose results differ between libraries. One generator serves the whole
 * process under a lock: calls from several threads are safe, and each call
 * gets draws of its own.
 */
void setRandomSeed(int seed);
