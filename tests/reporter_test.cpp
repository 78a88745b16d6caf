// What the game tells its host, checked against what the player saw when it
// came: each report must tell of text already on the screen (or on the error
// stream), and come before the pause over it.
#include "display/reporter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_loop.hpp"
#include "support/dialogue_text.hpp"
#include "support/pause_recorder.hpp"
#include "support/shown_output.hpp"

namespace towers {
namespace {

enum class Kind { board, prompt, ringCount, command, moved, refused, bell, end };

// One report, with the console as it stood when the report came.
struct Heard {
    Kind kind;
    std::array<int, 4> args;  // the report's numbers in order, an enum as its value
    BoardReport board;
    std::string shown;
    std::string pending;
    std::string err;
    std::size_t pauses;  // how many pauses came before it
};

template <class E>
int code(E value) {
    return static_cast<int>(value);
}

class Recorder : public Reporter {
public:
    Recorder(const ShownOutput& screen, const std::ostringstream& errors,
             const PauseRecorder& clock)
        : out(screen), err(errors), pauses(clock) {}

    std::vector<Heard> heard;

    void board(const BoardReport& shown) override { add(Kind::board, {}, shown); }
    void prompt(Prompt kind) override { add(Kind::prompt, {code(kind)}); }
    void ringCount(CountVerdict verdict, int value) override {
        add(Kind::ringCount, {code(verdict), value});
    }
    void command(Command kind, int fromPeg, int toPeg) override {
        add(Kind::command, {code(kind), fromPeg, toPeg});
    }
    void moved(int fromPeg, int toPeg, int ring) override {
        add(Kind::moved, {fromPeg, toPeg, ring});
    }
    void moveRefused(int fromPeg, int toPeg, int ring, int onto) override {
        add(Kind::refused, {fromPeg, toPeg, ring, onto});
    }
    void bell() override { add(Kind::bell, {}); }
    void end(Ending how) override { add(Kind::end, {code(how)}); }

private:
    void add(Kind kind, std::array<int, 4> args, const BoardReport& board = {}) {
        heard.push_back(
            {kind, args, board, out.shown(), out.pending(), err.str(), pauses.counts().size()});
    }

