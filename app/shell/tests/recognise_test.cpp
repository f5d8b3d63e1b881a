// The recognise command from the handwriting window's menu: a page written
// with the mouse read by the real segmentation library onto the text page,
// the failures of the page call, which are reported and change nothing, a
// block that runs past the text grid, the work file read back; and the
// text page's panning and caret click.
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "engine/page_engine.h"
#include "platform/sjis.h"
#include "textpage/recognise.h"
#include "textpage/textpage.h"

namespace inkmoor::shell::testing {
namespace {

std::vector<PenPoint> ReadPage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<PenPoint> points(bytes.size() / 6);
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto word = [&](std::size_t k) {
            return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[6 * i + k]) |
                                             static_cast<unsigned char>(bytes[6 * i + k + 1]) << 8);
        };
        points[i] = {word(0), word(2), word(4)};
    }
    return points;
}

std::uint16_t Code(const char* utf8) {
    const std::string sjis = platform::Utf8ToSjis(utf8).value();
    return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
}

class RecogniseTest : public ShellTest {
protected:
    void Play() {
        while (pointer_.Pending() > 0) app_->MainLoopPass();
    }
    // A right click on the handwriting window, answered with `word`.
    void MenuCommand(const std::string& word) {
        popupAnswers_.push_back(word);
        Frame(Handle(kForm2), 300, 300, false, true);
        Frame(Handle(kForm2), 300, 300, false, false);
        Play();
    }
    // Whether some pixel of the 16 x 16 cell differs from the paper, on the
    // text canvas and in the main window.
    bool CellInked(int col, int row) {
        const textpage::TextPageState& t = app_->Text();
        const platform::Surface& canvas = app_->Shell().bitmaps[textpage::kBitmapTextCanvas];
        const platform::Surface& window = Form(kMainForm).Canvas();
        bool onCanvas = false, onScreen = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int cx = 16 * col + x, cy = 16 * row + y;
                onCanvas |= canvas.Pixel(cx, cy) != kPaperColour;
                onScreen |= window.Pixel(cx - t.textScrollX + 40, cy - t.textScrollY) != kPaperColour;
            }
        return onCanvas && onScreen;
    }
    // A stored page of two short strokes in the handwriting window.
    void StoredPage() {
        ink::InkState& ink = app_->Ink();
        const PenPoint page[] = {{kPenDown, 10, 10}, {kPenMove, 40, 10}, {kPenUp, 40, 10},
                                 {kPenDown, 20, 0},  {kPenMove, 20, 40}, {kPenUp, 20, 40}};
        std::copy(std::begin(page), std::end(page), ink.penPoints.begin());
        ink.dataKind = kKindTabletPage;
        ink.penPointCount = ink.committedPointCount = 6;
    }
    // Written with the mouse in tablet input, 認識 from the right-click
    // menu: the two lines land from the text cursor's cell on, drawn in
    // their cells, and the caret goes after the last character. Again
    // without new strokes: the whole page once more, from the caret.
    void KanaPageLandsInItsCells(float engineSwitch) {
        if (!fs::exists(fs::path(program_) / "その他テーブル") || !fs::exists(KANA_PAGE_PATH))
            GTEST_SKIP() << "no recognition data tree or test page";
        const std::vector<PenPoint> page = ReadPage(KANA_PAGE_PATH);
        ASSERT_GT(page.size(), 100u);
        PenScenario("open 1\n");
        MakeApp(engineSwitch);
        ASSERT_EQ(StartUp(), -1);
        MenuCommand("tablet");
        // FORM2's client point (x, y) writes page point (x - 8, y - 36).
        std::vector<QPoint> stroke;
        for (const PenPoint& p : page) {
            if (p.code == kPenUp) {
                StrokeOnForm2(stroke);
                stroke.clear();
            } else {
                stroke.emplace_back(p.x + 8, p.y + 36);
            }
        }
        Play();
        ASSERT_GT(app_->Ink().penPointCount, 100);
        MenuCommand("recog");
        EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;

        const textpage::TextPageState& t = app_->Text();
        const char* lines[2][5] = {{"あ", "い", "う", "え", "お"}, {"か", "き", "く", "け", "こ"}};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 5; ++col) {
                SCOPED_TRACE(lines[row][col]);
                EXPECT_EQ(t.textGrid[1 + col][1 + row], Code(lines[row][col]));
                EXPECT_TRUE(CellInked(1 + col, 1 + row));
            }
        EXPECT_EQ(t.textGrid[6][1], textpage::kEmptyCell);
        EXPECT_FALSE(CellInked(6, 1));
        EXPECT_EQ(t.textCursorX, 16 * 6);
        EXPECT_EQ(t.textCursorY, 16 * 2);
        EXPECT_TRUE(Form(kMainForm).CaretShown());
        EXPECT_EQ(Form(kMainForm).CaretPos(), QPoint(16 * 6 + 8 + 40, 16 * 2 + 8));
        EXPECT_EQ(Form(kForm2).Cursor(), platform::CursorShape::Arrow);
        EXPECT_EQ(t.inkMinX, 16);
        EXPECT_EQ(t.inkMaxY, 16 * 3 - 1);
        EXPECT_EQ(app_->Ink().penPointCount, 0);

        MenuCommand("recog");
        EXPECT_EQ(t.textGrid[6][2], Code("あ"));
        EXPECT_EQ(t.textGrid[10][3], Code("こ"));
        EXPECT_EQ(t.textCursorX, 16 * 11);
        EXPECT_EQ(t.textCursorY, 16 * 3);
    }
    // The fake library in place of the recognition library: the engine reads
    // every slice as FAKE_SCRIVAN_CODE, or fails with FAKE_SCRIVAN_READ.
    void UseFakeRecognitionLibrary() {
        fs::remove(fs::path(program_) / "libScrivanEx.so");
        fs::copy_file(FAKE_SORVAN_PATH, fs::path(program_) / "libScrivanEx.so");
    }
    void UseFakeLibrary() {
        fs::remove(fs::path(program_) / "libSorvan.so");
        fs::copy_file(FAKE_SORVAN_PATH, fs::path(program_) / "libSorvan.so");
    }
    void TearDown() override {
        for (const char* v : {"FAKE_SORVAN_EXE", "FAKE_SORVAN_CELLS", "FAKE_SORVAN_PER_LINE", "FAKE_SCRIVAN_READ",
                              "FAKE_SCRIVAN_CODE"})
            ::unsetenv(v);
    }
};

