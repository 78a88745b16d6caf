// What the game tells whoever hosts it, beside the bytes it writes: so that a
// host (the web page's worker) knows the game's state without reading its text.
#pragma once

#include <array>

#include "tower/tower.hpp"

namespace towers {

// The question the game waits on.
enum class Prompt { ringCount, command, secondPeg };

// How a ring count that was read was judged.
enum class CountVerdict { accepted, noDigits, tooFew, tooMany };

// The command read in a turn. Quit stands for q, Q and Esc alike; a peg digit
// is a move only when the next character names a peg too, else nothing.
enum class Command { nothing, move, step, autoSolve, init, reset, level, quit };

// How the dialogue came to its normal end.
enum class Ending { quit, escape, endOfInput };

// A board as it was shown: where each ring lies, the distance under it, and
// the move Step would make from it (a host's hint), -1 and -1 once solved.
struct BoardReport {
    int rings = 0;
    int distance = 0;
    std::array<int, Tower::maxRings + 1> pegOf{};  // the peg of ring r at [r]; [0] unused
    int stepFrom = -1;
    int stepTo = -1;
};

// Each report comes once the bytes it tells of are on the console (flushed)
// and before any pause that follows them, so a host that acts on a report sees
// what the player sees. Every function does nothing here: this class is the
// listener that ignores the game, and others override what they need. Pegs
// are indices 0..2 (-1 where a command names none); rings 1..12, 0 for none.
class Reporter {
public:
    Reporter() = default;
    virtual ~Reporter() = default;
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    // A picture and its distance line were shown.
    virtual void board(const BoardReport& /*shown*/) {}
    // A prompt was shown; the game reads next.
    virtual void prompt(Prompt /*kind*/) {}
    // A count was read and judged (a refusal after its message); `value` is
    // the count read, saturated to an int, and 0 when it held no digit.
    virtual void ringCount(CountVerdict /*verdict*/, int /*value*/) {}
    // A command was read and is about to be carried out.
    virtual void command(Command /*kind*/, int /*fromPeg*/, int /*toPeg*/) {}
    // A ring went from one peg to another: a typed move, Step or Auto.
    virtual void moved(int /*fromPeg*/, int /*toPeg*/, int /*ring*/) {}
    // An illegal move was refused and its message shown; `ring` is the top
    // ring of fromPeg and `onto` that of toPeg.
    virtual void moveRefused(int /*fromPeg*/, int /*toPeg*/, int /*ring*/, int /*onto*/) {}
    // The bell was rung: there was nothing left to solve.
    virtual void bell() {}
    // The dialogue said its last words; nothing follows.
    virtual void end(Ending /*how*/) {}
};

}  // namespace towers