    const ShownOutput& out;
    const std::ostringstream& err;
    const PauseRecorder& pauses;
};

std::vector<Heard> listen(const std::string& input) {
    std::istringstream in(input);
    ShownOutput screen;
    std::ostream out(&screen);
    std::ostringstream err;
    const PauseRecorder pauses;
    Recorder recorder(screen, err, pauses);
    EXPECT_EQ(runGame(in, {out, err, recorder}), 0) << testing::PrintToString(input);
    return recorder.heard;
}

// A report in a few words, for comparing whole sessions.
std::string describe(const Heard& h) {
    static constexpr std::array prompts = {"ringCount", "command", "secondPeg"};
    static constexpr std::array verdicts = {"accepted", "noDigits", "tooFew", "tooMany"};
    static constexpr std::array commands = {"nothing", "move",  "step",  "auto",
                                            "init",    "reset", "level", "quit"};
    static constexpr std::array endings = {"quit", "escape", "endOfInput"};
    const auto [a, b, c, d] = h.args;
    const auto pegs = std::to_string(a) + ">" + std::to_string(b);
    switch (h.kind) {
        case Kind::board:
            return "board " + std::to_string(h.board.distance);
        case Kind::prompt:
            return std::string("prompt ") + prompts.at(a);
        case Kind::ringCount:
            return std::string("count ") + verdicts.at(a) + " " + std::to_string(b);
        case Kind::command:
            return std::string("command ") + commands.at(a) +
                   (a == code(Command::move) ? " " + std::to_string(b) + ">" + std::to_string(c)
                                             : "");
        case Kind::moved:
            return "moved " + std::to_string(c) + " " + pegs;
        case Kind::refused:
            return "refused " + pegs + " ring " + std::to_string(c) + " onto " + std::to_string(d);
        case Kind::bell:
            return "bell";
        case Kind::end:
            return std::string("end ") + endings.at(a);
    }
    return "?";
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The ring numbers the picture prints: 1..9, then A, B, C.
std::optional<int> ringDigit(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'C') return c - 'A' + 10;
    return std::nullopt;
}

// Where the rings stand in the last board of `shown`, read off its 17 rows:
// a ring's digit stands on its peg's centre column between '=' signs (a peg's
// label there has blanks beside it). -1 for a ring the picture lacks.
std::array<int, Tower::maxRings + 1> ringsPictured(const std::string& shown) {
    constexpr std::size_t rowSize = 80;  // 79 characters and the line feed
    constexpr std::array<std::size_t, 3> centres = {13, 39, 65};
    std::array<int, Tower::maxRings + 1> pegOf{};
    pegOf.fill(-1);
    const std::size_t end = shown.rfind("distance = ");
    if (end == std::string::npos || end < 17 * rowSize) return pegOf;
    for (std::size_t row = end - 17 * rowSize; row < end; row += rowSize) {
        for (std::size_t peg = 0; peg < centres.size(); ++peg) {
            const std::optional<int> ring = ringDigit(shown[row + centres[peg]]);
            if (!ring || shown[row + centres[peg] - 1] != '=') continue;
            EXPECT_EQ(pegOf[*ring], -1) << "ring " << *ring << " drawn twice";
            pegOf[*ring] = static_cast<int>(peg);
        }
    }
    return pegOf;
}

// The smallest ring on the peg in a board; 0 when it holds none.
int topOf(const BoardReport& board, int peg) {
    for (int ring = 1; ring <= board.rings; ++ring) {
        if (board.pegOf[ring] == peg) return ring;
    }
    return 0;
}

// What the screen ends with once a count is judged: the prompt it answered,
// or the refusal.
const std::string& countAnswer(CountVerdict verdict) {
    switch (verdict) {
        case CountVerdict::accepted:
            return ask;
        case CountVerdict::tooMany:
            return tooMany;
        case CountVerdict::noDigits:
        case CountVerdict::tooFew:
            break;
    }
    return illegal;
}

// Checks each report of a session against the console at that moment, and
// each move and refusal against the boards around it.
class SessionCheck {
public:
    void check(const std::vector<Heard>& heard) {
        for (std::size_t i = 0; i < heard.size(); ++i) {
            const Heard& h = heard[i];
            SCOPED_TRACE(describe(h) + " (report " + std::to_string(i) + ")");
            EXPECT_EQ(h.pending, "") << "told of before it was flushed";
            // A pause follows each board and each refusal, and only them.
            EXPECT_EQ(h.pauses, pausing) << "told of after a pause";
            if (h.kind == Kind::board || h.kind == Kind::refused) ++pausing;
            checkOne(h, i == 0 ? nullptr : &heard[i - 1]);
            if (h.kind == Kind::end) {
                EXPECT_EQ(i + 1, heard.size()) << "a report after the end";
            }
        }
    }

private:
    void checkOne(const Heard& h, const Heard* before) {
        const auto [a, b, c, d] = h.args;
        switch (h.kind) {
            case Kind::board:
                checkBoard(h);
                break;
            case Kind::prompt:
                checkPrompt(h, before);
                break;
            case Kind::ringCount:
                EXPECT_TRUE(endsWith(h.shown, countAnswer(static_cast<CountVerdict>(a))));
                break;
            case Kind::command:
                // Read, not yet carried out: nothing new on the screen.
                EXPECT_TRUE(endsWith(h.shown, prompt));
                if (a != code(Command::move)) {
                    EXPECT_EQ(std::pair(b, c), std::pair(-1, -1)) << "pegs of no move";
                }
                command = static_cast<Command>(a);
                break;
            case Kind::moved:
                EXPECT_EQ(topOf(last, a), c) << "not the top ring of the last board's peg";
                // Step and Auto make the move the board before told of.
                if (command == Command::step || command == Command::autoSolve) {
                    EXPECT_EQ(std::pair(a, b), std::pair(last.stepFrom, last.stepTo))
                        << "not the move the last board named";
                }
                movedRing = c;
                movedTo = b;
                break;
            case Kind::refused:
                EXPECT_TRUE(endsWith(h.err, "... Illegal move! " + std::to_string(a) + "-->" +
                                                std::to_string(b) + "\n"));
                EXPECT_EQ(c, topOf(last, a));
                EXPECT_EQ(d, topOf(last, b));
                break;
            case Kind::bell:
                EXPECT_TRUE(endsWith(h.shown, bells));
                break;
            case Kind::end:
                EXPECT_TRUE(endsWith(h.shown, end));
                break;
        }
    }

    void checkBoard(const Heard& h) {
        EXPECT_TRUE(endsWith(h.shown, "distance = " + std::to_string(h.board.distance) + "\n"));
        const auto pictured = ringsPictured(h.shown);
        for (int ring = 1; ring <= Tower::maxRings; ++ring) {
            EXPECT_EQ(pictured[ring], ring <= h.board.rings ? h.board.pegOf[ring] : -1)
                << "ring " << ring;
        }
        if (movedRing != 0) {
            EXPECT_EQ(h.board.pegOf[movedRing], movedTo) << "where the ring moved";
        }
        // A board names Step's next move exactly while a ring is left to move.
        if (h.board.distance == 0) {
            EXPECT_EQ(std::pair(h.board.stepFrom, h.board.stepTo), std::pair(-1, -1));
        } else {
            EXPECT_NE(h.board.stepFrom, h.board.stepTo);
            EXPECT_NE(topOf(h.board, h.board.stepFrom), 0) << "a move from an empty peg";
        }
        movedRing = 0;
        last = h.board;
    }