TEST_F(RecogniseTest, AMousePageLandsInItsCellsFromTheCaret) { KanaPageLandsInItsCells(1.0f); }

// With the engine switch at 0 the built-in engine reads the same page, and
// its characters land in the same cells as the library's.
TEST_F(RecogniseTest, TheBuiltInEnginePutsTheMousePageInTheLibrarysCells) { KanaPageLandsInItsCells(0.0f); }

// Every failure of the page call has its box under 文字認識エラー and leaves
// the text page, its grid and the text cursor as they were; the points are
// used up.
TEST_F(RecogniseTest, AFailedPageCallIsReportedAndChangesNoCell) {
    UseFakeLibrary();
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    const struct {
        const char* result;
        const char* text;
    } cases[] = {
        {"0", "認識対象文字が在りません。"},
        {"-1", "認識ライブラリーが開かれていません。 "},
        {"-5", "総点列数が０個又は１個です。 "},
        {"-6", "認識結果の文字数が多すぎます。ページを分けて下さい。 "},
        {"-9", "文字認識に失敗しました。(エラーコード＝-9) "},
    };
    const platform::Surface canvasBefore = app_->Shell().bitmaps[textpage::kBitmapTextCanvas];
    const auto gridBefore = app_->Text().textGrid;
    // In eraser mode the recognition gives the main window the arrow back,
    // and row 7 of the command strip offers the eraser again.
    textpage::SetEraserMode(app_->TextEnvironment(), true);
    auto rowSevenShows = [&](int bitmap) {
        const platform::Surface& strip = app_->Shell().pictures[1]->Canvas();
        const platform::Surface& icon = app_->Shell().bitmaps[static_cast<std::size_t>(bitmap)];
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (strip.Pixel(8 + x, 204 + y) != icon.Pixel(x, y)) return false;
        return true;
    };
    ASSERT_TRUE(rowSevenShows(textpage::kBitmapDrawIcon));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        ::setenv("FAKE_SORVAN_EXE", c.result, 1);
        boxes_.clear();
        StoredPage();
        app_->Shell().commandWord = "recog";
        app_->RunMenuCommand();
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].title, "文字認識エラー");
        EXPECT_EQ(boxes_[0].text, c.text);
        EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(app_->Shell().libResult, std::stoi(c.result));
        EXPECT_TRUE(app_->Text().textGrid == gridBefore);
        EXPECT_TRUE(app_->Shell().bitmaps[textpage::kBitmapTextCanvas] == canvasBefore);
        EXPECT_EQ(app_->Text().textCursorX, 16);
        EXPECT_FALSE(Form(kMainForm).CaretShown());
        EXPECT_EQ(Form(kForm2).Cursor(), platform::CursorShape::Arrow);
        EXPECT_EQ(Form(kMainForm).Cursor(), platform::CursorShape::Arrow);
        EXPECT_TRUE(rowSevenShows(textpage::kBitmapEraserIcon));
        EXPECT_EQ(app_->Ink().penPointCount, 0);
    }
    // A count of cells that the line counts do not give is no result either.
    ::unsetenv("FAKE_SORVAN_EXE");
    ::setenv("FAKE_SORVAN_CELLS", "82A082A282A4", 1);
    ::setenv("FAKE_SORVAN_PER_LINE", "2", 1);
    boxes_.clear();
    StoredPage();
    app_->RunMenuCommand();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "認識結果の形式に誤りがあります。 ");
    EXPECT_TRUE(app_->Text().textGrid == gridBefore);
}

