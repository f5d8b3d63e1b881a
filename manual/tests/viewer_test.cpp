/*
 * Drives the manual viewer with a scripted pointer instead of a real one and compares its canvases
 * with the page pictures. A test pushes frames of pointer position and button, then Play() runs
 * the viewer's endless main loop until the used-up script throws ScriptDone. The fixture's loader
 * notes each page requested, so a test can check which pages were loaded as well as what is shown.
 * The last two tests go through RunManualViewer instead, to check how a failed start is reported.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window/bitmap_resource.h"
#include "platform/window/message_box.h"
#include "platform/window/runtime_error.h"
#include "viewer.h"

using namespace manual;
using platform::ColorRef;
using platform::ScriptedPointer;
using platform::Surface;

namespace {

// The pages are loaded once, apart from the viewer's loader, so comparing with them adds nothing
// to loads. A number outside the set throws from at().
const Surface& Page(int n) {
    static std::vector<Surface> pages = [] {
        std::vector<Surface> v;
        for (int i = 0; i < kPageCount; ++i) v.push_back(platform::LoadBitmapResource("SVRES" + std::to_string(i)));
        return v;
    }();
    return pages.at(static_cast<std::size_t>(n));
}

// Thrown when the pointer script is used up: ends a run of the main loop.
struct ScriptDone {};

class ViewerTest : public ::testing::Test {
protected:
    // The script is attached before Start, so the viewer meets no other pointer. Start itself
    // loads pages 0 and 1; clearing loads afterwards leaves only what the test causes.
    ViewerTest() : viewer(rt, [this](int n) {
        loads.push_back(n);
        return Page(n);
    }) {
        rt.SetPointer(&script);
        script.SetExhaustedHandler([] { throw ScriptDone{}; });
        viewer.Start();
        main = viewer.MainForm().Handle();
        toc = viewer.Toc().Handle();
        loads.clear();
    }

    // Runs the main loop until the script is used up.
    void Play() {
        // The exception is the way out of Run here. The viewer keeps its state, so a test can push
        // more frames and play again, even after a run that ended in the middle of a drag.
        try {
            viewer.Run();
        } catch (const ScriptDone&) {
        }
    }
    // owner is given when the window that took the press is not the one now under the pointer.
    void Frame(platform::WindowHandle under, int x, int y, bool left, platform::WindowHandle owner = 0) {
        script.Push({under, QPoint(x, y), left, owner});
    }
    // The page area shows strip rows position .. position + 501.
    void ExpectView(int position) {
        // At position 510, row 0 must be row 8 of page 1, and row 494 is strip row 1004, the first
        // row of page 2. Every third column is compared.
        const Surface& c = viewer.MainForm().Canvas();
        for (int row = 0; row < kPageSide; ++row) {
            const int strip_row = position + row;
            const Surface& page = Page(strip_row / kPageSide);
            for (int x = 0; x < kPageSide; x += 3)
                ASSERT_EQ(c.Pixel(kPageAreaX + x, row), page.Pixel(x, strip_row % kPageSide))
                    << "view row " << row << " x " << x << " at position " << position;
        }
        EXPECT_EQ(viewer.StripPosition(), position);
        EXPECT_EQ(viewer.HeldPage(), position / kPageSide);
        EXPECT_EQ(viewer.PageOffset(), position % kPageSide);
    }

    // The order of these members matters: viewer takes rt, and its loader writes to loads, so both
    // must be built before it and outlive it.
    platform::Runtime rt;
    ScriptedPointer script;
    std::vector<int> loads;
    ManualViewer viewer;
    platform::WindowHandle main = 0, toc = 0;
};

}  // namespace

TEST_F(ViewerTest, StartShowsPageZeroBesideTheTable) {
    ExpectView(0);
    EXPECT_TRUE(viewer.UpperImage() == Page(0));
    EXPECT_TRUE(viewer.LowerImage() == Page(1));
    // The page ends at row 501 of a client area 505 rows high, so the form's own colour shows
    // below it.
    EXPECT_EQ(viewer.MainForm().Canvas().Pixel(300, 503), kFormBack);
    // White text in the band of the first entry, black elsewhere.
    const Surface& t = viewer.Toc().Canvas();
    int white = 0;
    for (int y = 38; y <= 52; ++y)
        for (int x = 0; x < 260; ++x) white += t.Pixel(x, y) == platform::kWhite;
    EXPECT_GT(white, 100);
    EXPECT_EQ(t.Pixel(5, 20), platform::kBlack);
    EXPECT_EQ(t.Pixel(259, 499), platform::kBlack);
}

TEST_F(ViewerTest, DragFollowsThePointerAndDropsStepsBeyondTheEnds) {
    std::vector<platform::CursorShape> cursors;
    // A sample shows what the preceding frame led to: sample 1 has the cursor set by the press in
    // frame 0, sample 6 the arrow restored after the release in frame 5.
    script.SetFrameObserver([&] { cursors.push_back(viewer.MainForm().Cursor()); });
    Frame(main, 400, 300, true);
    Frame(main, 400, 310, true);  // proposes -10: dropped, the anchor stays at 300
    Frame(main, 400, 295, true);  // 0 + 300 - 295 = 5
    Frame(main, 400, 303, true);  // 5 + 295 - 303 = -3: dropped
    Frame(main, 400, 298, true);  // from the same anchor: 2
    Frame(main, 400, 298, false);
    Frame(main, 400, 298, false);
    Play();
    ExpectView(2);
    EXPECT_TRUE(loads.empty());
    ASSERT_EQ(cursors.size(), 7u);
    EXPECT_EQ(cursors[1], platform::CursorShape::SizeAll);
    EXPECT_EQ(cursors[6], platform::CursorShape::Arrow);
}

TEST_F(ViewerTest, CrossingAPageBoundaryLoadsOnlyTheNeighbour) {
    // The first frame only sets the anchor. The second gives 0 + 500 + 10 = 510, page 1 at offset
    // 8, so the lower picture moves up and page 2 is loaded below it.
    Frame(main, 400, 500, true);
    Frame(main, 400, -10, true);  // a captured pointer may leave the window
    Frame(main, 400, -10, true);
    Play();
    ExpectView(510);
    EXPECT_EQ(loads, std::vector<int>{2});
    EXPECT_TRUE(viewer.UpperImage() == Page(1));

    // The new run begins a fresh drag anchored at -10, and 510 - 10 - 500 = 0 leads back to page
    // 0.
    loads.clear();
    Frame(main, 400, -10, true);
    Frame(main, 400, 500, true);
    Frame(main, 400, 500, false);
    Play();
    ExpectView(0);
    EXPECT_EQ(loads, std::vector<int>{0});
    EXPECT_TRUE(viewer.LowerImage() == Page(1));
}

TEST_F(ViewerTest, LastPositionShowsTheLastRowOfPageFourAbovePageFive) {
    // 3000 lies past the end and is cut to 2509, which is page 4 at offset 501.
    viewer.JumpToEntry(3000);
    ExpectView(kLastPosition);
    Frame(main, 400, 300, true);
    Frame(main, 400, 299, true);  // one row further would be 2510
    Frame(main, 400, 299, false);
    Play();
    ExpectView(kLastPosition);
}

TEST_F(ViewerTest, HoverInvertsTheEntryBandAndRestoresIt) {
    const Surface before = viewer.Toc().Canvas();
    std::vector<bool> inverted;
    // This pixel lies in the inverted band but clear of the text, so white means inverted. The
    // entry at 38 answers to rows 38 to 53.
    script.SetFrameObserver([&] { inverted.push_back(viewer.Toc().Canvas().Pixel(5, 36) == platform::kWhite); });
    Frame(toc, 100, 37, false);  // just above entry 1
    Frame(toc, 100, 38, false);
    Frame(toc, 100, 53, false);
    Frame(toc, 100, 54, false);  // below it
    Play();
    EXPECT_EQ(inverted, (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(viewer.Toc().Canvas() == before);
    EXPECT_EQ(viewer.StripPosition(), 0);
}

TEST_F(ViewerTest, ClickOnAnEntryJumpsOnTheRelease) {
    // The last entry's own target, 2554, lies past the end and is cut to kLastPosition.
    const std::pair<int, int> cases[] = {{40, 0}, {70, 174}, {220, 922}, {245, 1670}, {300, kLastPosition}};
    for (auto [y, target] : cases) {
        loads.clear();
        Frame(toc, 100, y, false);
        Frame(toc, 100, y, true);
        Frame(main, 400, 300, true, toc);  // moved off while held: still the entry's
        Frame(main, 400, 300, false, toc);
        Play();
        ExpectView(target);
        EXPECT_EQ(loads, (std::vector<int>{target / kPageSide, target / kPageSide + 1}));  // both slots, always
    }
}

// A press on the table belongs to the table, so the main form reports no button and no drag
// starts.
TEST_F(ViewerTest, PressOnTheTableStartsNoDragButMovingOntoAnEntryJumps) {
    Frame(toc, 100, 20, true);  // between the heading space and entry 1: nothing
    Frame(toc, 100, 5, true);
    Frame(toc, 100, 70, true);  // onto entry 2 with the button held
    Frame(toc, 100, 70, false);
    Play();
    ExpectView(174);
}

// Start loads page 1 into the lower slot, so the failure comes before the main loop is entered.
TEST(ViewerProgram, MissingPageEndsWithTheBugBox) {
    platform::Runtime rt;
    platform::MessageBoxRequest shown;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& r) {
        shown = r;
        return platform::MsgAnswer::Ok;
    });
    const int code = RunManualViewer(rt, [](int n) {
        if (n == 1) throw platform::RuntimeError("no SVRES1");
        return Page(n);
    });
    // The responder refers to a local variable of this test, so it must be gone before the test
    // ends.
    platform::SetMessageBoxResponder({});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(shown.title, ":Bug");
    EXPECT_EQ(shown.text, "このプログラムは不正な処理を行ったので強制終了されます。");
    EXPECT_EQ(shown.buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(shown.icon, platform::MsgIcon::None);
}

TEST(ViewerProgram, UnreadableFontWritesItsCauseBesideTheBugBox) {
    // The font is opened once a process: each case runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = ::testing::TempDir();
    const std::string junk = dir + "manual-not-a-font.ttf";
    std::ofstream(junk) << "not a font";
    struct Case {
        std::string path;
        const char* cause;
    };
    for (const Case& c : {Case {dir + "manual-no-such-font.ttf", "manual-no-such-font\\.ttf: cannot open resource"},
                          Case {junk, "manual-not-a-font\\.ttf: unknown file format"}}) {
        // The child process exits with 3 only if both the return code and the box title are right,
        // otherwise with 4. The pattern is matched against its standard error, hence the escaped
        // dots in the causes.
        EXPECT_EXIT(
            {
                setenv("SCRIVAN_CELL_FONT", c.path.c_str(), 1);
                std::string title;
                platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& r) {
                    title = r.title;
                    return platform::MsgAnswer::Ok;
                });
                platform::Runtime rt;
                const int code = RunManualViewer(rt, [](int n) { return Page(n); });
                std::exit(code == 1 && title == ":Bug" ? 3 : 4);
            },
            ::testing::ExitedWithCode(3), std::string("inkmoormanual: cannot read the font .*") + c.cause)
            << c.path;
    }
}

int main(int argc, char** argv) {
    // Must precede QApplication, which chooses its platform plugin while it is constructed; the
    // tests then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
