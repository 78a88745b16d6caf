#include "app/command_loop.hpp"

#include <optional>
#include <ostream>

#include "app/input.hpp"
#include "display/reporter.hpp"
#include "display/tower_view.hpp"
#include "tower/solver.hpp"

namespace towers {

namespace {

constexpr int minRings = 1;
constexpr int turnPause = 100;
constexpr char escapeKey = 27;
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
// for the player or tells its host what is shown; the stream's tie to the
// input is not relied on. False once
// the console cannot be written, which ends the dialogue: nobody can answer a
// prompt they were never shown.
bool flushed(std::ostream& out) {
    out.flush();
    return !out.fail();
}

bool isPegDigit(char c) { return c >= '1' && c <= '3'; }
int pegIndex(char digit) { return digit - '1'; }

CountVerdict judged(int count) {
    if (count < minRings) return CountVerdict::tooFew;
    if (count > Tower::maxRings) return CountVerdict::tooMany;
    return CountVerdict::accepted;
}

const char* refusalOf(CountVerdict verdict) {
    return verdict == CountVerdict::tooMany ? tooManyRings : illegalInput;
}

// Asks until the player gives a count in 1..12; nothing when the input ends
// or the console fails.
std::optional<int> askRingCount(std::istream& in, const Console& console) {
    std::ostream& out = console.out;
    for (;;) {
        out << ringCountPrompt;
        if (!flushed(out)) return std::nullopt;
        console.report.prompt(Prompt::ringCount);
        const RingCountRead read = readRingCount(in);
        if (read.kind == RingCountRead::Kind::endOfInput) return std::nullopt;
        const CountVerdict verdict = read.kind == RingCountRead::Kind::noDigits
                                         ? CountVerdict::noDigits
                                         : judged(read.value);
        if (verdict == CountVerdict::accepted) {
            console.report.ringCount(verdict, read.value);
            return read.value;
        }
        // The refusal is told of once the player can read it.
        out << refusalOf(verdict);
        if (!flushed(out)) return std::nullopt;
        console.report.ringCount(verdict, read.value);
        // What followed a count without digits is no count either.
        if (verdict == CountVerdict::noDigits) skipLine(in);
    }
}

// What a command leaves to do. A console that fails ends the turns as the end
// of the input does; the stream's state tells the two apart.
enum class Outcome { nextTurn, level, quit, escape, endOfInput };

// The bell has been written; it is told of once it is on the screen.
void bellRung(std::ostream& out, Reporter& report) {
    if (flushed(out)) report.bell();
}

// A peg digit was read: the second character decides whether it is a move.
Outcome carryOutMove(int fromPeg, TowerView& game, std::istream& in, const Console& console) {
    if (!flushed(console.out)) return Outcome::endOfInput;
    console.report.prompt(Prompt::secondPeg);
    const std::optional<char> destination = readCharacter(in);
    if (!destination) return Outcome::endOfInput;
    // Both characters are used up even when the second names no peg.
    if (!isPegDigit(*destination)) {
        console.report.command(Command::nothing, -1, -1);
        return Outcome::nextTurn;
    }
    const int toPeg = pegIndex(*destination);
    console.report.command(Command::move, fromPeg, toPeg);
    game.move(fromPeg, toPeg);
    return Outcome::nextTurn;
}

// The command a letter (or Esc) names; nothing for any other key.
Command letterCommand(char key) {
    switch (key) {
        case escapeKey:
        case 'q':
        case 'Q':
            return Command::quit;
        case 'l':
        case 'L':
            return Command::level;
        case 'i':
        case 'I':
            return Command::init;
        case 'r':
        case 'R':
            return Command::reset;
        case 'S':
        case 's':
            return Command::step;
        case 'a':
        case 'A':
            return Command::autoSolve;
        default:
            return Command::nothing;
    }
}

Outcome carryOut(char key, TowerView& game, std::istream& in, const Console& console) {
    if (isPegDigit(key)) return carryOutMove(pegIndex(key), game, in, console);
    std::ostream& out = console.out;
    const Command command = letterCommand(key);
    console.report.command(command, -1, -1);
    switch (command) {
        case Command::quit:
            return key == escapeKey ? Outcome::escape : Outcome::quit;
        case Command::level:
            return Outcome::level;
        case Command::init:
            game.init();
            break;
        case Command::reset:
            game.reset();
            break;
        case Command::step:
            if (!step(game, out)) bellRung(out, console.report);
            break;
        case Command::autoSolve:
            autoSolve(game, out);
            bellRung(out, console.report);
            break;
        case Command::nothing:
        case Command::move:
            break;
    }
    return Outcome::nextTurn;
}

// Plays turns on one game until Level or the end (Quit, Esc, the end of the
// input, or a console that fails); white space never makes a turn, because
// every read skips it.
Outcome play(TowerView& game, std::istream& in, const Console& console) {
    for (;;) {
        game.refresh(turnPause);
        writeCommandPrompt(console.out);
        if (!flushed(console.out)) return Outcome::endOfInput;
        console.report.prompt(Prompt::command);
        const std::optional<char> key = readCharacter(in);
        if (!key) return Outcome::endOfInput;
        const Outcome outcome = carryOut(*key, game, in, console);
        if (outcome != Outcome::nextTurn) return outcome;
    }
}

Ending endingOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::quit:
            return Ending::quit;
        case Outcome::escape:
            return Ending::escape;
        default:
            return Ending::endOfInput;
    }
}

// Plays one game after another until the dialogue ends, and tells how.
Ending playGames(std::istream& in, const Console& console) {
    // Every game of the session deals from the same sequence.
    DealGenerator deals;
    while (const std::optional<int> rings = askRingCount(in, console)) {
        TowerView game(*rings, console, deals);
        const Outcome outcome = play(game, in, console);
        if (outcome != Outcome::level) return endingOf(outcome);
    }
    return Ending::endOfInput;
}

}  // namespace

int runGame(std::istream& in, const Console& console) {
    std::ostream& out = console.out;
    const Ending ending = playGames(in, console);
    if (out.fail()) return writeFailed;
    // Quit, Esc and the end of the input part the same way.
    out << endMessage;
    if (!flushed(out)) return writeFailed;
    console.report.end(ending);
    return 0;
}

}  // namespace towers
