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

// Plays `input` through runGame with streams of its own: the output is what
// the game flushed (support/shown_output.hpp), the input is tied to nothing,
// and the console is never cleared.
DialogueRun playDialogue(std::string_view input);

// The same, with the error stream written into the output stream, as a
// terminal shows both: the report of an illegal move stands where it was made.
std::string playDialogueCombined(std::string_view input);

}  // namespace towers
