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

} // namespace zorvel
