// The built programs, run as processes through a pipe: for what only a
// process shows.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogue_text.hpp"
#include "support/run_program.hpp"

namespace towers {
namespace {

const std::string session = "3\n1 3\n21\nr\nsq";

TEST(Program, PacedAndUnpacedWriteTheSameBytesAndEndWithStatusZero) {
    const ProgramRun paced = runProgram(TOWERS_PACED, session);
    const ProgramRun unpaced = runProgram(TOWERS_UNPACED, session);
    EXPECT_EQ(paced.out, unpaced.out);
    EXPECT_EQ(paced.err, "... Illegal move! 1-->0\n");
    EXPECT_EQ(paced.err, unpaced.err);
    EXPECT_EQ(paced.status, 0);
    EXPECT_EQ(unpaced.status, 0);
}

// Standard error is unit-buffered and tied to standard output, so in one
// combined stream the report stands between the boards it came between.
TEST(Program, ErrorsComeOutInProgramOrder) {
    const ProgramRun run = runProgram(TOWERS_UNPACED, "3\n13\n31\n21\nq", Streams::combined);
    EXPECT_EQ(run.out, ask + start3 + moved3 + start3 + "... Illegal move! 1-->0\n" + start3 + end);
    EXPECT_EQ(run.status, 0);
}

TEST(Program, InputEndingBetweenTheDigitsOfAMove) {
    const ProgramRun run = runProgram(TOWERS_UNPACED, "3\n1");
    EXPECT_EQ(run.out, ask + start3 + end);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// On a terminal the screen is blanked before every board, and only there.
TEST(Program, ClearsATerminalBeforeEachBoardAndNeverAPipe) {
    const std::string keys = "3\n13\nq";
    const std::string clear = "\x1b[H\x1b[2J";
    const ProgramRun terminal = runOnTerminal(TOWERS_UNPACED, keys);
    EXPECT_EQ(terminal.out, ask + clear + start3 + clear + moved3 + end);
    EXPECT_EQ(terminal.status, 0);
    EXPECT_EQ(runProgram(TOWERS_UNPACED, keys).out, ask + start3 + moved3 + end);
}

}  // namespace
}  // namespace towers
