// The page view: margins of the repaint, the scroll drag and the popup of a
// right click without movement.
#include "ink_fixture.h"

namespace inkmoor::ink::testing {
namespace {

using PageView = InkFixture;

TEST_F(PageView, RepaintFillsWhatLiesOutsideTheCanvas) {
    bitmaps_[kBitmapPageCanvas] = platform::Surface(kCanvasSize, kCanvasSize, platform::Rgb(200, 0, 0));
    const platform::ColorRef back = platform::Rgb(9, 9, 9), canvas = platform::Rgb(200, 0, 0);
    struct Case {
        int sx, sy;
        QPoint backAt, canvasAt;  // FORM2 client points
    };
    const Case cases[] = {
        {-8, -8, {3, 100}, {10, 100}},      // the origin after a clear: 8-pixel strips
        {-8, -8, {100, 30}, {100, 37}},
        {1000, 0, {250, 100}, {150, 100}},  // right margin from x 200
        {0, 900, {100, 28 + 310}, {100, 28 + 290}},  // bottom margin below canvas row 1199
        {-1000, 0, {599, 100}, {599, 100}},  // the left margin covers the page area
    };
    for (const Case& c : cases) {
        ink_.viewScrollX = c.sx;
        ink_.viewScrollY = c.sy;
        RepaintPageView(ink_, *env_);
        EXPECT_EQ(Form2().Canvas().Pixel(c.backAt.x(), c.backAt.y()), back) << c.sx << "," << c.sy;
        if (c.sx != -1000) {
            EXPECT_EQ(Form2().Canvas().Pixel(c.canvasAt.x(), c.canvasAt.y()), canvas) << c.sx << "," << c.sy;
        }
    }
}

TEST_F(PageView, DragScrollsAndARightClickOpensThePopup) {
    std::vector<QPoint> popups;
    std::vector<std::string> run;
    env_->hooks.popupAllMenu = [&](QPoint at) {
        popups.push_back(at);
        return std::string("r90");
    };
    env_->hooks.runMenuCommand = [&] { run.push_back(commandWord_); };
    const auto form2 = Form2Handle();
    ink_.viewScrollX = ink_.viewScrollY = 0;

    platform::ScriptedPointer::Frame right{form2, {100, 100}, false};
    right.right = true;
    pointer_.Apply(right);
    pointer_.Push({form2, {100, 100}, false});
    ink_.viewRightButton = 1;
    DragPageView(ink_, *env_);
    EXPECT_EQ(popups, std::vector<QPoint>{QPoint(100, 100)});
    EXPECT_EQ(run, std::vector<std::string>{"r90"});

    // A left drag moves the canvas with the pointer; no popup.
    const auto leftDrag = [&](QPoint from, QPoint to) {
        pointer_.Apply({form2, from, true});
        pointer_.Push({form2, to, true});
        pointer_.Push({form2, to, false});
        DragPageView(ink_, *env_);
    };
    ink_.viewRightButton = 0;
    leftDrag({100, 100}, {90, 80});
    EXPECT_EQ(ink_.viewScrollX, 10);
    EXPECT_EQ(ink_.viewScrollY, 20);
    EXPECT_EQ(Form2().Cursor(), platform::CursorShape::Arrow);

    // A candidate of exactly 1200 leaves x where it was; y still follows.
    ink_.viewScrollX = 1190;
    leftDrag({100, 100}, {90, 95});
    EXPECT_EQ(ink_.viewScrollX, 1190);
    EXPECT_EQ(ink_.viewScrollY, 25);
    EXPECT_EQ(popups.size(), 1u);
}

}  // namespace
}  // namespace inkmoor::ink::testing
