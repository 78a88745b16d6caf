// A fixed-size picture of characters with a write cursor, printed whole.
#pragma once

#include <array>
#include <vector>

#include "display/console.hpp"

namespace towers {

// Rows of 80 bytes: columns 0..78 hold the picture and column 79 a NUL, so
// every row prints as exactly 79 characters. A position or store outside the
// picture ends the process with a message on the console's error stream
// (status 1).
class Screen {
public:
    static constexpr int width = 80;
    static constexpr int lastColumn = width - 2;  // the last one that is stored
    static constexpr int printedWidth = width - 1;

    Screen(int rowTotal, const Console& target);

    void clear();
    void gotoXY(int x, int y);
    Screen& putString(const char* s);
    // Stores '0'..'9' for 0..9 and 'A', 'B', ... for 10 and above.
    Screen& putDigit(int value);
    // Clears the console, then writes every row, each followed by a flush.
    void show() const;

    // Row `index` as it prints, without its terminator.
    [[nodiscard]] const char* row(int index) const { return rows[index].data(); }

private:
    using Row = std::array<char, width>;

    void store(char c);

    Console console;
    std::vector<Row> rows;
    int x = 0;
    int y = 0;
};

}  // namespace towers
