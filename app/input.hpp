// Reading the player's answers from a character stream.
#pragma once

#include <iosfwd>
#include <optional>

namespace towers {

// The outcome of reading a ring count.
struct RingCountRead {
    enum class Kind {
        number,      // `value` holds it, saturated to the range of int
        noDigits,    // no digit after the optional sign; the sign is used up
        endOfInput,  // the input ended before anything but white space
    };
    Kind kind;
    int value = 0;
};

// Skips white space, takes an optional sign and decimal digits, and stops
// before the first other character, which stays in the input.
RingCountRead readRingCount(std::istream& in);

// Skips white space and takes the next character, whatever it is; nothing
// when the input ends first.
std::optional<char> readCharacter(std::istream& in);

// Drops the rest of the current line, its line feed included.
void skipLine(std::istream& in);

}  // namespace towers
