// The whole program, fed bytes on standard input through a pipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/board.hpp"
#include "support/run_program.hpp"

namespace {

const std::string ask = "\nnumber of rings (1..12): ";
const std::string illegal = "\n... illegal input.\n";
const std::string tooMany = "\n... too many rings.\n";
const std::string prompt =
    "\n\nKeyin single-character-command(Q,L,I,R,S,A)\n or two peg numbers(1,2,3) seperated by "
    "space.\nQuit/Level/Init/Reset/Step/Auto/(fromPeg toPeg)? ";
const std::string end = "\n... End.\n";

// One turn: the board, then the prompt.
std::string turn(const std::vector<std::string>& rows, int distance) {
    return board(rows, distance) + prompt;
}
const std::string start3 = turn(threeAtStart, 7);
const std::string moved3 = turn(threeAfterOneToThree, 6);
const std::string start1 = turn(oneAtStart, 1);

// The first two deals of a run with three rings.
const std::string firstDeal = turn(
    {
        "             1                         2                         3",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                         |                       ==2==",
        "             |                        =1=                     ===3===",
        baseLine,
    },
    1);
const std::string secondDeal = turn(
    {
        "             1                         2                         3",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                         |                         |",
        "             |                        =1=                        |",
        "             |                      ===3===                    ==2==",
        baseLine,
    },
    6);

ProgramRun play(const std::string& input) { return runProgram(TOWERS_UNPACED, input); }

struct Case {
    const char* name;
    std::string input;
    std::string out;
    std::string err{};
};

void expectRuns(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const ProgramRun run = play(c.input);
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

TEST(Dialogue, PromptIsTheOnlyTextBetweenBoardAndRead) { EXPECT_EQ(prompt.size(), 142U); }

TEST(Dialogue, RingCountAnswers) {
    expectRuns({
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
    });
}

TEST(Dialogue, SignsAndLeadingZerosChangeNothing) {
    const ProgramRun five = play("5\nq");
    EXPECT_NE(five.out.find("distance = 31\n"), std::string::npos);
    EXPECT_EQ(play("+5\nq").out, five.out);
    EXPECT_EQ(play("005\nq").out, five.out);
    EXPECT_NE(play("12\nq").out.find("distance = 4095\n"), std::string::npos);
}

TEST(Dialogue, MovesAndJunk) {
    expectRuns({
        {"digits with a blank", "3\n1 3\nq", ask + start3 + moved3 + end},
        {"digits together", "3\n13\nq", ask + start3 + moved3 + end},
        {"digits on two lines", "3\n1\n3\nq", ask + start3 + moved3 + end},
        {"junk after a digit", "3\n2x 24 20\nq", ask + start3 + start3 + start3 + start3 + end},
        {"q after a digit is no quit", "3\n2q\nq", ask + start3 + start3 + end},
        {"characters that do nothing", "3\nx 4 0\nq",
         ask + start3 + start3 + start3 + start3 + end},
        {"the same peg twice", "3\n22\nq", ask + start3 + start3 + end},
        {"illegal move", "3\n21\nq", ask + start3 + start3 + end, "... Illegal move! 1-->0\n"},
        {"several commands on a line", "3\n13iq", ask + start3 + moved3 + start3 + end},
        {"blank lines make no turn", "3\n\n   \n\t\r\n13\nq", ask + start3 + moved3 + end},
        {"end after a first digit", "3\n1 \n", ask + start3 + end},
        {"end at the command prompt", "3", ask + start3 + end},
    });
}

TEST(Dialogue, QuitKeysEndAtOnce) {
    const std::string quitAtOnce = ask + start3 + end;
    for (const std::string key : {"q", "Q", "\x1b"}) {
        const ProgramRun run = play(std::string("3\n").append(key).append("13\n"));
        EXPECT_EQ(run.out, quitAtOnce) << int(key[0]);
        EXPECT_EQ(run.status, 0);
    }
}

TEST(Dialogue, UpperAndLowerCaseAgree) {
    EXPECT_EQ(play("3\n13I\nq").out, play("3\n13i\nq").out);
    EXPECT_EQ(play("3\nRq").out, play("3\nrq").out);
    EXPECT_EQ(play("3\nL1\nq").out, play("3\nl1\nq").out);
}

TEST(Dialogue, LevelStartsAFreshGame) {
    expectRuns({
        {"level, then a count", "3\n13L1\nq", ask + start3 + moved3 + ask + start1 + end},
        {"level, bad count, no way back", "3\nL0\n1\nq",
         ask + start3 + ask + illegal + ask + start1 + end},
        {"level, then the end", "3\nL", ask + start3 + ask + end},
    });
}

TEST(Dialogue, ResetDealsTheSameSequenceEveryRun) {
    expectRuns({
        {"two deals", "3\nr r q", ask + start3 + firstDeal + secondDeal + end},
        {"a new game goes on with the sequence", "3\nr L3\nr q",
         ask + start3 + firstDeal + ask + start3 + secondDeal + end},
    });
}

const std::string bells = "\a\a\a";

// The distance under every board, in order.
std::vector<int> distances(const std::string& out) {
    static const std::string label = "distance = ";
    std::vector<int> found;
    for (auto at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) {
        found.push_back(std::stoi(out.substr(at + label.size())));
    }
    return found;
}

// What the player sees without the prompts: the boards and the bells.
std::string withoutPrompts(std::string out) {
    for (auto at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at)) {
        out.erase(at, prompt.size());
    }
    return out;
}

TEST(Dialogue, NothingLeftToSolve) {
    const std::string solved = turn(oneSolved, 0);
    expectRuns({
        {"step when solved", "1\n13s\nq", ask + start1 + solved + bells + solved + end},
        {"auto when solved", "1\n13a\nq", ask + start1 + solved + bells + solved + end},
    });
}

TEST(Dialogue, AutoAnimatesEveryMoveThenRingsAndShowsTheEndTwice) {
    const ProgramRun run = play("3\na\nq");
    EXPECT_EQ(distances(run.out), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 0}));
    const std::string finish = board(threeSolved, 0) + bells + turn(threeSolved, 0) + end;
    ASSERT_GE(run.out.size(), finish.size());
    EXPECT_EQ(run.out.substr(run.out.size() - finish.size()), finish);
    EXPECT_EQ(run.out.rfind(prompt, run.out.size() - finish.size()),
              ask.size() + start3.size() - prompt.size())
        << "no prompt between the animated boards";
    EXPECT_EQ(run.err, "");
}

