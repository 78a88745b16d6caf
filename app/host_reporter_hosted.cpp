// The page's reporter: every report becomes a call of an import of module
// "towers", so the worker learns the game's state without reading its text.
// The imports are plain calls: the module is never suspended in them, and
// each takes only numbers.
#include "app/host_reporter.hpp"

#define TOWERS_IMPORT(name) __attribute__((import_module("towers"), import_name(name)))

extern "C" {
// pegs: ring r's peg in bits 2(r-1) and 2(r-1)+1; then the move Step would
// make from the board, -1 and -1 once it is solved.
TOWERS_IMPORT("board")
void towersHostBoard(int pegs, int rings, int distance, int stepFrom, int stepTo);
TOWERS_IMPORT("prompt") void towersHostPrompt(int kind);
TOWERS_IMPORT("ring_count") void towersHostRingCount(int verdict, int value);
TOWERS_IMPORT("command") void towersHostCommand(int kind, int fromPeg, int toPeg);
TOWERS_IMPORT("moved") void towersHostMoved(int fromPeg, int toPeg, int ring);
TOWERS_IMPORT("refused") void towersHostRefused(int fromPeg, int toPeg, int ring, int onto);
TOWERS_IMPORT("bell") void towersHostBell();
TOWERS_IMPORT("end") void towersHostEnd(int how);
}

#undef TOWERS_IMPORT

namespace towers {

namespace {

template <class Kind>
constexpr int code(Kind kind) {
    return static_cast<int>(kind);
}

// The numbers the page reads each kind by.
static_assert(code(Prompt::ringCount) == 0 && code(Prompt::command) == 1 &&
              code(Prompt::secondPeg) == 2);
static_assert(code(CountVerdict::accepted) == 0 && code(CountVerdict::noDigits) == 1 &&
              code(CountVerdict::tooFew) == 2 && code(CountVerdict::tooMany) == 3);
static_assert(code(Command::nothing) == 0 && code(Command::move) == 1 && code(Command::step) == 2 &&
              code(Command::autoSolve) == 3 && code(Command::init) == 4 &&
              code(Command::reset) == 5 && code(Command::level) == 6 && code(Command::quit) == 7);
static_assert(code(Ending::quit) == 0 && code(Ending::escape) == 1 &&
              code(Ending::endOfInput) == 2);

// Two bits a ring: twelve rings fill 24 bits.
int packedPegs(const BoardReport& shown) {
    int pegs = 0;
    for (int ring = 1; ring <= shown.rings; ++ring) pegs |= shown.pegOf[ring] << (2 * (ring - 1));
    return pegs;
}

}  // namespace

void HostReporter::board(const BoardReport& shown) {
    towersHostBoard(packedPegs(shown), shown.rings, shown.distance, shown.stepFrom, shown.stepTo);
}
void HostReporter::prompt(Prompt kind) { towersHostPrompt(code(kind)); }
void HostReporter::ringCount(CountVerdict verdict, int value) {
    towersHostRingCount(code(verdict), value);
}
void HostReporter::command(Command kind, int fromPeg, int toPeg) {
    towersHostCommand(code(kind), fromPeg, toPeg);
}
void HostReporter::moved(int fromPeg, int toPeg, int ring) {
    towersHostMoved(fromPeg, toPeg, ring);
}
void HostReporter::moveRefused(int fromPeg, int toPeg, int ring, int onto) {
    towersHostRefused(fromPeg, toPeg, ring, onto);
}
void HostReporter::bell() { towersHostBell(); }
void HostReporter::end(Ending how) { towersHostEnd(code(how)); }

}  // namespace towers
