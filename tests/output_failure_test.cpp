// A console whose output fails part-way: the dialogue must stop where it
// fails (at the next flush or check) with a non-zero status, write nothing
// more and read no further.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_loop.hpp"
#include "display/reporter.hpp"
#include "support/dialogue.hpp"
#include "support/dialogue_text.hpp"
#include "support/pause_recorder.hpp"

namespace towers {
namespace {

// Takes the first `limit` bytes written to it, then fails every write and
// flush, as a full disk or a pipe whose reader left does.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::size_t limit) : room(limit) {}

    std::string accepted;
    int callsAfterFailure = 0;

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (failed) {
            ++callsAfterFailure;
            return 0;
        }
        const std::size_t fits = std::min(static_cast<std::size_t>(n), room - accepted.size());
        accepted.append(s, fits);
        failed = fits < static_cast<std::size_t>(n);
        return static_cast<std::streamsize>(fits);
    }
    int sync() override {
        if (failed) ++callsAfterFailure;
        return failed ? -1 : 0;
    }

private:
    std::size_t room;
    bool failed = false;
};

// The number of boards whose distance line was written whole.
int finishedBoards(const std::string& written) {
    int boards = 0;
    const std::string label = "distance = ";
    for (auto at = written.find(label); at != std::string::npos; at = written.find(label, at + 1)) {
        if (written.find('\n', at) != std::string::npos) ++boards;
    }
    return boards;
}

TEST(OutputFailure, StopsWritesNothingMoreAndReadsNoFurther) {
    const std::string board12 = turn(twelveAtStart, 4095);
    const std::string endlessInits = "3\n" + std::string(2000, 'i');
    struct Case {
        const char* name;
        std::string input;
        std::size_t failAfter;  // bytes that still get through
        std::string unread;     // the input left when the game stops
    };
    const std::vector<Case> cases = {
        {"nothing gets through", "3\nq", 0, "3\nq"},
        {"in the ring-count prompt", "3\nq", 10, "3\nq"},
        {"in the middle of a board", "3\n13\nq", ask.size() + 500, "\n13\nq"},
        {"in the prompt after a board", "3\n13\nq", ask.size() + start3.size() - 20, "\n13\nq"},
        {"during Auto", "12\na\nq", ask.size() + board12.size() + 5000, "\nq"},
        {"in the last message", "3\nq", ask.size() + start3.size() + 4, ""},
        {"with input that never ends", endlessInits, ask.size() + 3 * start3.size() + 9,
         endlessInits.substr(5)},
    };
    for (const Case& c : cases) {
        const std::string whole = playDialogue(c.input).out;
        ASSERT_LT(c.failAfter, whole.size()) << c.name;

        std::istringstream in(c.input);
        FailingBuffer buffer(c.failAfter);
        std::ostream out(&buffer);
        std::ostringstream err;
        in.tie(&out);
        const PauseRecorder pauses;
        Reporter nobody;
        EXPECT_EQ(runGame(in, {out, err, nobody}), 1) << c.name;

        EXPECT_EQ(buffer.accepted, whole.substr(0, c.failAfter)) << c.name;
        EXPECT_EQ(buffer.callsAfterFailure, 0) << c.name;
        EXPECT_EQ(err.str(), "") << c.name;
        const std::string unread{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(unread == c.unread)
            << c.name << ": " << unread.size() << " bytes unread, not " << c.unread.size();
        // Only a board that was shown is paused over.
        const auto shown = static_cast<std::size_t>(finishedBoards(buffer.accepted));
        EXPECT_EQ(pauses.counts().size(), shown) << c.name;
    }
}

// Hears only the reports of what the output stream shows.
class ShownReports : public Reporter {
public:
    std::vector<std::string> heard;

    void board(const BoardReport& /*shown*/) override { heard.emplace_back("board"); }
    void bell() override { heard.emplace_back("bell"); }
    void end(Ending /*how*/) override { heard.emplace_back("end"); }
};

// What could not be shown is not told of either.
TEST(OutputFailure, TellsTheHostNothingItCouldNotShow) {
    struct Case {
        const char* name;
        std::string input;
        std::size_t failAfter;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"in the middle of the second board",
         "3\n13\nq",
         ask.size() + start3.size() + 500,
         {"board"}},
        {"in the bell after Auto",
         "1\na\nq",
         ask.size() + start1.size() + board(oneSolved, 0).size() + 1,
         {"board", "board"}},
        {"in the last message", "3\nq", ask.size() + start3.size() + 4, {"board"}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        FailingBuffer buffer(c.failAfter);
        std::ostream out(&buffer);
        std::ostringstream err;
        ShownReports reports;
        EXPECT_EQ(runGame(in, {out, err, reports}), 1) << c.name;
        EXPECT_EQ(reports.heard, c.heard) << c.name;
    }
}

}  // namespace
}  // namespace towers
