// Running the whole dialogue in-process on a string of input.
#pragma once

#include <string>
#include <string_view>

namespace towers {

// What a run of the dialogue wrote, and the status it returned.
struct DialogueRun {
    std::string out;
    std::string err;
    int status = -1;
    bool operator==(const DialogueRun&) const = default;
};

// Plays `input` through runGame with string streams of its own: the input is
// tied to the output as a terminal's is, and the console is never cleared.
DialogueRun playDialogue(std::string_view input);

// The same, with the error stream written into the output stream, as a
// terminal shows both: the report of an illegal move stands where it was made.
std::string playDialogueCombined(std::string_view input);

}  // namespace towers
