// The trace and the element-count question in the real window WORK
// (offscreen), answered from the window's key queue.
#include <gtest/gtest.h>

#include <QApplication>

#include "engine/work_window.h"
#include "inkmoor/forms.h"
#include "scripted_entries.h"

namespace inkmoor::engine {
namespace {

using namespace sorvan::test;
using namespace inkmoor::engine::test;

int InkPixels(const platform::Surface& s) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) n += s.Pixel(x, y) != s.BackColor();
    return n;
}

TEST(WorkWindow, TheTypedCountJoinsTheStrokesAndTheWindowShowsTheSteps) {
    ScriptedRecognizer rec;
    ScriptedEntries scripted(rec);
    const std::vector<PenPoint> page = TwoSeparateStrokes(rec);
    std::vector<PairEntry> pairs;
    PageEngine engine(pairs, scripted.entries);

    platform::Runtime rt;
    platform::Form& work = rt.LoadForm(inkmoor::FormResource("WORK"));
    WorkWindow screen(rt, work);
    WorkTrace trace(screen, 1.0);
    work.Keys().PushText("2");  // the question: two elements
    work.Keys().PushText(" ");  // the pause after the character
    PageResult r = engine.RecognisePage(page, &trace);
    ASSERT_EQ(r.outcome, PageResult::Outcome::Read);
    EXPECT_EQ(r.cols, 1);
    EXPECT_EQ(r.at(0, 0), 0x82A2);
    EXPECT_TRUE(work.Visible());
    EXPECT_TRUE(work.Keys().Empty());
    EXPECT_GT(InkPixels(work.Canvas()), 0) << "the character's result lines";
}

}  // namespace
}  // namespace inkmoor::engine

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