// A result whose block runs past the text grid's last column: the cells
// inside are written, those beyond are not (and that is reported), the
// caret stays on the caret cells. A blank cell keeps what the page showed;
// the ７-or-ク marker is put to the writer and never stored: the pick is.
TEST_F(RecogniseTest, ABlockPastTheGridIsCutThereAndReported) {
    UseFakeLibrary();
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    textpage::TextPageState& t = app_->Text();
    t.textCursorX = 16 * 70;
    t.textCursorY = 16 * 74;
    t.textGrid[71][74] = Code("字");
    // Line 1: あ, blank, 牴, then あ to the 40th cell; line 2: い in its first cell.
    std::string cells = "82A08140E0B0";
    for (int i = 3; i < 40; ++i) cells += "82A0";
    cells += "82A2";
    for (int i = 1; i < 40; ++i) cells += "8140";
    ::setenv("FAKE_SORVAN_CELLS", cells.c_str(), 1);
    ::setenv("FAKE_SORVAN_PER_LINE", "40", 1);
    StoredPage();
    AnswerChooser({1});
    app_->Shell().commandWord = "recog";
    app_->RunMenuCommand();

    EXPECT_EQ(t.textGrid[70][74], Code("あ"));
    EXPECT_TRUE(CellInked(70, 74));
    EXPECT_EQ(t.textGrid[71][74], Code("字"));
    EXPECT_EQ(t.textGrid[72][74], Code("ク"));
    EXPECT_EQ(t.textGrid[73][74], Code("あ"));
    EXPECT_EQ(t.textGrid[102][74], Code("あ"));
    EXPECT_EQ(t.textGrid[70][75], Code("い"));
    for (const auto& column : t.textGrid)
        for (std::uint16_t code : column) EXPECT_NE(code, textpage::kSevenOrKuCode);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "テキストページに入りきらない文字があります。 ");
    // After い, one row down: column 71, row 75 is beyond the caret cells.
    EXPECT_EQ(t.textCursorX, 16 * 71);
    EXPECT_EQ(t.textCursorY, 16 * 74);
    EXPECT_EQ(t.inkMaxX, 16 * 102 + 15);
}

