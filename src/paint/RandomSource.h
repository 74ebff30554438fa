#pragma once

#include <cstdint>

namespace zorvel {

// Where the band painter gets its colour switches from; tests script their own.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number with 0 <= r < 1.
    virtual float next() = 0;
};

// The 24-bit linear congruential generator of the old BASIC runtimes, never
// seeded: x <- (x * 0x43FD43FD + 0xC39EC3) mod 2^24 from x = 0x50000, and the
// number returned is the new x / 2^24. Every run sees the same sequence, so
// the background colours come up in the same order each time.
class BasicRandom final : public RandomSource {
public:
    float next() override;

private:
    std::uint32_t m_state = 0x50000;
};

// Which colour channels a ramp lights up: each is 0 or 1.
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
