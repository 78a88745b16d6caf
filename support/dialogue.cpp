#include "support/dialogue.hpp"

#include <sstream>

#include "app/command_loop.hpp"

namespace towers {

DialogueRun playDialogue(std::string_view input) {
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream err;
    in.tie(&out);
    DialogueRun run;
    run.status = runGame(in, {out, err});
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::string playDialogueCombined(std::string_view input) {
    std::istringstream in{std::string(input)};
    std::ostringstream both;
    in.tie(&both);
    runGame(in, {both, both});
    return both.str();
}

}  // namespace towers
