// Expected board pictures, written the way a reader sees them.
#pragma once

#include <string>
#include <vector>

namespace towers {

// The 17 printed rows of a board: `lowerRows` are its bottom rows without
// their trailing blanks; the rows above them are blank. Each row is padded to
// 79 characters and ends with a newline.
inline std::string boardRows(const std::vector<std::string>& lowerRows) {
    constexpr std::size_t rows = 17;
    constexpr std::size_t width = 79;
    std::string text;
    for (std::size_t i = 0; i < rows - lowerRows.size(); ++i) {
        text += std::string(width, ' ') + "\n";
    }
    for (const std::string& row : lowerRows) {
        text += row + std::string(width - row.size(), ' ') + "\n";
    }
    return text;
}

// A whole refresh: the rows, then the distance line.
inline std::string board(const std::vector<std::string>& lowerRows, int distance) {
    return boardRows(lowerRows) + "distance = " + std::to_string(distance) + "\n";
}

inline const std::string baseLine = " " + std::string(78, '-');

// Three rings on peg 1.
inline const std::vector<std::string> threeAtStart = {
    "             1                         2                         3",
    "             |                         |                         |",
    "             |                         |                         |",
    "            =1=                        |                         |",
    "           ==2==                       |                         |",
    "          ===3===                      |                         |",
    baseLine,
};

// The same after ring 1 went from peg 1 to peg 3.
inline const std::vector<std::string> threeAfterOneToThree = {
    "             1                         2                         3",
    "             |                         |                         |",
    "             |                         |                         |",
    "             |                         |                         |",
    "           ==2==                       |                         |",
    "          ===3===                      |                        =1=",
    baseLine,
};

// Twelve rings on peg 1: the widest ring reaches from column 1 to 25, and
// only row 0 stays blank.
inline const std::vector<std::string> twelveAtStart = {
    "             1                         2                         3",
    "             |                         |                         |",
    "             |                         |                         |",
    "            =1=                        |                         |",
    "           ==2==                       |                         |",
    "          ===3===                      |                         |",
    "         ====4====                     |                         |",
    "        =====5=====                    |                         |",
    "       ======6======                   |                         |",
    "      =======7=======                  |                         |",
    "     ========8========                 |                         |",
    "    =========9=========                |                         |",
    "   ==========A==========               |                         |",
    "  ===========B===========              |                         |",
    " ============C============             |                         |",
    baseLine,
};

// One ring on peg 1.
inline const std::vector<std::string> oneAtStart = {
    "             1                         2                         3",
    "             |                         |                         |",
    "             |                         |                         |",
    "            =1=                        |                         |",
    baseLine,
};

// Three rings on peg 3.
inline const std::vector<std::string> threeSolved = {
    "             1                         2                         3",
    "             |                         |                         |",
    "             |                         |                         |",
    "             |                         |                        =1=",
    "             |                         |                       ==2==",
    "             |                         |                      ===3===",
    baseLine,
};

// One ring on peg 3.
inline const std::vector<std::string> oneSolved = {
    "             1                         2                         3",
    "             |                         |                         |",
    "             |                         |                         |",
    "             |                         |                        =1=",
    baseLine,
};

}  // namespace towers
