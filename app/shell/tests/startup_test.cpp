// Start-up: the forms and controls with their settings, the layout figures,
// the library opening and its failure box, the pen question, the engine
// switch.
#include <fstream>

#include "app_fixture.h"
#include "engine/state.h"
#include "ink/state.h"
#include "inkmoor/forms.h"
#include "platform/window/runtime_error.h"
#include "shell/layout.h"

namespace inkmoor::shell::testing {
namespace {

using platform::MsgAnswer;

TEST(ShellLayoutTest, FiguresOnA1024x768ScreenOf320x240Millimetres) {
    const LayoutMetrics m{1024, 768, 320 - 15, 240 - 13, 4, 4, 19, 19};
    const WindowLayout l = ComputeWindowLayout(m);
    EXPECT_EQ(l.mainWidth, 411);
    EXPECT_EQ(l.mainHeight, 520);
    EXPECT_EQ(l.viewWidth, 471);
    EXPECT_EQ(l.viewHeight, 520);
    EXPECT_EQ(l.mainLeft, 170);  // 169.5 to the even neighbour
    EXPECT_EQ(l.mainTop, 56);    // 56.5 likewise
    EXPECT_EQ(l.viewLeft, 444);
    EXPECT_EQ(l.viewTop, 143);
    const Point16 splash = CentredOnScreen(m, 366, 124);
    EXPECT_EQ(splash.x, 329);
    EXPECT_EQ(splash.y, 322);
    const Point16 panel = CentredOnScreen(m, 370, 100);
    EXPECT_EQ(panel.x, 327);
    EXPECT_EQ(panel.y, 334);
}

// A screen of few millimetres for its pixels: the main window would begin
// above the screen; it begins at its top, the handwriting window below it
// as always.
TEST(ShellLayoutTest, TheMainWindowBeginsOnTheScreen) {
    const WindowLayout l = ComputeWindowLayout({1024, 768, 320, 180, 4, 4, 19, 19});
    EXPECT_EQ(l.mainHeight, 643);
    EXPECT_EQ(l.mainTop, 0);  // -20.4 by the figures
    EXPECT_EQ(l.viewTop, 107);
    EXPECT_EQ(l.mainLeft, 185);
}

TEST(ShellLayoutTest, AScreenWithoutMillimetresOrTooLargeIsARunTimeError) {
    try {
        ComputeWindowLayout({1024, 768, 0, 227, 4, 4, 19, 19});
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.Number(), platform::error::kDivisionByZero);
    }
    try {
        ComputeWindowLayout({32000, 768, 1, 227, 4, 4, 19, 19});
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.Number(), platform::error::kOverflow);
    }
}

