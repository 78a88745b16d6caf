// The reporter main hands the game: the program's host hears what it did.
#pragma once

#include "display/reporter.hpp"

namespace towers {

// Each program links one definition, as it links one clock: the page's module
// passes every report on to the worker that runs it, a console program tells
// nobody (its player reads the screen).
class HostReporter final : public Reporter {
public:
    void board(const BoardReport& shown) override;
    void prompt(Prompt kind) override;
    void ringCount(CountVerdict verdict, int value) override;
    void command(Command kind, int fromPeg, int toPeg) override;
    void moved(int fromPeg, int toPeg, int ring) override;
    void moveRefused(int fromPeg, int toPeg, int ring, int onto) override;
    void bell() override;
    void end(Ending how) override;
};

}  // namespace towers
