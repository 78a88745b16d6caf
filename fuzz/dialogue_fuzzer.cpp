// Feeds arbitrary bytes to the whole dialogue as its input, on streams and a
// reporter of its own. Every run must end normally with status 0, every report
// must be possible in the game, and a second run on the same bytes must write
// the same bytes and report the same; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <istream>
#include <numeric>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "app/command_loop.hpp"
#include "display/reporter.hpp"

namespace towers {
namespace {

// Keeps a digest of everything written, write by write, instead of the bytes
// themselves: a 12-ring Auto costs no memory, and the hashing itself runs in
// the standard library, outside the coverage instrumentation.
class DigestBuffer : public std::streambuf {
public:
    [[nodiscard]] std::uint64_t digest() const { return hash; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char one = traits_type::to_char_type(c);
            add(std::string_view(&one, 1));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        add(std::string_view(s, static_cast<std::size_t>(n)));
        return n;
    }

private:
    void add(std::string_view bytes) {
        hash = (hash ^ std::hash<std::string_view>{}(bytes)) * 0x100000001b3U;
    }
    std::uint64_t hash = 0xcbf29ce484222325U;
};

void expect(bool holds) {
    if (!holds) __builtin_trap();
}

// The smallest ring on the peg in a board; 0 when it holds none.
int topOf(const BoardReport& board, int peg) {
    for (int ring = 1; ring <= board.rings; ++ring) {
        if (board.pegOf[ring] == peg) return ring;
    }
    return 0;
}

bool isPeg(int peg) { return peg >= 0 && peg < Tower::pegTotal; }

CountVerdict judged(int count) {
    if (count < 1) return CountVerdict::tooFew;
    return count > Tower::maxRings ? CountVerdict::tooMany : CountVerdict::accepted;
}

// Keeps a digest of every report and traps on one that cannot be true: each
// move and refusal is checked against the board shown before it (every move
// is followed by a board before the next), and each board against the move.
class CheckedReports : public Reporter {
public:
    [[nodiscard]] std::uint64_t digest() const { return hash; }
    [[nodiscard]] bool hasEnded() const { return ended; }

    void board(const BoardReport& shown) override {
        add({0, shown.rings, shown.distance});
        expect(shown.rings >= 1 && shown.rings <= Tower::maxRings);
        bool solved = true;
        for (int ring = 1; ring <= shown.rings; ++ring) {
            expect(isPeg(shown.pegOf[ring]));
            solved = solved && shown.pegOf[ring] == Tower::goalPeg;
            add({shown.pegOf[ring]});
        }
        expect((shown.distance == 0) == solved);
        expect(shown.distance < powerOfTwo(shown.rings));
        if (movedRing != 0) expect(shown.pegOf[movedRing] == movedTo);
        movedRing = 0;
        last = shown;
    }
    void prompt(Prompt kind) override { add({1, static_cast<int>(kind)}); }
    void ringCount(CountVerdict verdict, int value) override {
        add({2, static_cast<int>(verdict), value});
        expect(verdict == CountVerdict::noDigits ? value == 0 : verdict == judged(value));
    }
    void command(Command kind, int fromPeg, int toPeg) override {
        add({3, static_cast<int>(kind), fromPeg, toPeg});
        expect(kind == Command::move ? isPeg(fromPeg) && isPeg(toPeg)
                                     : fromPeg == -1 && toPeg == -1);
    }
    void moved(int fromPeg, int toPeg, int ring) override {
        add({4, fromPeg, toPeg, ring});
        const int onto = topOf(last, toPeg);
        expect(movedRing == 0 && fromPeg != toPeg && ring != 0 && ring == topOf(last, fromPeg) &&
               (onto == 0 || onto > ring));
        movedRing = ring;
        movedTo = toPeg;
    }
    void moveRefused(int fromPeg, int toPeg, int ring, int onto) override {
        add({5, fromPeg, toPeg, ring, onto});
        expect(fromPeg != toPeg && ring == topOf(last, fromPeg) && onto == topOf(last, toPeg) &&
               (ring == 0 || (onto != 0 && onto < ring)));
    }
    void bell() override {
        add({6});
        expect(last.distance == 0);
    }
    void end(Ending how) override {
        add({7, static_cast<int>(how)});
        ended = true;
    }

private:
    // Folds the values into the digest; nothing may come after the end.
    void add(std::initializer_list<int> values) {
        expect(!ended);
        hash = std::accumulate(values.begin(), values.end(), hash, [](std::uint64_t h, int v) {
            return (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3U;
        });
    }

    std::uint64_t hash = 0xcbf29ce484222325U;
    BoardReport last;
    int movedRing = 0;  // a ring moved since the last board
    int movedTo = 0;
    bool ended = false;
};

struct Outcome {
    int status;
    std::uint64_t out;
    std::uint64_t err;
    std::uint64_t reports;
    bool operator==(const Outcome&) const = default;
};

// The input is read straight from the fuzzer's bytes, without a copy.
class InputBuffer : public std::streambuf {
public:
    InputBuffer(const std::uint8_t* data, std::size_t size) {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(begin, begin, begin + size);
    }
};

Outcome play(const std::uint8_t* data, std::size_t size) {
    InputBuffer inputBuffer(data, size);
    DigestBuffer outBuffer;
    DigestBuffer errBuffer;
    std::istream in(&inputBuffer);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    in.tie(&out);
    CheckedReports reports;
    const int status = runGame(in, {out, err, reports});
    // These streams never fail, so every run ends by telling how.
    expect(reports.hasEnded());
    return {status, outBuffer.digest(), errBuffer.digest(), reports.digest()};
}

}  // namespace
}  // namespace towers

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const towers::Outcome first = towers::play(data, size);
    if (first.status != 0) __builtin_trap();
    if (towers::play(data, size) != first) __builtin_trap();
    return 0;
}