TEST_F(ShellTest, StartUpLaysOutTheWindowsAndPaintsThem) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    EXPECT_TRUE(boxes_.empty());
    ShellState& s = app_->Shell();

    // Every form of the descriptions at its index; handles where the
    // program takes them.
    for (const FormResourceEntry& e : FormResources()) EXPECT_EQ(Form(e.index).Name(), e.spec.name);
    for (int n : {1, 2, 4, 5, 6, 7, 8, 10, 12}) EXPECT_NE(s.formHandles[static_cast<std::size_t>(n)], 0u) << n;
    for (int n : {3, 9, 15}) EXPECT_EQ(s.formHandles[static_cast<std::size_t>(n)], 0u) << n;

    // The two main windows: sizes, places, client areas, shown.
    platform::Form& main = Form(kMainForm);
    platform::Form& form2 = Form(kForm2);
    EXPECT_EQ(main.OuterSize(), QSize(411, 520));
    EXPECT_EQ(main.Position(), QPoint(170, 56));
    EXPECT_EQ(form2.OuterSize(), QSize(471, 520));
    EXPECT_EQ(form2.Position(), QPoint(444, 143));
    EXPECT_EQ(s.mainClientWidth, 411 - 8);
    EXPECT_EQ(s.mainClientHeight, 520 - 8 - 19);
    EXPECT_TRUE(main.Visible());
    EXPECT_TRUE(form2.Visible());
    EXPECT_TRUE(Form(kForm6).Visible());
    EXPECT_EQ(Form(kForm6).OuterSize(), QSize(0, 0));
    EXPECT_FALSE(Form(kForm4).Visible());
    EXPECT_FALSE(form2.CloseEnabled());
    EXPECT_EQ(form2.Caption(), kViewCaption);

    // Controls and their settings.
    EXPECT_EQ(s.pictures[1]->Geometry(), QRect(0, 120 - 4 - 19, 40, 288));
    EXPECT_FALSE(s.pictures[2]->Visible());
    EXPECT_EQ(s.pictures[1]->BackColor(), 0xD8E9ECu);
    EXPECT_EQ(s.pictures[2]->BackColor(), 0xC6C6C6u);
    EXPECT_EQ(Form(kMesBox).BackColor(), 0xD8E9ECu);
    EXPECT_EQ(Form(kForm3).BackColor(), platform::kBlack);
    EXPECT_EQ(Form(kForm7).BackColor(), platform::kWhite);
    EXPECT_EQ(Form(kForm9).BackColor(), kPaperColour);
    EXPECT_EQ(Form(kForm4).BackColor(), kPaperColour);
    EXPECT_EQ(main.Font().size, 15);
    EXPECT_EQ(Form(kForm6).FontName(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(s.mesBoxButtons[1]->Font().size, 14);
    EXPECT_EQ(Form(kForm12).OuterSize(), QSize(164, 19 + 32));
    // The hidden page browser already holds its first device icon.
    EXPECT_EQ(s.pictures[2]->Canvas().Pixel(8 + 12, 11 + 12), s.bitmaps[10].Pixel(12, 12));

    // Canvases and background bitmaps.
    const platform::Surface& text = s.bitmaps[1];
    EXPECT_EQ(text.Width(), 1200);
    EXPECT_EQ(text.Pixel(0, 0), platform::kBlack);
    EXPECT_EQ(text.Pixel(1199, 600), platform::kBlack);
    EXPECT_EQ(text.Pixel(600, 600), kPaperColour);
    EXPECT_EQ(s.bitmaps[2].Pixel(600, 600), kForm2Colour);
    EXPECT_EQ(s.bitmaps[7].Width(), 403 - 40);
    EXPECT_EQ(s.bitmaps[7].Height(), 493);
    EXPECT_EQ(s.bitmaps[8].Width(), 80);
    EXPECT_EQ(s.bitmaps[9].Pixel(5, 5), kPaperColour);

    // First paint: the canvas's corner 8 pixels inside the text page, white
    // bands before it; the page view below the tool strip.
    EXPECT_EQ(main.Canvas().Pixel(48, 8), platform::kBlack);
    EXPECT_EQ(main.Canvas().Pixel(60, 20), kPaperColour);
    EXPECT_EQ(main.Canvas().Pixel(45, 4), platform::kWhite);
    EXPECT_EQ(form2.Canvas().Pixel(100, 100), kForm2Colour);
    EXPECT_EQ(s.pictures[3]->Canvas().Pixel(5, 5), s.bitmaps[38].Pixel(5, 5));

    // The outline: the tab and the body belong to the window, the gap and
    // the corner above the tab do not.
    EXPECT_TRUE(main.RegionContains(QPoint(2, 200)));
    EXPECT_TRUE(main.RegionContains(QPoint(100, 10)));
    EXPECT_FALSE(main.RegionContains(QPoint(42, 200)));
    EXPECT_FALSE(main.RegionContains(QPoint(10, 50)));

    // Caret, text page and command state.
    EXPECT_EQ(main.CaretPos(), QPoint(64, 24));
    EXPECT_TRUE(main.CaretShown());
    for (const auto& column : app_->Text().textGrid)
        for (std::uint16_t cell : column) ASSERT_EQ(cell, 0x8140);
    const platform::Menu& menu = s.mainMenu;
    EXPECT_FALSE(menu.Enabled("rotate"));
    EXPECT_FALSE(menu.Enabled("Debug"));
    EXPECT_FALSE(menu.Enabled("recog"));
    EXPECT_TRUE(menu.Checked("idou"));
    EXPECT_TRUE(menu.Enabled("tablet"));
    EXPECT_EQ(app_->Ink().penState, kPenReady);
    EXPECT_EQ(app_->Ink().viewClientWidth, 471 - 8);
    EXPECT_EQ(s.libOpenResult >= 0, true);
}

// The pen opening's outcomes: the box, the state, and how often the pen
// library was closed (at start-up and at the end together).
TEST_F(ShellTest, PenQuestionYesContinuesNoEndsAndTheLibraryIsClosedOnce) {
    struct Case {
        const char* scenario;  // nullptr: no scenario (pen not connected)
        MsgAnswer answer;
        const char* reason;  // nullptr: no box
        std::uint8_t penState;
        int closes;
    };
    const Case cases[] = {
        {"open 1\n", MsgAnswer::Yes, nullptr, kPenReady, 1},
        {nullptr, MsgAnswer::Yes, kPenNotConnectedText, kPenNotConnected, 1},
        {nullptr, MsgAnswer::No, kPenNotConnectedText, kPenNotConnected, 1},
        {"open 0\n", MsgAnswer::Yes, kPenNotInstalledText, kPenNotInstalled, 0},
        {"open -3\n", MsgAnswer::No, kPenNotInstalledText, kPenNotInstalled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario ? c.scenario : "no scenario");
        if (c.scenario)
            PenScenario(c.scenario);
        else
            ::unsetenv("DIGITALPEN_SCENARIO");
        boxes_.clear();
        answers_ = {c.answer};
        MakeApp();
        const int started = StartUp();
        if (c.reason) {
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].title, "Error");
            EXPECT_EQ(boxes_[0].text, std::string(c.reason) + "\n" + kPenQuestion);
            EXPECT_EQ(boxes_[0].buttons, platform::MsgButtons::YesNo);
            EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::Question);
        } else {
            EXPECT_TRUE(boxes_.empty());
        }
        EXPECT_EQ(app_->Ink().penState, c.penState);
        if (c.answer == MsgAnswer::No) {
            EXPECT_EQ(started, kExitNormal);
            // Ended at once: the work file stays for the next start to delete.
            EXPECT_TRUE(fs::exists(WorkFile()));
        } else {
            ASSERT_EQ(started, -1);
            EXPECT_EQ(RunToEnd(), kExitNormal);
        }
        EXPECT_EQ(app_->Pen().CloseCalls(), c.closes);
        app_.reset();
        rt_ = std::make_unique<platform::Runtime>();
        rt_->SetMetrics(platform::ScreenMetrics::TestLayout());
        rt_->SetPointer(&pointer_);
    }
}