    static void checkPrompt(const Heard& h, const Heard* before) {
        switch (static_cast<Prompt>(h.args[0])) {
            case Prompt::ringCount:
                EXPECT_TRUE(endsWith(h.shown, ask));
                break;
            case Prompt::command:
                EXPECT_TRUE(endsWith(h.shown, prompt));
                break;
            case Prompt::secondPeg:
                // Only the first digit was read since the command prompt.
                ASSERT_NE(before, nullptr);
                EXPECT_EQ(describe(*before), "prompt command");
                EXPECT_EQ(h.shown, before->shown);
                break;
        }
    }

    std::size_t pausing = 0;
    Command command = Command::nothing;
    BoardReport last;
    int movedRing = 0;  // the ring of a move the next board must show
    int movedTo = 0;
};

TEST(Reports, EachTellsWhatTheConsoleShowsAtThatMoment) {
    struct Case {
        std::string input;
        std::string expected;  // the report this session is here for
    };
    const std::vector<Case> cases = {
        {"x\n1\nq", "count noDigits 0"},
        {"0\n1\nq", "count tooFew 0"},
        {"-5\n1\nq", "count tooFew -5"},
        {"13\n1\nq", "count tooMany 13"},
        {"99999999999999999999\n1\nq", "count tooMany 2147483647"},
        {"3\n13\nq", "moved 1 0>2"},
        {"3\n21\nq", "refused 1>0 ring 0 onto 1"},
        {"3\n13 13\nq", "refused 0>2 ring 2 onto 1"},
        {"3\n22\nq", "command move 1>1"},
        {"3\nx\nq", "command nothing"},
        {"3\n2x\nq", "prompt secondPeg"},
        {"3\ns\nq", "command step"},
        {"4\n12 13 r s s a\nq", "command step"},
        {"1\n13s\nq", "bell"},
        {"3\na\nq", "command auto"},
        {"12\nr s\nq", "count accepted 12"},
        {"3\n13i\nq", "command init"},
        {"3\nr 32\nq", "command reset"},
        {"3\nL1\nq", "count accepted 1"},
        {"3\nq", "end quit"},
        {"3\n\x1b", "end escape"},
        {"3\n1", "end endOfInput"},
        {"3\n1\n3\nq", "moved 1 0>2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        const std::vector<Heard> heard = listen(c.input);
        SessionCheck().check(heard);
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return describe(h) == c.expected;
        })) << c.expected;
    }
}

std::vector<std::string> describedSession(const std::string& input) {
    std::vector<std::string> told;
    for (const Heard& h : listen(input)) told.push_back(describe(h));
    return told;
}

const std::vector<std::string> startThree = {"prompt ringCount", "count accepted 3", "board 7",
                                             "prompt command"};

std::vector<std::string> afterStart(const std::vector<std::string>& rest) {
    std::vector<std::string> all = startThree;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(Reports, AutoTellsEachMoveWithItsBoardThenTheBell) {
    EXPECT_EQ(describedSession("3\na\n"),
              afterStart({"command auto", "moved 1 0>2", "board 6", "moved 2 0>1", "board 5",
                          "moved 1 2>1", "board 4", "moved 3 0>2", "board 3", "moved 1 1>0",
                          "board 2", "moved 2 1>2", "board 1", "moved 1 0>2", "board 0", "bell",
                          "board 0", "prompt command", "end endOfInput"}));
}

TEST(Reports, MovesThatMoveNothing) {
    EXPECT_EQ(describedSession("3\n21 2x 22 q"),
              afterStart({"prompt secondPeg", "command move 1>0", "refused 1>0 ring 0 onto 1",
                          "board 7", "prompt command", "prompt secondPeg", "command nothing",
                          "board 7", "prompt command", "prompt secondPeg", "command move 1>1",
                          "board 7", "prompt command", "command quit", "end quit"}));
}

// Init and Reset place rings without lifting any: no move to tell of.
TEST(Reports, InitAndResetMoveNoRing) {
    EXPECT_EQ(
        describedSession("3\n13 i r\x1b"),
        afterStart({"prompt secondPeg", "command move 0>2", "moved 1 0>2", "board 6",
                    "prompt command", "command init", "board 7", "prompt command", "command reset",
                    "board 1", "prompt command", "command quit", "end escape"}));
}

TEST(Reports, CountsAndLevel) {
    EXPECT_EQ(describedSession("abc\n-\n0 13 1\nL"),
              (std::vector<std::string>{"prompt ringCount", "count noDigits 0", "prompt ringCount",
                                        "count noDigits 0", "prompt ringCount", "count tooFew 0",
                                        "prompt ringCount", "count tooMany 13", "prompt ringCount",
                                        "count accepted 1", "board 1", "prompt command",
                                        "command level", "prompt ringCount", "end endOfInput"}));
}

// The input ends where the second digit of a move would be: no command.
TEST(Reports, EndBetweenTheDigitsOfAMove) {
    EXPECT_EQ(describedSession("3\n1"), afterStart({"prompt secondPeg", "end endOfInput"}));
}

}  // namespace
}  // namespace towers
