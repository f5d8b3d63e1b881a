// The tool strip of the handwriting window (hover and pressed frames, the
// buttons' ranges, a click that runs its command only when the command's
// item is enabled, the two submenus at their places) and the state that
// each command of the command menu leaves behind; the save command that
// never replaces another page.
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "ink/state.h"
#include "platform/window/colour.h"
#include "shell/data_folder.h"
#include "shell/tool_strip.h"
#include "textpage/state.h"

namespace inkmoor::shell::testing {
namespace {

constexpr platform::ColorRef kFrameWhite = 0xFFFFFF;
constexpr platform::ColorRef kFrameGrey = 0x808080;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ToolStrip : public ShellTest {
protected:
    void SetUp() override {
        PenScenario("open 1\n");
        ASSERT_EQ(StartUp(), -1);
        platform::SetPopupResponder([this](const platform::PopupRequest& r) {
            popups_.push_back(r.popup);
            popupAt_.push_back(r.screen);
            if (popupAnswers_.empty()) return platform::kPopupDismissed;
            std::string a = popupAnswers_.front();
            popupAnswers_.pop_front();
            return a;
        });
    }
    platform::WindowHandle Strip() { return app_->Shell().pictureHandles[3]; }
    const platform::Surface& StripCanvas() { return app_->Shell().pictures[3]->Canvas(); }
    // A click on the button at x.
    void Click(int x, int y = 12) {
        Frame(Strip(), x, y);
        Frame(Strip(), x, y, true);
        Frame(Strip(), x, y);
    }
    void Run() {
        Frame(0, 900, 700);
        for (int pass = 0; pass < 1000 && pointer_.Pending() > 0; ++pass) app_->MainLoopPass();
        ASSERT_EQ(pointer_.Pending(), 0u);
    }
    void Command(const std::string& word) {
        app_->Shell().commandWord = word;
        app_->RunMenuCommand();
    }
    // Tablet input through the click-and-drag submenu, and one stroke.
    void TabletStroke(int y = 100) {
        popupAnswers_.push_back("tablet");
        Click(200);
        StrokeOnForm2({{100, y}, {140, y + 5}, {180, y + 20}});
        Run();
    }
    // The frame's look round button b: 'R' raised, 'P' pressed, '-' none
    // (the strip's own pixels `before`).
    char FrameLook(const ToolButton& b, const platform::Surface& before) {
        const platform::Surface& s = StripCanvas();
        const int left = b.x0 - 3, right = b.x1 + 3, mid = (b.x0 + b.x1) / 2;
        const platform::ColorRef top = s.Pixel(mid, 1), l = s.Pixel(left, 12);
        const platform::ColorRef bottom = s.Pixel(mid, 24), r = s.Pixel(right, 12);
        if (top == kFrameWhite && l == kFrameWhite && bottom == kFrameGrey && r == kFrameGrey) return 'R';
        if (top == kFrameGrey && l == kFrameGrey && bottom == kFrameWhite && r == kFrameWhite) return 'P';
        for (int x = left; x <= right; ++x)
            for (int y : {1, 24})
                if (s.Pixel(x, y) != before.Pixel(x, y)) return '?';
        for (int y = 1; y <= 24; ++y)
            for (int x : {left, right})
                if (s.Pixel(x, y) != before.Pixel(x, y)) return '?';
        return '-';
    }
    std::string TabletPage(int n) {
        const ink::InkState& ink = app_->Ink();
        char num[8];
        std::snprintf(num, sizeof num, "%04d", n);
        return (fs::path(data_) / "Tablet" / ("Page" + ink.dateYY + ink.dateMM + ink.dateDD + "-" + num + ".dat"))
            .string();
    }
    std::vector<QPoint> popupAt_;
};

TEST(ToolButtons, RangesAreInclusiveAndTheGapsSelectNothing) {
    const struct {
        int x, button;
    } cases[] = {{0, -1},   {3, -1},   {4, 0},    {49, 0},   {50, -1},  {59, -1},  {60, 1},   {111, 1},
                 {112, -1}, {118, 2},  {165, 2},  {170, -1}, {176, 3},  {282, 3},  {283, -1}, {293, 4},
                 {355, 4},  {360, -1}, {366, 5},  {411, 5},  {412, -1}, {1023, -1}};
    for (const auto& c : cases) EXPECT_EQ(ToolButtonAt(c.x), c.button) << "x = " << c.x;
}

// The raised frame while the pointer rests on the button (y 1 to 25), the
// pressed one while the left button is held, the strip's own pixels after
// the pointer went below; with nothing shown the press runs nothing.
TEST_F(ToolStrip, FramesFollowThePointerAndTheStripIsRestored) {
    const platform::Surface before = StripCanvas();
    const ToolButton& recog = kToolButtons[kRecogniseButton];
    std::string looks;
    pointer_.SetFrameObserver([&] { looks += FrameLook(recog, before); });
    Frame(Strip(), 4, 1);
    Frame(Strip(), 49, 25);
    Frame(Strip(), 20, 10, true);
    Frame(Strip(), 20, 30, true);  // held, pointer away: still pressed
    Frame(Strip(), 20, 10);
    Frame(Strip(), 20, 26);
    Run();
    // Frames taken as each pointer frame arrives: the first finds nothing
    // drawn yet, the last two follow the release and the leave.
    EXPECT_EQ(looks, "-RRPPR-");
    EXPECT_EQ(app_->Ink().dataKind, kKindNothing);
    EXPECT_TRUE(popups_.empty());
    // y = 0 ends the tracking as well.
    looks.clear();
    Frame(Strip(), 20, 10);
    Frame(Strip(), 20, 0);
    Run();
    EXPECT_EQ(looks, "-R-");
    // Straight onto the neighbour: one frame goes, the next comes.
    std::string copyLooks;
    looks.clear();
    pointer_.SetFrameObserver([&] {
        looks += FrameLook(recog, before);
        copyLooks += FrameLook(kToolButtons[kCopyButton], before);
    });
    Frame(Strip(), 40, 10);
    Frame(Strip(), 80, 10);
    Run();
    EXPECT_EQ(looks, "-R-");
    EXPECT_EQ(copyLooks, "--R");
}

// With nothing shown only click and drag opens its submenu, at FORM2's
// (113, 30); the rotate button (its item enabled here) does nothing.
TEST_F(ToolStrip, WithNothingShownOnlyClickAndDragOpensItsSubmenu) {
    app_->Shell().mainMenu.SetEnabled("rotate", true);
    for (int x : {20, 80, 140, 300, 380}) Click(x);
    Run();
    EXPECT_TRUE(popups_.empty());
    Click(200);
    Run();
    ASSERT_EQ(popups_, std::vector<std::string>{"clickadrag"});
    EXPECT_EQ(popupAt_[0], Form(kForm2).MapToGlobal(QPoint(113, 30)));
    // Dismissed: nothing runs.
    EXPECT_EQ(app_->Ink().dataKind, kKindNothing);
    EXPECT_TRUE(app_->Shell().mainMenu.Checked("idou"));
}

TEST_F(ToolStrip, ButtonsRunTheirCommandOnlyWhenItsItemIsEnabled) {
    TabletStroke();
    ASSERT_EQ(app_->Ink().dataKind, kKindLiveTablet);
    const auto workSize = SizeOf(WorkFile());
    ASSERT_GT(workSize, 0u);
    // Live tablet input: rotate is disabled and opens no menu.
    popups_.clear();
    Click(140);
    Run();
    EXPECT_TRUE(popups_.empty());
    // Copy draws the page's ink onto the text page, only while enabled.
    platform::Menu& menu = app_->Shell().mainMenu;
    const textpage::TextPageState& text = app_->Text();
    menu.SetEnabled("copy", false);
    Click(80);
    Run();
    EXPECT_EQ(text.inkMinX, textpage::kEmptyBoxMin);
    menu.SetEnabled("copy", true);
    Click(80);
    Run();
    EXPECT_NE(text.inkMinX, textpage::kEmptyBoxMin);
    int grey = 0;
    for (int y = text.inkMinY; y <= text.inkMaxY; ++y)
        for (int x = text.inkMinX; x <= text.inkMaxX; ++x)
            grey += app_->Shell().bitmaps[textpage::kBitmapTextCanvas].Pixel(x, y) == 0x808080u;
    EXPECT_GT(grey, 20);
    // A disabled clear keeps the strokes; enabled, it empties the work file.
    menu.SetEnabled("clear", false);
    Click(320);
    Run();
    EXPECT_EQ(SizeOf(WorkFile()), workSize);
    menu.SetEnabled("clear", true);
    Click(320);
    Run();
    EXPECT_EQ(SizeOf(WorkFile()), 0u);
    EXPECT_EQ(app_->Ink().dataKind, kKindLiveTablet);  // tablet stays checked
}

// A pen stroke begun while the pointer rests on a button is captured there
// and then; the frame goes with the pointer.
TEST_F(ToolStrip, APenStrokeIsCapturedWhileThePointerRestsOnAButton) {
    app_.reset();
    PenScenario("open 1\nidle 4\nsample 1 0 3000\nsample 2 300 3300\nsample 2 600 3600\nsample 3 600 3600\n");
    MakeApp();
    ASSERT_EQ(StartUp(), -1);
    const platform::Surface before = StripCanvas();
    std::vector<std::int32_t> points;
    pointer_.SetFrameObserver([&] { points.push_back(app_->Ink().penPointCount); });
    for (int i = 0; i < 12; ++i) Frame(Strip(), 20 + i, 12);
    Run();
    ASSERT_EQ(points.size(), 13u);
    EXPECT_GT(points[11], 0);  // before the pointer left the button
    EXPECT_EQ(app_->Ink().dataKind, kKindLiveAirpen);
    EXPECT_EQ(FrameLook(kToolButtons[kRecogniseButton], before), '-');
}

// On a stored page the rotate submenu opens at FORM2's (55, 30) and its
// answer turns the view; dismissed, nothing turns.
TEST_F(ToolStrip, RotateOpensItsSubmenuOnAStoredPage) {
    ink::InkState& ink = app_->Ink();
    ink.dataKind = kKindTabletPage;
    app_->Shell().mainMenu.SetEnabled("rotate", true);
    const float start = ink.viewAngle[kKindTabletPage];
    popupAnswers_ = {"r90"};
    Click(140);
    Click(140);
    Run();
    ASSERT_EQ(popups_, (std::vector<std::string>{"rotate", "rotate"}));
    EXPECT_EQ(popupAt_[0], Form(kForm2).MapToGlobal(QPoint(55, 30)));
    EXPECT_EQ(ink.viewAngle[kKindTabletPage], start + 90.0f);
}

// Two clicks on save without leaving the button save twice: the same page,
// written again with the longer input.
TEST_F(ToolStrip, TwoClicksOnSaveWriteTheSamePageTwice) {
    TabletStroke();
    const std::string page = TabletPage(1);
    Frame(Strip(), 380, 12);
    Frame(Strip(), 380, 12, true);
    Frame(Strip(), 380, 12);
    Frame(Strip(), 380, 12, true);
    Frame(Strip(), 380, 12);
    Run();
    EXPECT_EQ(ReadAll(page), ReadAll(WorkFile()));
    StrokeOnForm2({{100, 200}, {150, 220}});
    Click(380);
    Run();
    EXPECT_EQ(ReadAll(page), ReadAll(WorkFile()));
    EXPECT_FALSE(fs::exists(TabletPage(2)));
    EXPECT_TRUE(app_->Shell().pictures[2]->Visible());
    EXPECT_EQ(app_->Ink().browserCategory, 3);
}

// Pages 1 to 30 of the day are taken. Page 31, whether it was written
// before the clear that named the next page or after it, is never
// replaced: the save takes the next free number, and saving again brings
// that page up to date. An empty file counts as free.
TEST_F(ToolStrip, SaveNeverReplacesAnotherPage) {
    enum When { BeforeClear, AfterClear, EmptyAfterClear };
    for (When when : {BeforeClear, AfterClear, EmptyAfterClear}) {
        SCOPED_TRACE(when);
        fs::remove_all(fs::path(data_) / "Tablet");
        fs::create_directories(fs::path(data_) / "Tablet");
        for (int n = 1; n <= 30; ++n) std::ofstream(TabletPage(n), std::ios::binary) << "page" << n;
        const std::string other = when == EmptyAfterClear ? "" : "someone else's page";
        if (when == BeforeClear) std::ofstream(TabletPage(31), std::ios::binary) << other;
        Command("clear");
        Command("tablet");
        if (when != BeforeClear) std::ofstream(TabletPage(31), std::ios::binary) << other;
        StrokeOnForm2({{100, 100}, {150, 120}, {170, 160}});
        Run();
        Command("save");
        const int saved = when == EmptyAfterClear ? 31 : 32;
        EXPECT_EQ(ReadAll(TabletPage(saved)), ReadAll(WorkFile()));
        if (when != EmptyAfterClear) {
            EXPECT_EQ(ReadAll(TabletPage(31)), other);
        }
        StrokeOnForm2({{100, 200}, {150, 220}});
        Run();
        Command("save");
        EXPECT_EQ(ReadAll(TabletPage(saved)), ReadAll(WorkFile()));
        EXPECT_FALSE(fs::exists(TabletPage(saved + 1)));
        EXPECT_EQ(ReadAll(TabletPage(30)), "page30");
        EXPECT_TRUE(boxes_.empty() || boxes_.back().title != "保存エラー");
        // After a clear the next page follows the saved one.
        Command("clear");
        EXPECT_EQ(app_->Ink().nextTabletPage.substr(app_->Ink().nextTabletPage.size() - 8),
                  std::string(saved == 31 ? "0032" : "0033") + ".dat");
        Command("tablet");
    }
}

// Past page 9999 no number is free: a box says so and nothing is written.
TEST_F(ToolStrip, SaveWithoutAFreeNumberWritesNothing) {
    Command("tablet");
    fs::create_directories(fs::path(data_) / "Tablet");
    std::ofstream(TabletPage(9999), std::ios::binary) << "last page";
    std::string& next = app_->Ink().nextTabletPage;
    next = next.substr(0, next.size() - 8) + "9999.dat";
    StrokeOnForm2({{100, 100}, {150, 120}});
    Run();
    boxes_.clear();
    Command("save");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "保存エラー");
    EXPECT_EQ(ReadAll(TabletPage(9999)), "last page");
    EXPECT_FALSE(fs::exists(TabletPage(9999) + ".saving"));
}

// Every command of the menu leaves the state of its row: the kind of data,
// the tool, the check marks, the enabled items, the save icon, FORM2's
// caption.
TEST_F(ToolStrip, EachCommandLeavesTheStateOfItsRow) {
    struct Row {
        const char* name;
        std::vector<std::string> before;  // commands run first
        const char* word;
        int kind, tool;
        const char* checked;  // the one checked tool item
        std::vector<const char*> enabled, disabled;
        int icon;  // save icon bitmap, 0 unchanged
        const char* caption;
    };
    const std::vector<const char*> commands = {"recog", "copy", "clear", "save", "entry"};
    const Row rows[] = {
        {"tablet", {}, "tablet", kKindLiveTablet, kToolTablet, "tablet", commands, {"rotate", "Debug"},
         ink::kBitmapSaveAvailable, kTabletCaption},
        {"idou after tablet", {"tablet"}, "idou", kKindLiveTablet, kToolScroll, "idou", commands, {"rotate"}, 0,
         kTabletCaption},
        {"entry", {"tablet"}, "entry", kKindLiveTablet, kToolEntry, "entry", {}, {}, 0, kTabletCaption},
        {"Debug", {"tablet"}, "Debug", kKindLiveTablet, kToolDebug, "Debug", {}, {}, 0, kTabletCaption},
        {"clear, idou checked", {"tablet", "idou"}, "clear", kKindNothing, kToolScroll, "idou", {},
         {"entry", "rotate", "recog", "copy", "clear", "save", "Debug"}, ink::kBitmapSaveUnavailable, kViewCaption},
        {"clear, entry checked", {"tablet", "entry"}, "clear", kKindNothing, kToolScroll, "idou", {},
         {"entry", "rotate", "recog", "copy", "clear", "save", "Debug"}, ink::kBitmapSaveUnavailable, kViewCaption},
        {"clear, tablet checked", {"tablet"}, "clear", kKindLiveTablet, kToolTablet, "tablet", commands,
         {"rotate", "Debug"}, ink::kBitmapSaveUnavailable, kViewCaption},
        {"unknown word", {"tablet"}, "nothing", kKindLiveTablet, kToolTablet, "tablet", commands, {"rotate"}, 0,
         kTabletCaption},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app_.reset();
        MakeApp();
        ASSERT_EQ(StartUp(), -1);
        const platform::Surface& available = app_->Shell().bitmaps[ink::kBitmapSaveAvailable];
        const platform::Surface& unavailable = app_->Shell().bitmaps[ink::kBitmapSaveUnavailable];
        auto iconShown = [&](const platform::Surface& icon) {
            for (int y = 0; y < icon.Height(); ++y)
                for (int x = 0; x < icon.Width(); ++x)
                    if (StripCanvas().Pixel(366 + x, 3 + y) != icon.Pixel(x, y)) return false;
            return true;
        };
        for (const std::string& w : row.before) Command(w);
        const bool hadAvailable = iconShown(available);
        Command(row.word);
        const ink::InkState& ink = app_->Ink();
        const platform::Menu& menu = app_->Shell().mainMenu;
        EXPECT_EQ(ink.dataKind, row.kind);
        EXPECT_EQ(ink.toolMode, row.tool);
        for (const char* item : {"idou", "tablet", "entry", "Debug"})
            EXPECT_EQ(menu.Checked(item), std::string(item) == row.checked) << item;
        for (const char* item : row.enabled) EXPECT_TRUE(menu.Enabled(item)) << item;
        for (const char* item : row.disabled) EXPECT_FALSE(menu.Enabled(item)) << item;
        if (row.icon == 0) {
            EXPECT_EQ(iconShown(available), hadAvailable);
        } else {
            EXPECT_TRUE(iconShown(row.icon == ink::kBitmapSaveAvailable ? available : unavailable));
        }
        EXPECT_EQ(Form(kForm2).Caption(), row.caption);
        EXPECT_EQ(ink.viewCaption, row.caption);
        // The tool items hide the information panel; entry shows its
        // registration prompt there.
        const std::string word = row.word;
        if (word == "entry") {
            EXPECT_TRUE(Form(kMesBox).Visible());
        } else if (word == "idou" || word == "tablet" || word == "Debug") {
            EXPECT_FALSE(Form(kMesBox).Visible());
        }
    }
}

// The turns add up below 360: r270 on a Technote page (90) gives 0, four
// r90 come back to the start, and only the shown kind's angle moves.
TEST_F(ToolStrip, RotationsStayBelowAFullTurn) {
    ink::InkState& ink = app_->Ink();
    ink.dataKind = kKindTechnotePage;
    ASSERT_EQ(ink.viewAngle[kKindTechnotePage], 90.0f);
    const float tablet = ink.viewAngle[kKindTabletPage];
    Command("r270");
    EXPECT_EQ(ink.viewAngle[kKindTechnotePage], 0.0f);
    for (int i = 0; i < 4; ++i) {
        Command("r90");
        EXPECT_LT(ink.viewAngle[kKindTechnotePage], 360.0f);
    }
    EXPECT_EQ(ink.viewAngle[kKindTechnotePage], 0.0f);
    Command("r180");
    Command("r180");
    EXPECT_EQ(ink.viewAngle[kKindTechnotePage], 0.0f);
    EXPECT_EQ(ink.viewAngle[kKindTabletPage], tablet);
}

// With the built-in engine the tablet and clear commands enable Debug too.
TEST_F(ToolStrip, DebugIsEnabledOnlyWithTheBuiltInEngine) {
    for (float engineSwitch : {1.0f, 0.0f}) {
        app_.reset();
        MakeApp(engineSwitch);
        ASSERT_EQ(StartUp(), -1);
        Command("tablet");
        EXPECT_EQ(app_->Shell().mainMenu.Enabled("Debug"), engineSwitch == 0.0f);
        Command("clear");
        EXPECT_EQ(app_->Shell().mainMenu.Enabled("Debug"), engineSwitch == 0.0f);
    }
}

}  // namespace
}  // namespace inkmoor::shell::testing
