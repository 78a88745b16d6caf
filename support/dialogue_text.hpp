// The texts of the dialogue, as the tests expect them.
#pragma once

#include <string>
#include <vector>

#include "support/board.hpp"

namespace towers {

// The ring-count question ends without a newline, so the player's answer follows on the same line.
inline const std::string ask = "\nnumber of rings (1..12): ";
inline const std::string illegal = "\n... illegal input.\n";
inline const std::string tooMany = "\n... too many rings.\n";
// The command prompt is shown after every board and also ends without a newline, leaving the
// cursor after the question mark.
inline const std::string prompt =
    "\n\nKeyin single-character-command(Q,L,I,R,S,A)\n or two peg numbers(1,2,3) seperated by "
    "space.\nQuit/Level/Init/Reset/Step/Auto/(fromPeg toPeg)? ";
inline const std::string end = "\n... End.\n";
// Three bell characters as one string, for a test to match in a single piece.
inline const std::string bells = "\a\a\a";

// One turn: the board, then the prompt.
inline std::string turn(const std::vector<std::string>& rows, int distance) {
    // Each turn ends with the prompt, so a test can join turns in the order they were played.
    return board(rows, distance) + prompt;
}
// Three rings on peg 1 are 2³ − 1 = 7 moves from the solved stack on peg 3.
inline const std::string start3 = turn(threeAtStart, 7);
// The move of ring 1 onto peg 3 is the first step of that shortest solution, so the distance falls
// by one, to 6.
inline const std::string moved3 = turn(threeAfterOneToThree, 6);
inline const std::string start1 = turn(oneAtStart, 1);
inline const std::string solved1 = turn(oneSolved, 0);

// The first two deals of a run with three rings.
inline const std::string firstDeal = turn(
    {
        "             1                         2                         3",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                         |                       ==2==",
        "             |                        =1=                     ===3===",
        baseLine,
    },
    1);
inline const std::string secondDeal = turn(
    {
        "             1                         2                         3",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                        =1=                        |",
        "             |                      ===3===                    ==2==",
        baseLine,
    },
    6);

}  // namespace towers
