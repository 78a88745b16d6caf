// A fixed-size picture of characters with a write cursor, printed whole.
#pragma once

#include <array>
#include <iosfwd>
#include <vector>

// Rows of 80 bytes: columns 0..78 hold the picture and column 79 a NUL, so
// every row prints as exactly 79 characters. A position or store outside the
// picture ends the process with a message on standard error (status 1).
class Screen {
public:
    static constexpr int width = 80;
    static constexpr int lastColumn = width - 2;  // the last one that is stored

    explicit Screen(int rows);

    void clear();
    void gotoXY(int x, int y);
    Screen& putString(const char* s);
    // Stores '0'..'9' for 0..9 and 'A', 'B', ... for 10 and above.
    Screen& putDigit(int value);
    // Clears the console, then writes every row, each followed by a flush.
    void show(std::ostream& out) const;

    [[nodiscard]] int rowCount() const { return rowTotal; }
    // Row y as it prints, without its terminator.
    [[nodiscard]] const char* row(int y) const { return rows[y].data(); }

private:
    using Row = std::array<char, width>;

    void store(char c);

    int rowTotal;
    std::vector<Row> rows;
    int x = 0;
    int y = 0;
};