// A page the built-in engine abandons: the ERROR box with the failed
// result and the last character read before (none on the first page), both
// point counts 0, nothing placed and the caret where it was.
TEST_F(RecogniseTest, APageTheBuiltInEngineAbandonsIsReportedAndPlacesNothing) {
    UseFakeRecognitionLibrary();
    PenScenario("open 1\n");
    MakeApp(0.0f);
    ASSERT_EQ(StartUp(), -1);
    textpage::TextPageState& t = app_->Text();
    auto recognise = [&](const char* read) {
        ::setenv("FAKE_SCRIVAN_READ", read, 1);
        boxes_.clear();
        StoredPage();
        app_->Shell().commandWord = "recog";
        app_->RunMenuCommand();
    };
    const auto gridBefore = t.textGrid;
    const platform::Surface canvasBefore = app_->Shell().bitmaps[textpage::kBitmapTextCanvas];
    recognise("-3");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "ERROR");
    EXPECT_EQ(boxes_[0].text, "データ形式に誤りがあります。(エラーコード＝-3)\n漢字 \"\" のあたり");
    EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(boxes_[0].buttons, platform::MsgButtons::Ok);
    EXPECT_TRUE(t.textGrid == gridBefore);
    EXPECT_TRUE(app_->Shell().bitmaps[textpage::kBitmapTextCanvas] == canvasBefore);
    EXPECT_EQ(t.textCursorX, 16);
    EXPECT_EQ(Form(kForm2).Cursor(), platform::CursorShape::Arrow);
    EXPECT_EQ(app_->Ink().penPointCount, 0);
    EXPECT_EQ(app_->Ink().committedPointCount, 0);
    // A recognise without new strokes then does nothing.
    boxes_.clear();
    app_->RunMenuCommand();
    EXPECT_TRUE(boxes_.empty());

    // Points that end inside a stroke are no page: said as the library
    // says it, nothing placed.
    StoredPage();
    app_->Ink().penPoints[5].code = kPenMove;
    app_->RunMenuCommand();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "文字認識エラー");
    EXPECT_EQ(boxes_[0].text, "点列の整合性がとれていません。 ");
    EXPECT_TRUE(t.textGrid == gridBefore);

    // A page read, then one abandoned: the box names the last character.
    recognise("1");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(t.textGrid[1][1], Code("あ"));
    const auto gridRead = t.textGrid;
    const std::int32_t cursorX = t.textCursorX;
    recognise("-2");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "データ形式に誤りがあります。(エラーコード＝-2)\n漢字 \"あ\" のあたり");
    EXPECT_TRUE(t.textGrid == gridRead);
    EXPECT_EQ(t.textCursorX, cursorX);
    // A result that is not negative is written after a blank.
    EXPECT_EQ(textpage::EngineFailureText(0, Code("あ")), "データ形式に誤りがあります。(エラーコード＝ 0)\n漢字 \"あ\" のあたり");
}

// Every slice read by where it starts: い for one that starts above the line
// (y < 0), う right of x 300, あ otherwise.
int ReadByFirstPoint(int n, const PenPoint* p, Candidate* out) {
    if (n < 2) return -5;
    const std::string code = p[0].y < 0 ? "\x82\xA2" : p[0].x > 300 ? "\x82\xA4" : "\x82\xA0";
    std::memset(out[0].text, 0, sizeof out[0].text);
    std::memcpy(out[0].text, code.data(), 2);
    out[0].measure = 20.0;
    return 1;
}

