// The trace and the element-count question in the real window WORK
// (offscreen), answered from the window's key queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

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

// Types one key at a time into WORK, each while the program waits for one.
struct KeysAtTheQuestion {
    KeysAtTheQuestion(platform::Runtime& rt, platform::Form& work, std::string keys) : rt(rt), work(work), keys(keys) {
        pointer.SetExhaustedHandler([this] {
            ASSERT_EQ(this->rt.Awaited(), &this->work) << "a wait that is not WORK's question";
            if (next >= this->keys.size()) return this->rt.End();
            if (this->work.Keys().Empty()) this->work.Keys().PushText(this->keys.substr(next++, 1));
        });
        rt.SetPointer(&pointer);
    }
    platform::Runtime& rt;
    platform::Form& work;
    std::string keys;
    std::size_t next = 0;
    platform::ScriptedPointer pointer;
};

// The two-stroke page traced in the real window WORK.
struct TracedPage : ::testing::Test {
    ScriptedRecognizer rec;
    ScriptedEntries scripted{rec};
    const std::vector<PenPoint> page = TwoSeparateStrokes(rec);
    std::vector<PairEntry> pairs;
    PageEngine engine{pairs, scripted.entries};
    platform::Runtime rt;
    platform::Form& work = rt.LoadForm(inkmoor::FormResource("WORK"));
    WorkWindow screen{rt, work};
    WorkTrace trace{screen, 1.0};
};

TEST_F(TracedPage, TheTypedCountJoinsTheStrokesAndTheWindowShowsTheSteps) {
    // The question: two elements; then the pause after the character.
    KeysAtTheQuestion typing(rt, work, "2 ");
    PageResult r = engine.RecognisePage(page, &trace);
    ASSERT_EQ(r.outcome, PageResult::Outcome::Read);
    EXPECT_EQ(r.cols, 1);
    EXPECT_EQ(r.at(0, 0), 0x82A2);
    EXPECT_TRUE(work.Visible());
    EXPECT_TRUE(work.Keys().Empty());
    EXPECT_GT(InkPixels(work.Canvas()), 0) << "the character's result lines";
}

// Keys typed into WORK before its question (a "2" left from earlier) answer
// nothing: the engine's own choice, あ then う, at four questions.
TEST_F(TracedPage, AKeyTypedBeforeTheQuestionDoesNotAnswerIt) {
    work.Keys().PushText("2");
    KeysAtTheQuestion typing(rt, work, "    ");
    PageResult r = engine.RecognisePage(page, &trace);
    ASSERT_EQ(r.outcome, PageResult::Outcome::Read);
    ASSERT_EQ(r.cols, 2);
    EXPECT_EQ(r.at(0, 0), 0x82A0);
    EXPECT_EQ(r.at(1, 0), 0x82A4);
    EXPECT_EQ(typing.next, 4u);
}

// WORK comes up in front without the focus, as after every recognition:
// the window the writer works in keeps it. (The headless window system
// activates every window it maps; the native window is told not to.)
TEST(WorkWindow, ShowingWorkLeavesTheActiveWindowActive) {
    platform::Runtime rt;
    platform::Form& work = rt.LoadForm(inkmoor::FormResource("WORK"));
    platform::Form& page = rt.LoadForm(inkmoor::FormResource("MAINFORM"));
    WorkWindow screen(rt, work);
    screen.Show();
    ASSERT_NE(work.Widget()->windowHandle(), nullptr);
    EXPECT_TRUE(work.Widget()->windowHandle()->property("_q_showWithoutActivating").toBool());
    page.Show();
    page.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), page.Widget());
    screen.Show();  // up already: brought to the front
    QApplication::processEvents();
    EXPECT_TRUE(work.Visible());
    EXPECT_EQ(QApplication::activeWindow(), page.Widget());
}

}  // namespace
}  // namespace inkmoor::engine

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
