#include "support/dialogue.hpp"

#include <ostream>
#include <sstream>

#include "app/command_loop.hpp"
#include "display/reporter.hpp"
#include "support/shown_output.hpp"

namespace towers {

// The input is not tied to the output: the game itself must flush before
// every read, as it has to where no tie does it (in the browser, for one).
// Nobody hears the reports.
DialogueRun playDialogue(std::string_view input) {
    std::istringstream in{std::string(input)};
    ShownOutput screen;
    std::ostream out(&screen);
    std::ostringstream err;
    Reporter nobody{};
    DialogueRun run;
    run.status = runGame(in, {out, err, nobody});
    run.out = screen.shown();
    run.err = err.str();
    return run;
}

std::string playDialogueCombined(std::string_view input) {
    std::istringstream in{std::string(input)};
    ShownOutput screen;
    std::ostream both(&screen);
    Reporter nobody{};
    runGame(in, {both, both, nobody});
    return screen.shown();
}

}  // namespace towers