// With the built-in engine, a character written back over another finds
// its cell taken: it is not placed, and after 認識 the trace window WORK
// shows the layout log, the set-aside character on one line. A later page
// without a taken cell leaves WORK as it was.
TEST_F(RecogniseTest, ACharacterWrittenOverAnotherIsShownInWork) {
    PenScenario("open 1\n");
    MakeApp(0.0f);
    ASSERT_EQ(StartUp(), -1);
    app_->Engine().pageEngine = std::make_unique<engine::PageEngine>(
        app_->Engine().pairTableH, engine::RecognitionEntries {&ReadByFirstPoint, &ReadByFirstPoint});
    // あ, う far to its right, then い back over あ.
    const PenPoint page[] = {{kPenDown, 0, 0},   {kPenMove, 50, 99},  {kPenUp, 50, 99},
                             {kPenDown, 600, 0}, {kPenMove, 650, 99}, {kPenUp, 650, 99},
                             {kPenDown, 0, -10}, {kPenMove, 50, 89},  {kPenUp, 50, 89}};
    ink::InkState& ink = app_->Ink();
    std::copy(std::begin(page), std::end(page), ink.penPoints.begin());
    ink.dataKind = kKindTabletPage;
    ink.penPointCount = ink.committedPointCount = static_cast<std::int32_t>(std::size(page));
    platform::Form& work = Form(kWorkForm);
    ASSERT_FALSE(work.Visible());
    Form(kForm2).SetFocus();  // 認識 of the tool strip
    app_->Shell().commandWord = "recog";
    app_->RunMenuCommand();
    // WORK is owned by the main window, which the caret then activates: the
    // window system keeps it in front of the main window.
    ASSERT_NE(work.Widget()->windowHandle(), nullptr);
    EXPECT_EQ(work.Widget()->windowHandle()->transientParent(), Form(kMainForm).Widget()->windowHandle());

    const textpage::TextPageState& t = app_->Text();
    EXPECT_EQ(t.textGrid[1][1], Code("あ"));
    EXPECT_EQ(t.textGrid[7][1], Code("う"));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(Form(kMainForm).CaretShown());
    EXPECT_TRUE(work.Visible());
    const platform::Surface shown = work.Canvas();
    work.Cls();
    work.Print(0, 0, "い");
    EXPECT_TRUE(shown == work.Canvas()) << "WORK shows the log alone on its first line";

    StoredPage();
    app_->RunMenuCommand();
    EXPECT_EQ(t.textGrid[8][1], Code("あ"));
    EXPECT_TRUE(work.Visible());
    EXPECT_TRUE(shown == work.Canvas());
}

// The character a later engine error names is the last one put on the text
// page as the writer chose it: ７ picked for the ７-or-ク marker, not 牴.
TEST_F(RecogniseTest, TheEngineErrorNamesTheWritersChoice) {
    UseFakeRecognitionLibrary();
    PenScenario("open 1\n");
    MakeApp(0.0f);
    ASSERT_EQ(StartUp(), -1);
    ::setenv("FAKE_SCRIVAN_CODE", "834E", 1);  // ク: two strokes of it are the marker
    StoredPage();
    AnswerChooser({0});
    app_->Shell().commandWord = "recog";
    app_->RunMenuCommand();
    ASSERT_TRUE(boxes_.empty()) << boxes_.front().text;
    EXPECT_EQ(app_->Text().textGrid[1][1], Code("７"));

    ::setenv("FAKE_SCRIVAN_READ", "-2", 1);
    StoredPage();
    app_->RunMenuCommand();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "データ形式に誤りがあります。(エラーコード＝-2)\n漢字 \"７\" のあたり");
}

