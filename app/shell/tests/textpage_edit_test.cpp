// Editing the text page: ink and the eraser under the mouse, the focus rule
// of a press and the caret click, the keys of the main window (through Qt's
// key and input-method events as well), the alternative chooser of an
// ambiguous recognised character, and the copy of the page's ink.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include "app_fixture.h"
#include "ink/ink_line.h"
#include "ink/state.h"
#include "platform/sjis.h"
#include "textpage/chooser.h"
#include "textpage/ink_copy.h"
#include "textpage/recognise.h"
#include "textpage/textpage.h"

namespace inkmoor::shell::testing {
namespace {

using textpage::kEmptyCell;

std::uint16_t Code(const char* utf8) {
    const std::string sjis = platform::Utf8ToSjis(utf8).value();
    return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
}

class TextPageEdit : public ShellTest {
protected:
    // Started, its first events handled (the main window gains the focus);
    // the page in its normal focus state.
    void SetUp() override {
        ASSERT_EQ(StartUp(), -1);
        Settle();
        Text().focusState = 2;
    }
    // Main loop passes until the window system's events are handled.
    void Settle() {
        do app_->MainLoopPass();
        while (rt_->EventsPending());
    }
    textpage::TextPageState& Text() { return app_->Text(); }
    platform::Surface& Canvas() { return app_->Shell().bitmaps[textpage::kBitmapTextCanvas]; }
    platform::Surface& Window() { return Form(kMainForm).Canvas(); }
    platform::WindowHandle Main() { return Handle(kMainForm); }
    // The canvas point shown at a main window client point.
    QPoint CanvasAt(int x, int y) { return {x + Text().textScrollX - 40, y + Text().textScrollY}; }
    void Play() {
        for (int pass = 0; pass < 1000 && pointer_.Pending() > 0; ++pass) app_->MainLoopPass();
        ASSERT_EQ(pointer_.Pending(), 0u);
    }
    // A left-button drag on the main window through client points.
    void Drag(const std::vector<QPoint>& points) {
        for (const QPoint& p : points) Frame(Main(), p.x(), p.y(), true);
        Frame(Main(), points.back().x(), points.back().y());
        Frame(0, 900, 700);
        Play();
    }
    void Click(int x, int y) { Drag({{x, y}}); }
    bool Type(std::string_view utf8) {
        Form(kMainForm).Keys().PushText(utf8);
        return textpage::TypeIntoTextPage(Text(), app_->TextEnvironment());
    }
    bool Key(std::uint8_t code) {
        Form(kMainForm).Keys().PushCode(code);
        return textpage::TypeIntoTextPage(Text(), app_->TextEnvironment());
    }
    // Cursor on (column, row).
    void CursorAt(int col, int row) {
        Text().textCursorX = 16 * col;
        Text().textCursorY = 16 * row;
    }
    bool CellHasInk(int col, int row) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (Canvas().Pixel(16 * col + x, 16 * row + y) != textpage::kPaperColour) return true;
        return false;
    }
    platform::Surface Cell(int col, int row) { return Canvas().Copy(16 * col, 16 * row, 16, 16); }
    std::vector<std::uint16_t> Row(int row) {
        std::vector<std::uint16_t> codes;
        for (int col = 0; col < textpage::kGridSide; ++col) codes.push_back(Text().textGrid[col][row]);
        return codes;
    }
};

// ------------------------------------------------------------------ ink

TEST(InkSegment, PixelsAreSteppedAlongTheLongerAxisFromTheLeftEnd) {
    struct Case {
        QPoint from, to;
        std::vector<QPoint> pixels;
    };
    const Case cases[] = {
        {{0, 0}, {2, 1}, {{0, 0}, {1, 1}, {2, 1}}},
        {{0, 0}, {2, -1}, {{0, 0}, {1, -1}, {2, -1}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {{10, 5}, {0, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 5}, {10, 5}}},
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {{0, 0}, {3, -3}, {{0, 0}, {1, -1}, {2, -2}, {3, -3}}},
        {{7, 7}, {7, 7}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        std::vector<QPoint> got;
        ink::ForEachInkPixel(c.from.x(), c.from.y(), c.to.x(), c.to.y(), [&](int x, int y) { got.emplace_back(x, y); });
        EXPECT_EQ(got, c.pixels) << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
    }
}

// A drag draws black ink on the window and the canvas; the first pixel
// replaces the empty box, every further one widens it; the caret stays.
TEST_F(TextPageEdit, ADragDrawsInkAndWidensTheInkBox) {
    const QPoint caret = Form(kMainForm).CaretPos();
    Drag({{100, 100}, {110, 100}, {110, 110}, {100, 100}});
    for (int x = 100; x <= 110; ++x) {
        const QPoint c = CanvasAt(x, 100);
        EXPECT_EQ(Canvas().Pixel(c.x(), c.y()), platform::kBlack) << x;
        EXPECT_EQ(Window().Pixel(x, 100), platform::kBlack) << x;
    }
    EXPECT_EQ(Canvas().Pixel(CanvasAt(110, 105).x(), CanvasAt(110, 105).y()), platform::kBlack);
    EXPECT_EQ(Canvas().Pixel(CanvasAt(105, 105).x(), CanvasAt(105, 105).y()), platform::kBlack);  // the way back
    const QPoint lo = CanvasAt(100, 100), hi = CanvasAt(110, 110);
    EXPECT_EQ(Text().inkMinX, lo.x());
    EXPECT_EQ(Text().inkMinY, lo.y());
    EXPECT_EQ(Text().inkMaxX, hi.x());
    EXPECT_EQ(Text().inkMaxY, hi.y());
    // A drag that came back to its press point is no click.
    EXPECT_EQ(Form(kMainForm).CaretPos(), caret);
    EXPECT_EQ(Text().textCursorX, 16);

    // A press and release without movement draws nothing at all.
    const platform::Surface before = Canvas();
    Click(300, 300);
    EXPECT_TRUE(Canvas() == before);
}

// Ink only changes canvas pixels 16..1183; beside the canvas (a margin of
// the panned page) nothing is drawn and the box stays.
TEST_F(TextPageEdit, InkOutsideTheInkAreaIsNeitherDrawnNorCounted) {
    // Client x 40..63 shows canvas x -8..15 at the start-up scroll.
    const platform::Surface before = Canvas();
    const platform::Surface windowBefore = Window();
    Drag({{41, 30}, {63, 30}, {63, 10}});
    EXPECT_TRUE(Canvas() == before);
    EXPECT_TRUE(Window() == windowBefore);
    EXPECT_EQ(Text().inkMinX, textpage::kEmptyBoxMin);
    EXPECT_EQ(Text().inkMaxY, textpage::kEmptyBoxMax);

    // Far right: canvas x 1184 and beyond.
    Text().textScrollX = 1000;
    Drag({{224, 100}, {240, 100}});  // canvas x 1184..1200
    EXPECT_TRUE(Canvas() == before);
    Drag({{223, 100}, {224, 100}});  // canvas x 1183 is drawn, 1184 not
    EXPECT_EQ(Canvas().Pixel(1183, 92), platform::kBlack);
    EXPECT_EQ(Canvas().Pixel(1184, 92), before.Pixel(1184, 92));
    EXPECT_EQ(Text().inkMaxX, 1183);
}

// The eraser paints its 5 x 5 square 14..18 pixels right of and below the
// pointer at each movement; a rubbed-out character stays in the grid and
// the ink box does not shrink.
TEST_F(TextPageEdit, TheEraserPaintsThePaperButKeepsTheTextAndTheBox) {
    CursorAt(5, 1);
    ASSERT_TRUE(Type("W"));
    ASSERT_TRUE(CellHasInk(5, 1));
    const auto box = std::tuple(Text().inkMinX, Text().inkMinY, Text().inkMaxX, Text().inkMaxY);
    Form(kMainForm).SetCursor(app_->Shell().eraserCursor);
    // Pointer client (116, 12) -> square canvas x 82..86, y 18..22, in cell (5, 1).
    Drag({{115, 12}, {116, 12}});
    const QPoint c = CanvasAt(116 + 14, 12 + 14);
    ASSERT_EQ(c, QPoint(82, 18));
    bool anyInk = false;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(Canvas().Pixel(82 + x, 18 + y), textpage::kPaperColour);
            EXPECT_EQ(Window().Pixel(116 + 14 + x, 12 + 14 + y), textpage::kPaperColour);
        }
    for (int y = 16; y < 32; ++y)
        for (int x = 80; x < 96; ++x)
            if (x < 82 || x > 86 || y < 18 || y > 22) anyInk |= Canvas().Pixel(x, y) != textpage::kPaperColour;
    EXPECT_TRUE(anyInk) << "only the square is erased";
    EXPECT_EQ(Text().textGrid[5][1], Code("Ｗ"));
    EXPECT_EQ(std::tuple(Text().inkMinX, Text().inkMinY, Text().inkMaxX, Text().inkMaxY), box);
}

// A quick rub (the pointer reported every 12 pixels, straight and slanted)
// rubs out the whole way between the reported points, on the canvas and on
// the window: no dashes of ink are left on its path.
TEST_F(TextPageEdit, AQuickRubLeavesNoInkOnItsPath) {
    const std::vector<std::vector<QPoint>> rubs = {
        {{80, 80}, {92, 80}, {104, 80}, {116, 80}, {128, 80}, {140, 80}},
        {{80, 120}, {92, 127}, {104, 134}, {116, 141}, {128, 148}},
        {{220, 60}, {220, 72}, {220, 84}, {220, 96}},
    };
    Form(kMainForm).SetCursor(app_->Shell().eraserCursor);
    for (const auto& rub : rubs) {
        // The rubbed area inked black beforehand, on the canvas and the window.
        for (int y = 40; y < 200; ++y)
            for (int x = 60; x < 260; ++x) {
                const QPoint c = CanvasAt(x, y);
                Canvas().SetPixel(c.x(), c.y(), platform::kBlack);
                Window().SetPixel(x, y, platform::kBlack);
            }
        Drag(rub);
        // The middle of the square, 16 pixels right of and below the pointer,
        // at every pixel step between two reported points.
        std::vector<QPoint> inked;
        for (std::size_t i = 1; i < rub.size(); ++i) {
            const QPoint a = rub[i - 1], b = rub[i];
            const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
            for (int t = 0; t <= steps; ++t) {
                const int x = a.x() + (b.x() - a.x()) * t / steps + 16;
                const int y = a.y() + (b.y() - a.y()) * t / steps + 16;
                const QPoint c = CanvasAt(x, y);
                if (Canvas().Pixel(c.x(), c.y()) != textpage::kPaperColour || Window().Pixel(x, y) != textpage::kPaperColour)
                    inked.emplace_back(x, y);
            }
        }
        EXPECT_TRUE(inked.empty()) << inked.size() << " pixels of ink left on the path, the first at client "
                                   << inked.front().x() << "," << inked.front().y();
        // Beside the path the ink stays.
        const QPoint far = CanvasAt(rub.front().x() + 10, rub.front().y() + 10);
        EXPECT_EQ(Canvas().Pixel(far.x(), far.y()), platform::kBlack);
    }
}

// ----------------------------------------------------- pointer and focus

TEST_F(TextPageEdit, AClickPutsTheCaretOnTheClickedCaretCellOnly) {
    Click(63, 30);  // canvas (15, 22): column 0
    EXPECT_EQ(Text().textCursorX, 16);
    CursorAt(3, 3);
    Click(64, 30);  // canvas (16, 22)
    EXPECT_EQ(Text().textCursorX, 16);
    EXPECT_EQ(Text().textCursorY, 16);
    EXPECT_EQ(Form(kMainForm).CaretPos(), QPoint(64, 24));
    EXPECT_TRUE(Form(kMainForm).CaretShown());
    // Column 74 (canvas x 1184..1199) takes the caret, beyond the canvas not.
    Text().textScrollX = 1000;
    Click(1184 - 1000 + 40 + 15, 30);
    EXPECT_EQ(Text().textCursorX, 1184);
    Click(1200 - 1000 + 40, 30);
    EXPECT_EQ(Text().textCursorX, 1184);
    // Left of the canvas: truncation toward zero still gives column 0.
    Text().textScrollX = -100;
    Click(40 + 100 - 10, 30);
    EXPECT_EQ(Text().textCursorX, 1184);
}

// The focus rule: lost focus ignores a press (the page browser and the
// information panel are hidden all the same), the first press after the
// focus came back only completes the activation, the draw/eraser command
// lets the next press act whatever the state.
TEST_F(TextPageEdit, TheFocusRuleDecidesWhetherAPressCounts) {
    textpage::TextPageState& t = Text();
    platform::Control& browser = *app_->Shell().pictures[2];
    browser.Show();
    Form(kMesBox).Show();
    t.focusState = 0;
    pointer_.Apply({Main(), QPoint(100, 30), true});
    EXPECT_FALSE(textpage::TextPagePointer(t, app_->TextEnvironment()));
    pointer_.Apply({Main(), QPoint(100, 30), false});
    EXPECT_FALSE(browser.Visible());
    EXPECT_FALSE(Form(kMesBox).Visible());
    EXPECT_EQ(t.textCursorX, 16);
    Form(kMainForm).SetFocus();  // the panel had taken it
    Settle();

    t.focusState = 1;
    Click(100, 30);
    EXPECT_EQ(t.focusState, 2);
    EXPECT_EQ(t.textCursorX, 16);
    Drag({{100, 100}, {120, 100}});
    EXPECT_EQ(t.inkMaxX, CanvasAt(120, 100).x()) << "the second press draws";

    t.focusState = 0;
    t.bypassFocusCheck = 1;
    Click(100, 30);
    EXPECT_EQ(t.textCursorX, 48);
    EXPECT_EQ(t.focusState, 2);
    EXPECT_EQ(t.bypassFocusCheck, 0);
}

// Both buttons: the left drag first; the pan follows when the right
// button is still held after the left one was released.
TEST_F(TextPageEdit, WithBothButtonsTheInkComesFirstAndThePanAfter) {
    Frame(Main(), 100, 100, true, true);
    Frame(Main(), 110, 100, true, true);
    Frame(Main(), 110, 100, false, true);
    Frame(Main(), 130, 120, false, true);
    Frame(Main(), 130, 120);
    Frame(0, 900, 700);
    Play();
    EXPECT_EQ(Canvas().Pixel(110 - 48, 100 - 8), platform::kBlack);
    EXPECT_EQ(Text().textScrollX, -8 - 20);
    EXPECT_EQ(Text().textScrollY, -8 - 20);
    EXPECT_EQ(Form(kMainForm).Cursor(), platform::CursorShape::Arrow);
}

// --------------------------------------------------------------- keyboard

TEST_F(TextPageEdit, TypedCharactersAreInsertedInFullWidthAtTheCursor) {
    EXPECT_FALSE(textpage::TypeIntoTextPage(Text(), app_->TextEnvironment()));  // nothing waiting
    ASSERT_TRUE(Type("a"));
    EXPECT_EQ(Text().textGrid[1][1], Code("ａ"));
    EXPECT_TRUE(CellHasInk(1, 1));
    EXPECT_EQ(Text().textCursorX, 32);
    EXPECT_EQ(std::tuple(Text().inkMinX, Text().inkMinY, Text().inkMaxX, Text().inkMaxY), std::tuple(16, 16, 31, 31));
    EXPECT_TRUE(Form(kMainForm).CaretShown());
    EXPECT_EQ(Form(kMainForm).CaretPos(), QPoint(32 + 8 + 40, 16 + 8));
    // The window shows the row as the canvas holds it.
    EXPECT_TRUE(Window().Copy(16 + 48, 16 + 8, 16, 16) == Cell(1, 1));

    // A space is an empty cell: the text after the cursor moves on, the box
    // does not grow in x for it. Single bytes take their full-width forms.
    CursorAt(1, 1);
    ASSERT_TRUE(Type(" "));
    EXPECT_EQ(Text().textGrid[1][1], kEmptyCell);
    EXPECT_EQ(Text().textGrid[2][1], Code("ａ"));
    EXPECT_FALSE(CellHasInk(1, 1));
    EXPECT_TRUE(CellHasInk(2, 1));
    ASSERT_TRUE(Type("\\~ｱ"));
    EXPECT_EQ(Text().textGrid[2][1], Code("￥"));
    EXPECT_EQ(Text().textGrid[3][1], Code("￣"));
    EXPECT_EQ(Text().textGrid[4][1], Code("ア"));
    EXPECT_EQ(Text().textGrid[5][1], Code("ａ"));
    const auto x = std::pair(Text().inkMinX, Text().inkMaxX);
    EXPECT_EQ(x, std::pair(16, 16 * 5 + 15));
    CursorAt(1, 5);
    ASSERT_TRUE(Type(" "));
    EXPECT_EQ(Text().textGrid[1][5], kEmptyCell);
    EXPECT_EQ(std::pair(Text().inkMinX, Text().inkMaxX), x);
    EXPECT_EQ(Text().inkMaxY, 16 * 5 + 15);
}

// Characters waiting together are one run; the control key that ends it
// is lost with everything behind it; the run is cut at column 73.
TEST_F(TextPageEdit, AWaitingRunIsInsertedOnceAndCutAtTheRowsEnd) {
    Form(kMainForm).Keys().PushText("ab");
    Form(kMainForm).Keys().PushCode(platform::key::kBackSpace);
    ASSERT_TRUE(Type("c"));
    EXPECT_EQ(Text().textGrid[1][1], Code("ａ"));
    EXPECT_EQ(Text().textGrid[2][1], Code("ｂ"));
    EXPECT_EQ(Text().textGrid[3][1], kEmptyCell);
    EXPECT_TRUE(Form(kMainForm).Keys().Empty());
    EXPECT_EQ(Text().textCursorX, 48);

    CursorAt(71, 2);
    ASSERT_TRUE(Type("vwxyz"));
    EXPECT_EQ(Text().textGrid[71][2], Code("ｖ"));
    EXPECT_EQ(Text().textGrid[73][2], Code("ｘ"));
    EXPECT_EQ(Text().textGrid[74][2], kEmptyCell);
    EXPECT_EQ(Text().textCursorX, 1184);
    // On column 74 a character is dropped and the row stays.
    const std::vector<std::uint16_t> row = Row(2);
    const platform::Surface canvas = Canvas();
    ASSERT_TRUE(Type("q"));
    EXPECT_EQ(Row(2), row);
    EXPECT_TRUE(Canvas() == canvas);
    EXPECT_EQ(Text().textCursorX, 1184);
}

// Inserting into a full row loses the character of column 73, on the
// canvas and in the grid; ink in the row moves with the characters.
TEST_F(TextPageEdit, InsertingIntoAFullRowLosesItsLastCell) {
    std::string full(72, 'a');
    full += 'Z';
    ASSERT_TRUE(Type(full));
    ASSERT_EQ(Text().textGrid[73][1], Code("Ｚ"));
    Canvas().SetPixel(16 * 20 + 15, 16 + 15, platform::kBlack);  // free ink in cell 20's corner
    const platform::Surface cell72 = Cell(72, 1);
    CursorAt(10, 1);
    ASSERT_TRUE(Type("b"));
    EXPECT_EQ(Text().textGrid[10][1], Code("ｂ"));
    EXPECT_EQ(Text().textGrid[73][1], Code("ａ"));
    EXPECT_TRUE(Cell(73, 1) == cell72);
    EXPECT_EQ(Canvas().Pixel(16 * 21 + 15, 16 + 15), platform::kBlack);
    EXPECT_EQ(Text().textGrid[74][1], kEmptyCell);
    EXPECT_EQ(Canvas().Pixel(1184, 20), textpage::kPaperColour) << "nothing written past x 1183";
}

TEST_F(TextPageEdit, BackSpaceAndDeleteCloseTheRowUp) {
    ASSERT_TRUE(Type("abc"));
    Canvas().SetPixel(16 * 3 + 5, 16 + 15, platform::kBlack);  // ink under ｃ
    const platform::Surface c = Cell(3, 1);
    ASSERT_TRUE(Key(platform::key::kLeft));
    ASSERT_TRUE(Key(platform::key::kBackSpace));  // deletes ｂ
    EXPECT_EQ(Text().textGrid[1][1], Code("ａ"));
    EXPECT_EQ(Text().textGrid[2][1], Code("ｃ"));
    EXPECT_EQ(Text().textGrid[3][1], kEmptyCell);
    EXPECT_TRUE(Cell(2, 1) == c);
    EXPECT_FALSE(CellHasInk(3, 1));
    EXPECT_EQ(Text().textCursorX, 32);
    ASSERT_TRUE(Key(platform::key::kDelete));  // deletes ｃ at the cursor
    EXPECT_EQ(Text().textGrid[2][1], kEmptyCell);
    EXPECT_FALSE(CellHasInk(2, 1));
    EXPECT_EQ(Text().textCursorX, 32);

    // BackSpace on column 1 and Delete on column 74 change nothing;
    // BackSpace on column 74 blanks column 73.
    Text().textGrid[73][1] = Code("ｚ");
    const std::vector<std::uint16_t> row = Row(1);
    CursorAt(1, 1);
    ASSERT_TRUE(Key(platform::key::kBackSpace));
    CursorAt(74, 1);
    ASSERT_TRUE(Key(platform::key::kDelete));
    EXPECT_EQ(Row(1), row);
    ASSERT_TRUE(Key(platform::key::kBackSpace));
    EXPECT_EQ(Text().textGrid[73][1], kEmptyCell);
    EXPECT_EQ(Text().textCursorX, 16 * 73);

    // The last row, reachable by a click, edits as any other.
    CursorAt(1, 74);
    ASSERT_TRUE(Type("ab"));
    ASSERT_TRUE(Key(platform::key::kBackSpace));
    EXPECT_EQ(Text().textGrid[1][74], Code("ａ"));
    EXPECT_EQ(Text().textGrid[2][74], kEmptyCell);
    EXPECT_EQ(Text().textGrid[1][75], kEmptyCell);
}

// The arrows keep the cursor on columns and rows 1..73; the other control
// keys change nothing but still show the caret.
TEST_F(TextPageEdit, ArrowsMoveTheCursorAndOtherKeysOnlyShowTheCaret) {
    struct Case {
        std::uint8_t key;
        int col, row, wantCol, wantRow;
    };
    const Case cases[] = {
        {platform::key::kRight, 72, 5, 73, 5}, {platform::key::kRight, 73, 5, 73, 5},
        {platform::key::kLeft, 2, 5, 1, 5},    {platform::key::kLeft, 1, 5, 1, 5},
        {platform::key::kLeft, 74, 5, 73, 5},  {platform::key::kUp, 5, 1, 5, 1},
        {platform::key::kDown, 5, 73, 5, 73},  {platform::key::kUp, 5, 74, 5, 73},
        {platform::key::kDown, 5, 72, 5, 73},
    };
    for (const Case& c : cases) {
        CursorAt(c.col, c.row);
        ASSERT_TRUE(Key(c.key));
        EXPECT_EQ(Text().textCursorX, 16 * c.wantCol) << int(c.key) << " from " << c.col << "," << c.row;
        EXPECT_EQ(Text().textCursorY, 16 * c.wantRow) << int(c.key) << " from " << c.col << "," << c.row;
    }
    CursorAt(3, 3);
    Text().textScrollX = Text().textScrollY = -8;
    ASSERT_TRUE(Type("a"));
    const platform::Surface canvas = Canvas();
    const std::vector<std::uint16_t> row = Row(3);
    for (std::uint8_t key : {platform::key::kEnter, platform::key::kTab, platform::key::kEscape, platform::key::kHome,
                             platform::key::kEnd, platform::key::kPageUp, platform::key::kPageDown,
                             platform::key::kInsert, std::uint8_t{0}}) {
        Form(kMainForm).HideCaret();
        ASSERT_TRUE(Key(key));
        EXPECT_TRUE(Canvas() == canvas) << int(key);
        EXPECT_EQ(Row(3), row) << int(key);
        EXPECT_EQ(Text().textCursorX, 64) << int(key);
        EXPECT_TRUE(Form(kMainForm).CaretShown()) << int(key);
    }
}

// The caret step scrolls the page in 16-pixel steps until the caret is
// inside the window, and repaints once.
TEST_F(TextPageEdit, TheCaretStepScrollsThePageToTheCaret) {
    app_->Shell().mainClientWidth = 1140;
    Text().textScrollX = 0;
    CursorAt(74, 1);
    ASSERT_TRUE(Key(platform::key::kHome));
    EXPECT_EQ(Text().textScrollX, 112);
    EXPECT_EQ(Text().caretX, 1112);
    const int h = app_->Shell().mainClientHeight;
    CursorAt(1, 1);
    Text().textScrollY = 100;
    ASSERT_TRUE(Key(platform::key::kEnd));
    EXPECT_EQ(Text().textScrollY, 100 - 16 * 7);  // caret y -84 + 7 * 16 = 28
    EXPECT_EQ(Text().textScrollX, 0);
    EXPECT_EQ(Text().caretY, 28);
    EXPECT_LE(Text().caretY, h - 16);
    // The repaint shows the canvas at the new scroll.
    EXPECT_TRUE(Window().Copy(40, 12, 200, 40) == Canvas().Copy(0, 0, 200, 40));
}

// Keys and committed input-method text reach the text page through Qt's
// events; a committed string is one run.
TEST_F(TextPageEdit, QtKeysAndInputMethodTextEditThePage) {
    QWidget* w = Form(kMainForm).Widget();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("漢あ"));
    QApplication::sendEvent(w, &commit);
    ASSERT_TRUE(textpage::TypeIntoTextPage(Text(), app_->TextEnvironment()));
    EXPECT_EQ(Text().textGrid[1][1], Code("漢"));
    EXPECT_EQ(Text().textGrid[2][1], Code("あ"));
    EXPECT_EQ(Text().textCursorX, 48);

    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(w, &left);
    QApplication::sendEvent(w, &del);
    QApplication::sendEvent(w, &x);
    while (textpage::TypeIntoTextPage(Text(), app_->TextEnvironment())) {
    }
    EXPECT_EQ(Text().textGrid[1][1], Code("漢"));
    EXPECT_EQ(Text().textGrid[2][1], Code("ｘ"));
    EXPECT_EQ(Text().textGrid[3][1], kEmptyCell);
    // The main window asks the input method for its caret.
    EXPECT_TRUE(w->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_EQ(w->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft(), Form(kMainForm).CaretPos());
}

// ---------------------------------------------------------------- chooser

TEST(Chooser, ExactlyTheAmbiguousCodesAreAskedAbout) {
    struct Case {
        const char* read;
        std::vector<const char*> offered;
    };
    const Case cases[] = {
        {"牴", {"７", "ク"}},         {"Ｏ", {"０", "ｏ", "Ｏ"}}, {"０", {"０", "ｏ", "Ｏ"}},
        {"ｏ", {"０", "ｏ", "Ｏ"}},    {"ｃ", {"ｃ", "Ｃ"}},       {"Ｃ", {"ｃ", "Ｃ"}},
        {"ｚ", {"ｚ", "Ｚ"}},         {"Ｗ", {"ｗ", "Ｗ"}},       {"あ", {}},
        {"ぁ", {}},                   {"ア", {}},                 {"ヶ", {}},
        {"Ａ", {}},                   {"↓", {}},                  {"亜", {}},
        {"７", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> want;
        for (const char* o : c.offered) want.push_back(Code(o));
        EXPECT_EQ(textpage::AlternativesOf(Code(c.read)), want) << c.read;
    }
}

TEST(Chooser, OnlyTheCandidatesCellsAreHit) {
    constexpr int kMenu = 19, kWidth = 164, kY = kMenu + 8;
    struct Case {
        int x, y, count, want;
    };
    const Case cases[] = {
        {24, kY, 3, 0},      {39, kY + 15, 3, 0},  {40, kY, 3, textpage::kNoAlternative},  // gap
        {47, kY, 3, textpage::kNoAlternative}, {48, kY, 3, 1}, {72, kY, 3, 2},
        {72, kY, 2, textpage::kNoAlternative},  // beyond the last candidate
        {23, kY, 3, textpage::kNoAlternative},  {30, kY - 1, 3, textpage::kNoAlternative},
        {30, kY + 16, 3, textpage::kNoAlternative}, {165, kY, 3, textpage::kNoAlternative},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textpage::AlternativeAt(c.x, c.y, kWidth, kMenu, c.count), c.want) << c.x << "," << c.y;
}

// The question of the first recognised character: the popup one cell
// below the page's corner, the highlight following the pointer (restoring
// what it covered), a press elsewhere ignored, the pick placed after the
// release, the popup hidden.
TEST_F(TextPageEdit, TheChooserPutsThePickedCharacterInPlaceOfTheMarker) {
    platform::Form& chooser = Form(kForm12);
    const int menuCy = rt_->Metrics().menuCy;
    const QPoint corner = Form(kMainForm).Position() + QPoint(40, 4 + 19 + 16);
    auto at = [&](int x) { return corner + QPoint(x, menuCy + 16); };
    const platform::WindowHandle popup = Handle(kForm12);
    Frame(popup, at(44).x(), at(44).y());        // 1: the gap
    Frame(popup, at(30).x(), at(30).y());        // 2: candidate 0
    Frame(popup, at(54).x(), at(54).y());        // 3: candidate 1
    Frame(Main(), 300, 300, true);               // 4: a press on the main window
    Frame(Main(), 300, 300);                     // 5
    Frame(popup, at(54).x(), at(54).y(), true);  // 6: the pick
    Frame(popup, at(54).x(), at(54).y());        // 7: released
    std::vector<platform::Surface> seen;
    std::vector<bool> shown;
    std::vector<QPoint> where;
    pointer_.SetFrameObserver([&] {
        seen.push_back(chooser.Canvas());
        shown.push_back(chooser.Visible());
        where.push_back(chooser.Position());
    });
    Form(kMainForm).Keys().PushCode(platform::key::kEnter);  // a key does not answer
    textpage::PlaceRecognisedBlock(Text(), app_->TextEnvironment(), {{0, 0, textpage::kSevenOrKuCode}}, 1, 0);
    pointer_.SetFrameObserver({});

    ASSERT_EQ(seen.size(), 7u);  // seen[i]: after frame i was handled (0: before any)
    EXPECT_EQ(where[0], corner);
    const auto square = [&](const platform::Surface& s, int k) { return s.Copy(22 + 24 * k, menuCy + 6, 20, 20); };
    EXPECT_TRUE(square(seen[1], 0) == square(seen[0], 0)) << "the gap highlights nothing";
    EXPECT_EQ(seen[2].Pixel(22, menuCy + 6), platform::kWhite);
    EXPECT_TRUE(square(seen[3], 0) == square(seen[0], 0)) << "candidate 0 restored";
    EXPECT_EQ(seen[3].Pixel(46, menuCy + 6), platform::kWhite);
    EXPECT_TRUE(shown[5] && shown[6]) << "still shown while the button is down";
    EXPECT_FALSE(chooser.Visible());
    EXPECT_EQ(Text().textGrid[1][1], Code("ク"));
    EXPECT_TRUE(CellHasInk(1, 1));
    EXPECT_EQ(Form(kMainForm).Keys().ReadByte(), platform::key::kEnter);

    // The next question sits one cell below the glyph drawn last.
    AnswerChooser({2});
    textpage::PlaceRecognisedBlock(Text(), app_->TextEnvironment(), {{0, 0, Code("Ｏ")}}, 1, 0);
    EXPECT_EQ(Text().textGrid[2][1], Code("Ｏ"));
    const QPoint glyph(16 * 1 + 40 + 8, 16 + 8);  // ク's cell on the main window
    EXPECT_EQ(chooser.Position(), Form(kMainForm).Position() + glyph + QPoint(0, 4 + 19 + 16));
}

// A question closed by the window manager places the character as it was
// read; the marker, which is no character, becomes ７, the first reading.
TEST_F(TextPageEdit, AClosedChooserPlacesTheCharacterAsRead) {
    platform::Form& chooser = Form(kForm12);
    int closes = 0;
    pointer_.SetExhaustedHandler([&] {
        if (!chooser.Visible()) return;
        EXPECT_FALSE(chooser.RequestClose());
        ++closes;
    });
    textpage::PlaceRecognisedBlock(Text(), app_->TextEnvironment(),
                                   {{0, 0, textpage::kSevenOrKuCode}, {1, 0, Code("ｃ")}, {2, 0, Code("Ｏ")}}, 3, 0);
    EXPECT_EQ(closes, 3);
    EXPECT_FALSE(chooser.Visible());
    EXPECT_EQ(Text().textGrid[1][1], Code("７"));
    EXPECT_EQ(Text().textGrid[2][1], Code("ｃ"));
    EXPECT_EQ(Text().textGrid[3][1], Code("Ｏ"));
}

// ------------------------------------------------------------------- copy

// The work file's strokes as the view shows them, the page's corner at the
// text cursor, through every second point and each stroke's end, in grey.
TEST_F(TextPageEdit, TheCopyDrawsThePagesStrokesAtTheTextCursor) {
    ink::InkState& ink = app_->Ink();
    const std::int16_t words[] = {kPenDown, 100, 100, kPenMove, 110, 110, kPenMove, 120, 100,
                                  kPenMove, 130, 110, kPenMove, 140, 100, kPenUp, 150, 100,
                                  kPenDown, 60, 90, kPenUp, 60, 130};
    ASSERT_EQ(ink.workFile.AppendWords(words, std::size(words)), 0);
    const std::int64_t size = ink.workFile.Size();
    ink.pageMinX = ink.pageMinY = 100;
    ink.penPointCount = 0;
    const PenPoint kept = ink.penPoints[0] = {kPenMove, 1, 2};
    CursorAt(2, 3);
    Text().textScrollX = Text().textScrollY = 0;

    ink.dataKind = kKindNothing;
    textpage::CopyPageInkToTextPage(Text(), app_->TextEnvironment(), ink);
    EXPECT_EQ(Text().inkMinX, textpage::kEmptyBoxMin);

    ink.dataKind = kKindLiveTablet;
    textpage::CopyPageInkToTextPage(Text(), app_->TextEnvironment(), ink);
    const platform::ColorRef grey = textpage::kCopiedInkColour;
    // (100,100) (120,100) (140,100) (150,100) drawn; (110,110), (130,110) skipped.
    for (int x = 32; x < 82; ++x) EXPECT_EQ(Canvas().Pixel(x, 48), grey) << x;
    EXPECT_NE(Canvas().Pixel(42, 58), grey);
    EXPECT_EQ(Window().Pixel(42 + 40, 48), grey);
    // The second stroke's start lies left of and above the page box: kept at
    // the text cursor.
    for (int y = 48; y < 78; ++y) EXPECT_EQ(Canvas().Pixel(32, y), grey) << y;
    EXPECT_EQ(std::tuple(Text().inkMinX, Text().inkMinY, Text().inkMaxX, Text().inkMaxY), std::tuple(32, 48, 82, 78));
    EXPECT_EQ(Text().textCursorX, 32);
    EXPECT_EQ(ink.workFile.Size(), size);
    EXPECT_EQ(ink.penPoints[0].x, kept.x);
    EXPECT_EQ(ink.penPoints[0].y, kept.y);

    // Near the canvas's corner the box keeps to the canvas.
    CursorAt(74, 74);
    textpage::CopyPageInkToTextPage(Text(), app_->TextEnvironment(), ink);
    EXPECT_EQ(Text().inkMaxX, 1199);
    EXPECT_EQ(Text().inkMaxY, 1199);
}

// The command word "copy" after a stroke written with the mouse in tablet
// input: the stroke, as the work file holds it, lands at the text cursor.
TEST_F(TextPageEdit, TheCopyCommandDrawsAMouseStroke) {
    popupAnswers_.push_back("tablet");
    Frame(Handle(kForm2), 300, 300, false, true);
    Frame(Handle(kForm2), 300, 300);
    StrokeOnForm2({{100, 100}, {140, 105}, {180, 120}});
    Frame(0, 900, 700);
    Play();
    ASSERT_EQ(app_->Ink().dataKind, kKindLiveTablet);
    ASSERT_GT(app_->Ink().workFile.Size(), 0);
    app_->Shell().commandWord = "copy";
    app_->RunMenuCommand();
    const textpage::TextPageState& t = Text();
    EXPECT_EQ(std::pair(t.inkMinX, t.inkMinY), std::pair(16, 16));
    EXPECT_EQ(std::pair(t.inkMaxX, t.inkMaxY), std::pair(16 + 80, 16 + 20));
    int grey = 0;
    for (int y = t.inkMinY; y <= t.inkMaxY; ++y)
        for (int x = t.inkMinX; x <= t.inkMaxX; ++x) grey += Canvas().Pixel(x, y) == textpage::kCopiedInkColour;
    EXPECT_GE(grey, 80);
}

// A page shown turned is copied as it is shown.
TEST_F(TextPageEdit, TheCopyFollowsTheViewsRotation) {
    ink::InkState& ink = app_->Ink();
    ink.dataKind = kKindTabletPage;
    ink.kindWidth[kKindTabletPage] = 1000;
    ink.kindHeight[kKindTabletPage] = 800;
    ink.viewAngle[kKindTabletPage] = 180;
    const std::int16_t words[] = {kPenDown, 900, 700, kPenUp, 880, 700};  // shown at (100, 100) .. (120, 100)
    ASSERT_EQ(ink.workFile.AppendWords(words, std::size(words)), 0);
    ink.pageMinX = ink.pageMinY = 100;
    CursorAt(10, 10);
    textpage::CopyPageInkToTextPage(Text(), app_->TextEnvironment(), ink);
    for (int x = 160; x < 180; ++x) EXPECT_EQ(Canvas().Pixel(x, 160), textpage::kCopiedInkColour) << x;
    EXPECT_EQ(std::tuple(Text().inkMinX, Text().inkMaxX), std::tuple(160, 180));
}

}  // namespace
}  // namespace inkmoor::shell::testing
