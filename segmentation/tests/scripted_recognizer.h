// A recogniser whose readings a test scripts, keyed by where a slice starts
// and how many strokes it holds; it logs every call.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "recognizer.h"

namespace sorvan::test {

enum class Mode { Normal, H };

struct Answer {
    int result = 1;
    std::uint16_t code = 0;
    double measure = 20.0;
    std::uint16_t second = 0;
};

struct Call {
    Mode mode;
    int x, y, strokes;
    std::uint16_t onEntry0;  // code in candidate 0 when the call began
    int records = 0;
};

class ScriptedRecognizer : public Recognizer {
public:
    // The reading of a slice that starts at (x, y) and holds `strokes`
    // strokes; unscripted slices find nothing (result 0).
    void Script(Mode mode, int x, int y, int strokes, Answer answer) {
        answers_[{mode, x, y, strokes}] = answer;
    }
    void Both(int x, int y, int strokes, Answer answer) {
        Script(Mode::Normal, x, y, strokes, answer);
        Script(Mode::H, x, y, strokes, answer);
    }
    void AddPair(std::uint16_t a, std::uint16_t b, std::uint16_t whole) { pairs_.insert({a, b, whole}); }

    int Recognise(int n, const PenPoint* p, Candidate* out) override { return Answer(Mode::Normal, n, p, out); }
    int RecogniseH(int n, const PenPoint* p, Candidate* out) override { return Answer(Mode::H, n, p, out); }
    int PairCheck(int direction, std::uint16_t a, std::uint16_t b, std::uint16_t whole) override {
        pairChecks.push_back({a, b, whole});
        return direction == 0 && pairs_.count({a, b, whole}) ? 1 : 0;
    }

    std::vector<Call> calls;
    std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>> pairChecks;
    // What an unscripted slice gives: nothing found, and junk left in the
    // array so that a reader of stale candidates would be caught.
    bool junkOnMiss = true;

private:
    int Answer(Mode mode, int n, const PenPoint* p, Candidate* out);
    std::map<std::tuple<Mode, int, int, int>, struct Answer> answers_;
    std::set<std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>> pairs_;
};

void SetCandidate(Candidate& c, std::uint16_t code, double measure);

// Records from {code, x, y} triples.
std::vector<PenPoint> Records(std::initializer_list<std::array<int, 3>> recs);

// Pages of strokes for tests.
class PageBuilder {
public:
    // A stroke through the given points (PenDown, PenMove..., PenUp on the last).
    PageBuilder& Stroke(std::initializer_list<std::pair<int, int>> pts);
    // A straight stroke from (x0, y0) to (x1, y1) through its middle.
    PageBuilder& Line(int x0, int y0, int x1, int y1);
    std::vector<PenPoint> points;
};

}  // namespace sorvan::test