// The right button pans the text page: the canvas follows the pointer, an
// axis that would leave -1199..1199 stays where it was; the margin beside
// the canvas shows the background, the caret comes back with the arrow.
// A left click puts the text cursor into the clicked caret cell.
TEST_F(RecogniseTest, TheRightButtonPansAndALeftClickMovesTheCaret) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    textpage::TextPageState& t = app_->Text();
    const platform::WindowHandle main = Handle(kMainForm);
    const struct {
        QPoint to;
        int scrollX, scrollY;
    } pans[] = {{{250, 280}, 42, 12}, {{-1500, 290}, 42, 22}, {{2000, 2000}, 42, 22}, {{350, 350}, -8, -28}};
    for (const auto& p : pans) {
        SCOPED_TRACE(p.scrollX);
        t.bypassFocusCheck = 1;
        Frame(main, 300, 300, false, true);
        Frame(main, p.to.x(), p.to.y(), false, true);
        Frame(main, p.to.x(), p.to.y(), false, false);
        Play();
        EXPECT_EQ(t.textScrollX, p.scrollX);
        EXPECT_EQ(t.textScrollY, p.scrollY);
        EXPECT_EQ(Form(kMainForm).Cursor(), platform::CursorShape::Arrow);
        EXPECT_TRUE(Form(kMainForm).CaretShown());
        EXPECT_EQ(Form(kMainForm).CaretPos(), QPoint(16 - p.scrollX + 40, 16 - p.scrollY));
    }
    // Scroll (-8, -28): canvas (0, 0) at client (48, 28), the background above and left of it.
    const platform::Surface& window = Form(kMainForm).Canvas();
    const platform::Surface& canvas = app_->Shell().bitmaps[textpage::kBitmapTextCanvas];
    EXPECT_EQ(window.Pixel(44, 100), platform::kWhite);
    EXPECT_EQ(window.Pixel(100, 20), platform::kWhite);
    EXPECT_EQ(window.Pixel(48, 28), canvas.Pixel(0, 0));
    EXPECT_EQ(window.Pixel(300, 200), canvas.Pixel(300 - 40 - 8, 200 - 28));

    // Clicks: client (100, 100) shows canvas (52, 72), the cell at (48, 64);
    // client (55, 100) shows canvas x 7, in the border: ignored.
    for (const QPoint at : {QPoint(100, 100), QPoint(55, 100)}) {
        t.bypassFocusCheck = 1;
        Frame(main, at.x(), at.y(), true);
        Frame(main, at.x(), at.y(), false);
        Play();
    }
    EXPECT_EQ(t.textCursorX, 48);
    EXPECT_EQ(t.textCursorY, 64);
}

// Recognised again without new strokes, live input is read back from the
// work file: live tablet points as they stand, live airpen points turned
// into the view. The read-back takes no more than the point buffer holds,
// and only whole strokes.
TEST_F(RecogniseTest, ARepeatedRecognitionReadsTheWorkFileBackInBounds) {
    UseFakeLibrary();
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    const std::string log = (root_ / "points").string();
    ::setenv("FAKE_SORVAN_POINTS", log.c_str(), 1);
    ::setenv("FAKE_SORVAN_EXE", "0", 1);
    ink::InkState& ink = app_->Ink();
    auto recognise = [&](std::int16_t kind, float angle) {
        ink.dataKind = kind;
        ink.viewAngle[static_cast<std::size_t>(kind)] = angle;
        ink.penPointCount = 0;
        ink.committedPointCount = 4;
        app_->Shell().commandWord = "recog";
        app_->RunMenuCommand();
        std::ifstream in(log);
        std::vector<int> v(7);
        for (int& x : v) in >> x;
        return v;
    };
    const std::int16_t stroke[] = {kPenDown, 100, 10, kPenMove, 100, 30, kPenMove, 100, 50, kPenUp, 100, 50};
    ASSERT_EQ(ink.workFile.AppendWords(stroke, std::size(stroke)), 0);
    EXPECT_EQ(recognise(kKindLiveTablet, 90), (std::vector<int>{4, 1, 100, 10, 3, 100, 50}));
    // Kind 6 at 90 degrees: x' = 8100 - y, y' = x.
    EXPECT_EQ(recognise(kKindLiveAirpen, 90), (std::vector<int>{4, 1, 8090, 100, 3, 8050, 100}));

    // 125001 strokes of 4 records: the buffer's 500001 records end inside
    // the last stroke, which is left out.
    std::vector<std::int16_t> words;
    for (int i = 0; i < 125001; ++i) words.insert(words.end(), std::begin(stroke), std::end(stroke));
    ink.workFile.Recreate();
    ASSERT_EQ(ink.workFile.AppendWords(words.data(), words.size()), 0);
    EXPECT_EQ(recognise(kKindLiveTablet, 0), (std::vector<int>{500000, 1, 100, 10, 3, 100, 50}));
    ::unsetenv("FAKE_SORVAN_POINTS");
}

}  // namespace
}  // namespace inkmoor::shell::testing
