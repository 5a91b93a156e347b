// random: one 64-bit Mersenne Twister for the process, under a lock, and the
// library's own mapping of its words to ranges.
#include "random.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <random>

#include "error.h"
#include "foundationstate.h"
#include "randompriv.h"
#include "runsettings.h"  // NUVIK_SEED
#include "strlib.h"

namespace {

using Generator = nuvik::foundation::RandomGenerator;

Generator& generator() {
    return nuvik::foundation::state().random;
}

// The clock mixed with the random device where there is one: a random device
// may be missing or fail, and the clock alone still differs from run to run.
std::uint64_t freshSeed() {
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // The clock will do.
    }
    return seed;
}

// The seed NUVIK_SEED gives, as setRandomSeed would take it, so that a run
// replays; else a fresh one.
std::uint64_t firstSeed() {
    if (std::optional<int> seed = nuvik::runsettings::seed())
        return static_cast<std::uint64_t>(*seed);
    return freshSeed();
}

// The generator's next word, seeding it first when nothing has yet.
std::uint64_t nextWord() {
    Generator& shared = generator();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.seeded) {
        shared.engine.seed(firstSeed());
        shared.seeded = true;
    }
    return shared.engine();
}

}  // namespace

namespace nuvik {

// std::fma rounds once, as IEEE 754 fixes it, so the result is the same
// whether or not the compiler would have fused a plain multiply and add. A
// span too wide for a double is covered in two halves.
double realBetween(double low, double high, double unit) {
    double value;
    const double span = high - low;
    if (std::isfinite(span)) {
        value = std::fma(unit, span, low);
    } else {
        const double half = high / 2 - low / 2;
        value = std::fma(unit, half, std::fma(unit, half, low));
    }
    // Rounding up can reach high itself, which the range leaves out.
    return value < high ? value : std::nextafter(high, low);
}

}  // namespace nuvik

int randomInteger(int low, int high) {
    if (low > high) {
        error("randomInteger: low (" + integerToString(low) + ") is greater than high (" +
              integerToString(high) + ")");
    }
    // Up to 2^32 values: wider than int, well within 64 bits.
    const auto count = static_cast<std::uint64_t>(std::int64_t{high} - std::int64_t{low}) + 1;
    const std::uint64_t offset = nuvik::uniformBelow(count, nextWord);
    return static_cast<int>(std::int64_t{low} + static_cast<std::int64_t>(offset));
}

double randomReal(double low, double high) {
    if (!std::isfinite(low) || !std::isfinite(high)) {
        error("randomReal: low (" + realToString(low) + ") and high (" + realToString(high) +
              ") must be finite numbers");
    }
    if (low > high) {
        error("randomReal: low (" + realToString(low) + ") is greater than high (" +
              realToString(high) + ")");
    }
    const double unit = nuvik::unitInterval(nextWord());
    return low == high ? low : nuvik::realBetween(low, high, unit);
}

bool randomChance(double p) {
    if (!(p >= 0 && p <= 1)) {
        error("randomChance: probability (" + realToString(p) + ") is not between 0 and 1");
    }
    return nuvik::unitInterval(nextWord()) < p;
}

bool randomBool() {
    return randomChance(0.5);
}

std::string randomColor() {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(randomInteger(0, 0xFFFFFF)));
    return text;
}

void setRandomSeed(int seed) {
    Generator& shared = generator();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.engine.seed(static_cast<std::uint64_t>(seed));
    shared.seeded = true;
}
