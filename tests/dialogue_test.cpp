// The whole dialogue, played in-process on strings of input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_loop.hpp"
#include "display/reporter.hpp"
#include "support/dialogue.hpp"
#include "support/dialogue_text.hpp"
#include "support/shown_output.hpp"

namespace towers {
namespace {

// One transcript: the input fed to the dialogue, the exact standard output expected, and the
// standard error expected, which is empty unless given.
struct Case {
    const char* name;
    std::string input;
    std::string out;
    std::string err{};
};
using Cases = std::vector<Case>;

// Each case is played in-process. The failure message names the case, since one test runs a whole
// table.
void expectRuns(const Cases& cases) {
    for (const Case& c : cases) {
        const DialogueRun run = playDialogue(c.input);
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

// Judging by the expected text, counts above twelve get tooMany and counts below one get illegal,
// with out-of-range numbers sorted by their sign. For example, "13\n100\n1\nq" is refused twice
// before 1 is accepted, and "3i" shows start3 twice: once for the count and again after Init.
const Cases ringCountCases = {
    {"nothing at all", "", ask + end},
    {"only white space", " \n\t\n", ask + end},
    {"one ring", "1\nq", ask + start1 + end},
    {"too small", "0\n-3\n1\nq", ask + illegal + ask + illegal + ask + start1 + end},
    {"too large", "13\n100\n1\nq", ask + tooMany + ask + tooMany + ask + start1 + end},
    {"no digit", "abc\n-\n+x 7\n- 3\n1\nq",
     ask + illegal + ask + illegal + ask + illegal + ask + illegal + ask + start1 + end},
    {"sign, then the end", "-", ask + illegal + ask + end},
    {"largest int", "2147483647 1\nq", ask + tooMany + ask + start1 + end},
    {"past int, positive", "99999999999999999999 1\nq", ask + tooMany + ask + start1 + end},
    {"past int, negative", "-99999999999999999999 1\nq", ask + illegal + ask + start1 + end},
    {"smallest int", "-2147483648 1\nq", ask + illegal + ask + start1 + end},
    {"count, then Init", "3i", ask + start3 + start3 + end},
    {"count, blank, Init", "3 i", ask + start3 + start3 + end},
    {"plus sign", "+3\nq", ask + start3 + end},
    {"leading zeros", "003\nq", ask + start3 + end},
};

// A move is two peg digits that may be split by blanks or line feeds. A pair that names no move,
// such as "2x", "22" or "24", shows the unchanged board again. "21" moves nothing and writes its
// report to standard error.
const Cases moveCases = {
    {"digits with a blank", "3\n1 3\nq", ask + start3 + moved3 + end},
    {"digits together", "3\n13\nq", ask + start3 + moved3 + end},
    {"digits on two lines", "3\n1\n3\nq", ask + start3 + moved3 + end},
    {"junk after a digit", "3\n2x 24 20\nq", ask + start3 + start3 + start3 + start3 + end},
    {"q after a digit is no quit", "3\n2q\nq", ask + start3 + start3 + end},
    {"characters that do nothing", "3\nx 4 0\nq", ask + start3 + start3 + start3 + start3 + end},
    {"the same peg twice", "3\n22\nq", ask + start3 + start3 + end},
    {"illegal move", "3\n21\nq", ask + start3 + start3 + end, "... Illegal move! 1-->0\n"},
    {"several commands on a line", "3\n13iq", ask + start3 + moved3 + start3 + end},
    {"blank lines make no turn", "3\n\n   \n\t\r\n13\nq", ask + start3 + moved3 + end},
    {"end after a first digit", "3\n1 \n", ask + start3 + end},
    {"end at the command prompt", "3", ask + start3 + end},
};

// Every letter command in both cases, and Esc.
const Cases letterCases = {
    {"Q", "3\nQ13\n", ask + start3 + end},
    {"q", "3\nq13\n", ask + start3 + end},
    {"Esc",
     "3\n\x1b"
     "13\n",
     ask + start3 + end},
    {"L", "3\n13L1\nq", ask + start3 + moved3 + ask + start1 + end},
    {"l", "3\n13l1\nq", ask + start3 + moved3 + ask + start1 + end},
    {"I", "3\n13Iq", ask + start3 + moved3 + start3 + end},
    {"i", "3\n13iq", ask + start3 + moved3 + start3 + end},
    {"R", "3\nRq", ask + start3 + firstDeal + end},
    {"r", "3\nrq", ask + start3 + firstDeal + end},
    {"S", "3\nSq", ask + start3 + moved3 + end},
    {"s", "3\nsq", ask + start3 + moved3 + end},
    {"A", "1\nAq", ask + start1 + board(oneSolved, 0) + bells + solved1 + end},
    {"a", "1\naq", ask + start1 + board(oneSolved, 0) + bells + solved1 + end},
};

// After "L3" starts a fresh game, the next Reset shows secondDeal rather than firstDeal, so Level
// does not restart the deal sequence.
const Cases levelAndResetCases = {
    {"level, bad count, no way back", "3\nL0\n1\nq",
     ask + start3 + ask + illegal + ask + start1 + end},
    {"level, then the end", "3\nL", ask + start3 + ask + end},
    {"two deals", "3\nr r q", ask + start3 + firstDeal + secondDeal + end},
    {"a new game goes on with the sequence", "3\nr L3\nr q",
     ask + start3 + firstDeal + ask + start3 + secondDeal + end},
};

// Step or Auto on a solved board rings the bells and shows the solved board once more.
const Cases nothingLeftCases = {
    {"step when solved", "1\n13s\nq", ask + start1 + solved1 + bells + solved1 + end},
    {"auto when solved", "1\n13a\nq", ask + start1 + solved1 + bells + solved1 + end},
};

// Inputs checked by their shape rather than by whole transcripts.
const std::string autoThree = "3\na q";
// Three steps and then Auto. StepsThenAutoFinishTheSameSolution compares this with autoThree.
const std::string stepsThenAutoThree = "3\nsssa q";
const std::string autoTwelve = "12\na q";
// A hundred steps out of the 4095 that twelve rings need, and then Auto finishes the rest.
const std::string stepsThenAutoTwelve = "12\n" + std::string(100, 's') + "a q";
// Inputs that are checked by their shape rather than by a whole transcript. allInputs adds them to
// every table's inputs.
const std::vector<std::string> otherInputs = {
    "5\nq",     "12\nq",
    "3\na\nq",  "12\na\nq",
    autoThree,  stepsThenAutoThree,
    autoTwelve, stepsThenAutoTwelve,
};

TEST(Dialogue, RingCountAnswers) { expectRuns(ringCountCases); }
TEST(Dialogue, MovesAndJunk) { expectRuns(moveCases); }
TEST(Dialogue, LetterCommandsInEitherCase) { expectRuns(letterCases); }
TEST(Dialogue, LevelStartsAFreshGameAndResetGoesOnWithTheDeals) { expectRuns(levelAndResetCases); }
TEST(Dialogue, NothingLeftToSolve) { expectRuns(nothingLeftCases); }

// This is the input set for the determinism test, the screen-at-read test and the corpus test. A
// new table of cases must be listed here for those tests to cover it.
std::vector<std::string> allInputs() {
    std::vector<std::string> inputs = otherInputs;
    for (const Cases* table :
         {&ringCountCases, &moveCases, &letterCases, &levelAndResetCases, &nothingLeftCases}) {
        for (const Case& c : *table) inputs.push_back(c.input);
    }
    return inputs;
}

// The property the I/O surface exists for: nothing outside the input and the
// streams handed in decides what the dialogue writes.
TEST(Dialogue, SameInputTwiceInOneProcessGivesTheSameBytes) {
    // The whole DialogueRun of the second play is compared with the first, so out, err and status
    // must all match.
    for (const std::string& input : allInputs()) {
        const DialogueRun first = playDialogue(input);
        EXPECT_EQ(playDialogue(input), first) << input;
    }
}

// Input handed over one character at a time, noting what stood on the
// screen, and what was still pending behind it, each time the game asked for
// more. The input is tied to nothing: only the game's own flushes show text.
class WatchedInput : public std::streambuf {
public:
    // screen is held by reference, so the ShownOutput must outlive this buffer.
    WatchedInput(std::string text, const ShownOutput& output)
        : input(std::move(text)), screen(output) {}

    struct Read {
        std::string shown;
        std::string pending;
    };
    std::vector<Read> reads;

protected:
    // At the end of the text, eof is returned without recording a read, so only reads that receive
    // a character are listed.
    int_type underflow() override {
        if (next == input.size()) return traits_type::eof();
        reads.push_back({screen.shown(), screen.pending()});
        current = input[next++];
        // The get area is just this one character. Every further character therefore comes through
        // underflow again, which records the screen before each one.
        setg(&current, &current, &current + 1);
        return traits_type::to_int_type(current);
    }

private:
    std::string input;
    const ShownOutput& screen;
    std::size_t next = 0;
    char current = 0;
};

// The istream here is tied to no output, so text moves from pending to shown only when the game
// flushes out itself. The game must end with status 0.
std::vector<WatchedInput::Read> readsOf(const std::string& input) {
    ShownOutput screen;
    std::ostream out(&screen);
    std::ostringstream err;
    WatchedInput watched(input, screen);
    std::istream in(&watched);
    Reporter nobody;
    EXPECT_EQ(runGame(in, {out, err, nobody}), 0) << input;
    return watched.reads;
}

TEST(Dialogue, PromptIsTheOnlyTextBetweenBoardAndRead) {
    const std::vector<WatchedInput::Read> reads = readsOf("3\nq");
    // For "3\nq", the first read comes before '3' and finds only the count question. The third
    // comes before 'q' and finds the first board and the prompt.
    ASSERT_EQ(reads.size(), 3U);  // '3', the line feed, 'q'
    EXPECT_EQ(reads[0].shown, ask);
    EXPECT_EQ(reads[2].shown, ask + board(threeAtStart, 7) + prompt);
}

// Whatever the player is asked, the question is on the screen when the game
// waits: nothing written is still in a buffer, and the screen ends with a
// prompt or with the answer to a count that held no digit.
TEST(Dialogue, EveryReadFindsEverythingWrittenOnTheScreen) {
    const auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (const std::string& input : allInputs()) {
        for (const WatchedInput::Read& read : readsOf(input)) {
            // Nothing may be left unflushed at any read, or the player would wait without seeing
            // the question.
            ASSERT_EQ(read.pending, "") << testing::PrintToString(input);
            ASSERT_TRUE(endsWith(read.shown, ask) || endsWith(read.shown, prompt) ||
                        endsWith(read.shown, illegal))
                << testing::PrintToString(input) << " shows at a read:\n"
                << read.shown.substr(read.shown.size() -
                                     std::min<std::size_t>(read.shown.size(), 200));
        }
    }
}

TEST(Dialogue, IllegalMoveReportStandsWhereItWasMade) {
    EXPECT_EQ(playDialogueCombined("3\n21\nq"),
              ask + start3 + "... Illegal move! 1-->0\n" + start3 + end);
}

// The distance under every board, in order.
std::vector<int> distances(const std::string& out) {
    // stoi parses the digits that follow each label. The search resumes one character past the
    // label just found.
    static const std::string label = "distance = ";
    std::vector<int> found;
    for (auto at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) {
        found.push_back(std::stoi(out.substr(at + label.size())));
    }
    return found;
}

// What the player sees without the prompts: the boards and the bells.
std::string withoutPrompts(std::string out) {
    // After an erase the following text shifts into place at at, so the search resumes there
    // rather than past it.
    for (auto at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at)) {
        out.erase(at, prompt.size());
    }
    return out;
}

TEST(Dialogue, FirstBoardShowsTheWholeDistance) {
    const DialogueRun five = playDialogue("5\nq");
    // The first board shows 2^n - 1 moves: 31 for five rings and 4095 for twelve.
    EXPECT_NE(five.out.find("distance = 31\n"), std::string::npos);
    EXPECT_NE(playDialogue("12\nq").out.find("distance = 4095\n"), std::string::npos);
}

TEST(Dialogue, AutoAnimatesEveryMoveThenRingsAndShowsTheEndTwice) {
    const DialogueRun run = playDialogue("3\na\nq");
    // Three rings count down from 7 to 0, one board per move. A second 0 comes from the board
    // shown again after the bells.
    EXPECT_EQ(distances(run.out), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 0}));
    const std::string finish = board(threeSolved, 0) + bells + turn(threeSolved, 0) + end;
    ASSERT_GE(run.out.size(), finish.size());
    EXPECT_EQ(run.out.substr(run.out.size() - finish.size()), finish);
    // Searching backwards from where finish begins, the last prompt found must be the one ending
    // start3. This proves that no prompt stands between the animated boards.
    EXPECT_EQ(run.out.rfind(prompt, run.out.size() - finish.size()),
              ask.size() + start3.size() - prompt.size())
        << "no prompt between the animated boards";
    EXPECT_EQ(run.err, "");
}

TEST(Dialogue, AutoSolvesTwelveRingsIn4095Moves) {
    const DialogueRun run = playDialogue("12\na\nq");
    const std::vector<int> shown = distances(run.out);
    // One starting board, 4095 boards after moves, and the board shown again after the bells.
    ASSERT_EQ(shown.size(), 1U + 4095U + 1U);
    for (std::size_t i = 0; i <= 4095; ++i) ASSERT_EQ(shown[i], 4095 - static_cast<int>(i)) << i;
    EXPECT_EQ(shown.back(), 0);
    // The first and last occurrence of bells coincide, so the bells are never written twice.
    EXPECT_EQ(run.out.find(bells), run.out.rfind(bells));
    EXPECT_EQ(run.err, "");
}

TEST(Dialogue, StepsThenAutoFinishTheSameSolution) {
    for (const auto& [automatic, stepped] :
         {std::pair{autoThree, stepsThenAutoThree}, {autoTwelve, stepsThenAutoTwelve}}) {
        // Prompts are removed before comparing because the stepped input prompts after each step
        // while Auto never does.
        EXPECT_EQ(withoutPrompts(playDialogue(stepped).out),
                  withoutPrompts(playDialogue(automatic).out))
            << stepped;
    }
}

// The fuzz target starts from the inputs above; keep its corpus in step.
// TOWERS_UPDATE_CORPUS=1 in the environment writes the missing ones.
TEST(FuzzCorpus, HoldsEveryInputOfTheseTests) {
    // TOWERS_CORPUS is a directory path given at build time. Every file in it is read as raw bytes
    // into kept, so duplicate files collapse.
    const std::filesystem::path corpus = TOWERS_CORPUS;
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        kept.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Only the variable's presence is checked, so any value, even an empty one, turns on writing.
    const bool update = std::getenv("TOWERS_UPDATE_CORPUS") != nullptr;
    int seed = 0;
    for (const std::string& input : allInputs()) {
        if (kept.count(input) != 0) continue;
        if (update) {
            while (std::filesystem::exists(corpus / ("seed-" + std::to_string(seed)))) ++seed;
            std::ofstream(corpus / ("seed-" + std::to_string(seed)), std::ios::binary) << input;
            kept.insert(input);
        } else {
            // Without the variable, every missing input is reported as its own failure.
            ADD_FAILURE() << "not in fuzz/corpus: " << testing::PrintToString(input);
        }
    }
}

}  // namespace
}  // namespace towers
