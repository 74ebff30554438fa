#pragma once

#include <cstdint>

namespace zorvel {

class RandomSource;

// Which colour channels a ramp of the band painter lights up: each is 0 or 1.
struct ColourSwitches {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

// One switch from one random number: r * 100 in double, rounded to the nearest
// integer with halves going to the even neighbour (12.5 -> 12, 37.5 -> 38), mod 2.
std::int32_t switchFromRandom(float r);

// Draws red, green and blue in that order, three numbers per pass, and repeats
// the pass until at least one switch is on, so a ramp is never all black.
ColourSwitches drawColourSwitches(RandomSource &random);

} // namespace zorvel