TEST(Dialogue, AutoSolvesTwelveRingsIn4095Moves) {
    const ProgramRun run = play("12\na\nq");
    const std::vector<int> shown = distances(run.out);
    ASSERT_EQ(shown.size(), 1U + 4095U + 1U);
    for (std::size_t i = 0; i <= 4095; ++i) ASSERT_EQ(shown[i], 4095 - static_cast<int>(i)) << i;
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(run.out.find(bells), run.out.rfind(bells));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Dialogue, StepsThenAutoFinishTheSameSolution) {
    for (const auto& [rings, steps] : {std::pair{"3", 3}, std::pair{"12", 100}}) {
        const std::string prefix = std::string(rings) + "\n";
        const ProgramRun automatic = play(prefix + "a q");
        const ProgramRun stepped =
            play(prefix + std::string(static_cast<std::size_t>(steps), 's') + "a q");
        EXPECT_EQ(withoutPrompts(stepped.out), withoutPrompts(automatic.out)) << rings;
        EXPECT_EQ(stepped.err, "");
    }
}

TEST(Dialogue, RealClockGivesTheSameBytes) {
    const std::string session = "3\n1 3\n21\nr\nq";
    const ProgramRun paced = runProgram(TOWERS_PACED, session);
    const ProgramRun unpaced = play(session);
    EXPECT_EQ(paced.out, unpaced.out);
    EXPECT_EQ(paced.err, "... Illegal move! 1-->0\n");
    EXPECT_EQ(paced.err, unpaced.err);
    EXPECT_EQ(paced.status, 0);
}

}  // namespace
