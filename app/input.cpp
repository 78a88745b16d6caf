#include "app/input.hpp"

#include <algorithm>
#include <climits>
#include <istream>
#include <limits>

namespace towers {

namespace {

constexpr int endOfFile = std::istream::traits_type::eof();

// Blank, tab, line feed, vertical tab, form feed and carriage return; the
// locale plays no part.
bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Every read goes through the stream (not its buffer), so a tied output
// stream is flushed first and the prompt is on screen while we wait.
int peekPastBlanks(std::istream& in) {
    int c = in.peek();
    while (isBlank(c)) {
        in.get();
        c = in.peek();
    }
    return c;
}

}  // namespace

RingCountRead readRingCount(std::istream& in) {
    int c = peekPastBlanks(in);
    if (c == endOfFile) return {RingCountRead::Kind::endOfInput};
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
        in.get();
        c = in.peek();
    }
    if (!isDigit(c)) return {RingCountRead::Kind::noDigits};
    // Saturating at INT_MAX + 1, the magnitude of INT_MIN, keeps every digit
    // consumed and every value an int can hold exact; the clamp below takes
    // anything further out to the nearest int.
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; isDigit(c); c = in.peek()) {
        magnitude = std::min(magnitude * 10 + (c - '0'), limit);
        in.get();
    }
    const long long value =
        std::clamp(negative ? -magnitude : magnitude, static_cast<long long>(INT_MIN),
                   static_cast<long long>(INT_MAX));
    return {RingCountRead::Kind::number, static_cast<int>(value)};
}

std::optional<char> readCharacter(std::istream& in) {
    if (peekPastBlanks(in) == endOfFile) return std::nullopt;
    return static_cast<char>(in.get());
}

void skipLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

}  // namespace towers