// A library once loaded stays known to the loader under its path, so this
// case has a program folder of its own.
TEST_F(ShellTest, WithoutThePenLibraryTheQuestionSaysNotInstalledAndNothingIsClosed) {
    PenScenario("open 1\n");
    fs::remove(fs::path(program_) / "libDigitalPen.so");
    MakeApp();
    ASSERT_EQ(StartUp(), -1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, std::string(kPenNotInstalledText) + "\n" + kPenQuestion);
    EXPECT_EQ(app_->Ink().penState, kPenNotInstalled);
    EXPECT_EQ(app_->Shell().penOpenResult, 2);
    EXPECT_EQ(RunToEnd(), kExitNormal);
    EXPECT_EQ(app_->Pen().CloseCalls(), 0);
}

TEST_F(ShellTest, EachLibraryFailureCodeHasItsBoxAndEndsBeforeTheWorkFileIsMade) {
    fs::remove(fs::path(program_) / "libSorvan.so");
    fs::copy_file(FAKE_SORVAN_PATH, fs::path(program_) / "libSorvan.so");
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {{-11, "ライブラリーが見当たりません。"},
                          {-12, "ファイルマップエラー   "},
                          {-13, "マップビューエラー     "},
                          {-14, "メモリーが確保出来ません。"},
                          {-20, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ::setenv("FAKE_SORVAN_OPEN", std::to_string(c.code).c_str(), 1);
        boxes_.clear();
        MakeApp();
        EXPECT_EQ(StartUp(), kExitFailure);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].title, "DLL OPEN エラー");
        EXPECT_EQ(boxes_[0].text, c.text);
        EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::Critical);
        EXPECT_FALSE(fs::exists(WorkFile()));
        EXPECT_FALSE(fs::exists(fs::path(data_)));
        app_.reset();
    }
    // 0 counts as opened, like every result that is not negative.
    ::setenv("FAKE_SORVAN_OPEN", "0", 1);
    PenScenario("open 1\n");
    boxes_.clear();
    MakeApp();
    EXPECT_EQ(StartUp(), -1);
    EXPECT_TRUE(boxes_.empty());
    ::unsetenv("FAKE_SORVAN_OPEN");
}

