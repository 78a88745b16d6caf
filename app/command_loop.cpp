#include "app/command_loop.hpp"

#include <optional>
#include <ostream>

#include "app/input.hpp"
#include "display/tower_view.hpp"
#include "tower/solver.hpp"

namespace towers {

namespace {

constexpr int minRings = 1;
constexpr int turnPause = 100;
constexpr char escape = 27;
constexpr int writeFailed = 1;

constexpr const char* ringCountPrompt = "\nnumber of rings (1..12): ";
constexpr const char* illegalInput = "\n... illegal input.\n";
constexpr const char* tooManyRings = "\n... too many rings.\n";
constexpr const char* endMessage = "\n... End.\n";

void writeCommandPrompt(std::ostream& out) {
    out << "\n\nKeyin single-character-command(Q,L,I,R,S,A)\n "
        << "or two peg numbers(1,2,3) seperated by space.\n"
        << "Quit/Level/Init/Reset/Step/Auto/(fromPeg toPeg)? ";
}

// Flushes everything written so far onto the console before the game waits
// for the player; the stream's tie to the input is not relied on. False once
// the console cannot be written, which ends the dialogue: nobody can answer a
// prompt they were never shown.
bool flushed(std::ostream& out) {
    out.flush();
    return !out.fail();
}

bool isPegDigit(char c) { return c >= '1' && c <= '3'; }
int pegIndex(char digit) { return digit - '1'; }

// Asks until the player gives a count in 1..12; nothing when the input ends
// or the console fails.
std::optional<int> askRingCount(std::istream& in, std::ostream& out) {
    for (;;) {
        out << ringCountPrompt;
        if (!flushed(out)) return std::nullopt;
        const RingCountRead read = readRingCount(in);
        switch (read.kind) {
            case RingCountRead::Kind::endOfInput:
                return std::nullopt;
            case RingCountRead::Kind::noDigits:
                out << illegalInput;
                if (!flushed(out)) return std::nullopt;
                skipLine(in);
                continue;
            case RingCountRead::Kind::number:
                break;
        }
        if (read.value < minRings) {
            out << illegalInput;
        } else if (read.value > Tower::maxRings) {
            out << tooManyRings;
        } else {
            return read.value;
        }
    }
}

enum class Outcome { nextTurn, level, end };

Outcome carryOut(char command, TowerView& game, std::istream& in, std::ostream& out) {
    switch (command) {
        case escape:
        case 'q':
        case 'Q':
            return Outcome::end;
        case 'l':
        case 'L':
            return Outcome::level;
        case 'i':
        case 'I':
            game.init();
            return Outcome::nextTurn;
        case 'r':
        case 'R':
            game.reset();
            return Outcome::nextTurn;
        case 'S':
        case 's':
            step(game, out);
            return Outcome::nextTurn;
        case 'a':
        case 'A':
            autoSolve(game, out);
            return Outcome::nextTurn;
        default:
            break;
    }
    if (!isPegDigit(command)) return Outcome::nextTurn;
    if (!flushed(out)) return Outcome::end;
    const std::optional<char> destination = readCharacter(in);
    if (!destination) return Outcome::end;
    // Both characters are used up even when the second names no peg.
    if (isPegDigit(*destination)) game.move(pegIndex(command), pegIndex(*destination));
    return Outcome::nextTurn;
}

// Plays turns on one game until Level or the end (Quit, the end of the
// input, or a console that fails); white space never makes a
// turn, because every read skips it.
Outcome play(TowerView& game, std::istream& in, std::ostream& out) {
    for (;;) {
        game.refresh(turnPause);
        writeCommandPrompt(out);
        if (!flushed(out)) return Outcome::end;
        const std::optional<char> command = readCharacter(in);
        if (!command) return Outcome::end;
        const Outcome outcome = carryOut(*command, game, in, out);
        if (outcome != Outcome::nextTurn) return outcome;
    }
}

}  // namespace

int runGame(std::istream& in, const Console& console) {
    std::ostream& out = console.out;
    // Every game of the session deals from the same sequence.
    DealGenerator deals;
    while (const std::optional<int> rings = askRingCount(in, out)) {
        TowerView game(*rings, console, deals);
        if (play(game, in, out) == Outcome::end) break;
    }
    if (out.fail()) return writeFailed;
    // Quit and the end of the input part the same way.
    out << endMessage;
    out.flush();
    return out.fail() ? writeFailed : 0;
}

}  // namespace towers
