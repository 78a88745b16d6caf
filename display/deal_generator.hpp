// The random source behind Reset: the same sequence in every run.
#pragma once

#include <cstdint>

namespace towers {

// A linear congruential generator (multiplier 214013, increment 2531011,
// modulo 2^32) that yields bits 16..30 of its state: values 0..32767. Its
// fixed recurrence makes the deals reproducible whatever the C library offers.
// One session owns one generator and every game it makes draws from it, so a
// new game goes on with the sequence.
class DealGenerator {
public:
    [[nodiscard]] int next() {
        state = state * 214013U + 2531011U;
        return static_cast<int>((state >> 16) & 0x7FFFU);
    }

private:
    std::uint32_t state = 1;
};

}  // namespace towers
