#include "paint/ColourSwitches.h"

#include "paint/RandomSource.h"

#include <cmath>

namespace zorvel {

namespace {

constexpr double kSwitchScale = 100.0;
constexpr double kHalf = 0.5;

} // namespace

std::int32_t switchFromRandom(float r) {
    const double scaled = double(r) * kSwitchScale;
    // Rounded by hand rather than with std::nearbyint so that a rounding mode
    // changed elsewhere in the process cannot change the colours. The fraction
    // is exact: it only keeps the low bits of the same double.
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    auto rounded = std::int32_t(whole);
    if (fraction > kHalf || (fraction == kHalf && rounded % 2 != 0))
        ++rounded;
    return rounded % 2;
}

ColourSwitches drawColourSwitches(RandomSource &random) {
    ColourSwitches switches;
    do {
        switches.red = switchFromRandom(random.next());
        switches.green = switchFromRandom(random.next());
        switches.blue = switchFromRandom(random.next());
    } while (switches.red == 0 && switches.green == 0 && switches.blue == 0);
    return switches;
}

} // namespace zorvel