TEST_F(ShellTest, AMissingSegmentationLibraryIsTheFatalErrorAndTheWorkFileGoes) {
    fs::remove(fs::path(program_) / "libSorvan.so");
    MakeApp();
    EXPECT_EQ(StartUp(), kExitFailure);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, kBugTitle);
    EXPECT_EQ(boxes_[0].text, kBugText);
    EXPECT_FALSE(fs::exists(WorkFile()));
}

TEST_F(ShellTest, AMissingEraserCursorEndsThroughTheFatalPathAfterTheLibraryOpened) {
    fs::remove(fs::path(program_) / "kesigomu.ico");
    MakeApp();
    EXPECT_EQ(StartUp(), kExitFailure);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, kBugTitle);
    EXPECT_GE(app_->Shell().libOpenResult, 0);
    EXPECT_FALSE(fs::exists(WorkFile()));
}

TEST_F(ShellTest, EngineSwitchZeroLoadsThePairTablesAndOpensTheRecognitionLibrary) {
    PenScenario("open 1\n");
    MakeApp(0.0f);
    ASSERT_EQ(StartUp(), -1);
    const engine::EngineState& e = app_->Engine();
    const auto size = [](const char* name) {
        return fs::file_size(fs::path(INKMOOR_BIN_DIR) / "文字認識ライブラリ" / name);
    };
    EXPECT_EQ(e.pairCountH, static_cast<std::int32_t>(size("辞書横") / 6));
    EXPECT_EQ(e.pairCountV, static_cast<std::int32_t>(size("辞書縦") / 6));
    EXPECT_GT(e.pairCountH, 0);
    EXPECT_EQ(app_->Recognition()->Path(), program_ + "libScrivanEx.so");
    EXPECT_EQ(app_->Shell().libOpenResult, 1);
    const engine::RecognitionEntries reading = app_->Recognition()->ReadingEntries();
    EXPECT_NE(reading.recognise, nullptr);
    EXPECT_NE(reading.recogniseH, nullptr);
    // Tablet input offers the Debug tool with the built-in engine.
    app_->Shell().commandWord = "tablet";
    app_->RunMenuCommand();
    EXPECT_TRUE(app_->Shell().mainMenu.Enabled("Debug"));
    EXPECT_EQ(RunToEnd(), kExitNormal);
}

// The engine's pair tables are recognition data: a missing or broken one is
// reported in the library-failure box and ends start-up.
TEST_F(ShellTest, EngineSwitchZeroReportsAMissingOrBrokenPairTableInTheLibraryBox) {
    const fs::path library = fs::path(program_) / "文字認識ライブラリ";
    fs::remove(library);
    fs::create_directory(library);
    for (const auto& entry : fs::directory_iterator(fs::path(INKMOOR_BIN_DIR) / "文字認識ライブラリ"))
        if (entry.path().filename() != "辞書縦") fs::create_symlink(entry.path(), library / entry.path().filename());
    MakeApp(0.0f);
    EXPECT_EQ(StartUp(), kExitFailure);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "DLL OPEN エラー");
    EXPECT_EQ(boxes_[0].text, "ライブラリーが見当たりません。");

    fs::remove(library / "辞書横");
    std::ofstream(library / "辞書横") << "1234567890";  // a record and 4 bytes: the second record is cut short
    fs::copy_file(fs::path(INKMOOR_BIN_DIR) / "文字認識ライブラリ" / "辞書縦", library / "辞書縦");
    boxes_.clear();
    MakeApp(0.0f);
    EXPECT_EQ(StartUp(), kExitFailure);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "DLL OPEN エラー");
    EXPECT_NE(boxes_[0].text.find("辞書横"), std::string::npos);
    EXPECT_FALSE(fs::exists(WorkFile()));

    // A record and one byte more: the record is loaded and start-up goes on.
    fs::remove(library / "辞書横");
    std::ofstream(library / "辞書横") << "1234567";
    boxes_.clear();
    PenScenario("open 1\n");
    MakeApp(0.0f);
    EXPECT_EQ(StartUp(), -1);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(app_->Engine().pairCountH, 1);
}

}  // namespace
}  // namespace inkmoor::shell::testing
