#include <gtest/gtest.h>

#include "engine/work_trace.h"
#include "scripted_entries.h"

namespace inkmoor::engine {
namespace {

using namespace sorvan::test;
using namespace inkmoor::engine::test;

// A trace window that keeps what it was shown and answers keys from a list.
struct ScriptedScreen : TraceScreen {
    void Show() override { ++shown; }
    void Clear() override { lines.clear(), drawn = 0; }
    void Print(const std::string& line) override { lines.push_back(line), all.push_back(line); }
    void Draw(const Strokes& strokes) override { drawn += static_cast<int>(!strokes.empty()); }
    std::string WaitKey() override {
        ++waits;
        if (keys.empty()) return "";
        std::string k = keys.front();
        keys.erase(keys.begin());
        return k;
    }
    std::vector<std::string> lines, all, keys;
    int shown = 0, drawn = 0, waits = 0;
};

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

// The engine on two strokes far apart, read あ and う one by one, い together.
struct TwoStrokePage : ::testing::Test {
    ScriptedRecognizer rec;
    ScriptedEntries scripted {rec};
    std::vector<PairEntry> pairs;
    PageEngine engine {pairs, scripted.entries};
    PageBuilder b {TwoSeparateStrokes(rec)};
};

TEST_F(TwoStrokePage, ShowsEachStepAndTheAnswerChangesTheGrouping) {
    ScriptedScreen plain;
    WorkTrace quiet(plain, 1.0);
    plain.keys = {"x", "", "", ""};  // a key that is no count keeps the choice
    PageResult kept = engine.RecognisePage(b.points, &quiet);
    ASSERT_EQ(kept.outcome, PageResult::Outcome::Read);
    EXPECT_EQ(kept.cols, 2);
    EXPECT_TRUE(Has(plain.all, "MIDSTRSZ\x81\x81 100    DAKU_SIKI%\x81\x81 50 "));
    EXPECT_TRUE(Has(plain.all, "NUMELMW "));
    EXPECT_TRUE(Has(plain.all, " 2     \x82\xA2   40 "));  // the row of two elements: い, measure 40
    EXPECT_TRUE(Has(plain.all, "1 \x81\x60 2\x82\xCC"));    // 1 ～ 2の値を入力せよ
    EXPECT_EQ(plain.waits, 4);  // the question and the pause of each character

    ScriptedScreen screen;
    WorkTrace trace(screen, 1.0);
    screen.keys = {"2", ""};
    PageResult joined = engine.RecognisePage(b.points, &trace);
    ASSERT_EQ(joined.outcome, PageResult::Outcome::Read);
    EXPECT_EQ(joined.cols, 1);
    EXPECT_EQ(joined.at(0, 0), 0x82A2);
    EXPECT_EQ(screen.drawn, 0) << "cleared after the answer";

    // The Debug tool on the second stroke alone: one traced character,
    // nothing kept.
    ScriptedScreen debug;
    WorkTrace traced(debug, 1.0);
    const std::uint16_t last = engine.LastChar();
    EXPECT_EQ(engine.TraceSelection(b.points, 4, 8, traced), 1);
    EXPECT_EQ(debug.shown, 1);
    EXPECT_EQ(debug.waits, 2);
    EXPECT_EQ(engine.LastChar(), last);
}


// Every slice reads あ with measure 20.
int AlwaysA(int n, const PenPoint*, Candidate* out) {
    if (n < 2) return -5;
    SetCandidate(out[0], 0x82A0, 20.0);
    return 1;
}

// The first block gives the size of the whole run, also when a stroke that
// jumps back ends it: here two strokes side by side, 91 by 41, before a
// stroke far back on the next line.
TEST(WorkTrace, TheFirstBlockGivesTheRunsOwnSize) {
    std::vector<PairEntry> pairs;
    PageEngine engine(pairs, RecognitionEntries {&AlwaysA, &AlwaysA});
    PageBuilder b;
    b.Line(300, 0, 340, 40).Line(350, 0, 390, 40).Line(0, 60, 40, 100);
    ScriptedScreen screen;
    WorkTrace trace(screen, 1.0);
    ASSERT_EQ(engine.RecognisePage(b.points, &trace).outcome, PageResult::Outcome::Read);
    // 幅＝ 91 高さ＝ 41, then the next line's own stroke, 41 by 41.
    EXPECT_EQ(screen.all.at(0), "\x95\x9D\x81\x81 91 \x8D\x82\x82\xB3\x81\x81 41 ");
    EXPECT_TRUE(Has(screen.all, "\x95\x9D\x81\x81 41 \x8D\x82\x82\xB3\x81\x81 41 "));
}

// A choice that ends before it looks for a runner-up (one element) shows the
// runner-up of the last choice that found one; the page values before the
// first page are all 0.
TEST_F(TwoStrokePage, AChoiceWithoutRunnerUpShowsTheLastOneAndNoPageShowsZero) {
    ScriptedScreen before;
    WorkTrace first(before, 1.0);
    EXPECT_EQ(engine.TraceSelection(b.points, 4, 8, first), 1);
    EXPECT_TRUE(Has(before.all, "MIDSTRSZ\x81\x81 0    DAKU_SIKI%\x81\x81 0 "));

    // あ (10) against the runner-up い (40): 3; then う alone (10) with that
    // runner-up again.
    ScriptedScreen screen;
    WorkTrace trace(screen, 1.0);
    ASSERT_EQ(engine.RecognisePage(b.points, &trace).outcome, PageResult::Outcome::Read);
    EXPECT_TRUE(Has(screen.all, " 2   1  \x82\xA0 3.000   0 "));
    EXPECT_TRUE(Has(screen.all, " 1   1  \x82\xA4 3.000   0 "));
    // So does the Debug tool after the page.
    ScriptedScreen debug;
    WorkTrace traced(debug, 1.0);
    EXPECT_EQ(engine.TraceSelection(b.points, 4, 8, traced), 1);
    EXPECT_TRUE(Has(debug.all, " 1   1  \x82\xA4 3.000   0 "));
}

}  // namespace
}  // namespace inkmoor::engine
