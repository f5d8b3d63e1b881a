// The command strip: a click on an icon runs its command (the page browser,
// the upload through the two-option window, the erase after its question,
// the manual viewer, the exit).
#include <chrono>
#include <fstream>
#include <thread>

#include "app_fixture.h"
#include "ink/state.h"
#include "shell/data_folder.h"
#include "textpage/state.h"

namespace inkmoor::shell::testing {
namespace {

std::string Int16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
std::string Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return Int16(static_cast<std::int16_t>(u & 0xFFFF)) + Int16(static_cast<std::int16_t>(u >> 16));
}

class CommandStrip : public ShellTest {
protected:
    platform::WindowHandle Strip() { return app_->Shell().pictureHandles[1]; }
    // A click on the icon of `row`; the first option of FORM5 chosen.
    void ClickRow(int row) {
        const int y = 8 + 28 * row + 10;
        Frame(Strip(), 17, y);
        Frame(Strip(), 17, y, true);
        Frame(Strip(), 17, y);
    }
    void ChooseFirstOption() {
        Frame(Handle(kForm5), 70, 50);
        Frame(Handle(kForm5), 70, 50, true);
        Frame(Handle(kForm5), 70, 50);
    }
    // Runs the main loop until the script is used up, the pointer then away
    // from every window.
    void RunScript() {
        Frame(0, 900, 700);
        for (int pass = 0; pass < 1000 && pointer_.Pending() > 0; ++pass) app_->MainLoopPass();
        ASSERT_EQ(pointer_.Pending(), 0u);
    }
    std::size_t Files(int device) {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(fs::path(data_) / kDeviceFolderNames[static_cast<std::size_t>(device)])) {
            (void)e;
            ++n;
        }
        return n;
    }
};

TEST_F(CommandStrip, RowZeroShowsThePageBrowser) {
    ASSERT_EQ(StartUp(), -1);
    app_->Shell().pictures[2]->Hide();
    // The gap between two icons does nothing.
    Frame(Strip(), 17, 28, true);
    Frame(Strip(), 17, 28);
    RunScript();
    EXPECT_FALSE(app_->Shell().pictures[2]->Visible());
    ClickRow(0);
    RunScript();
    EXPECT_TRUE(app_->Shell().pictures[2]->Visible());
    // The highlight and the caption window are gone with the pointer.
    EXPECT_EQ(Form(kForm6).OuterSize(), QSize(0, 0));
    EXPECT_EQ(app_->Shell().pictures[1]->Canvas().Pixel(5, 5), 0xD8E9ECu);
}

TEST_F(CommandStrip, AHoveredIconIsHighlightedAndNamedUntilThePointerLeaves) {
    ASSERT_EQ(StartUp(), -1);
    std::vector<QSize> captionSizes;
    std::vector<std::string> captions;
    pointer_.SetFrameObserver([&] {
        captionSizes.push_back(Form(kForm6).OuterSize());
        captions.push_back(app_->Shell().menuCaption);
    });
    const platform::Surface& strip = app_->Shell().pictures[1]->Canvas();
    Frame(Strip(), 27, 279);  // the last pixel of row 9
    Frame(Strip(), 27, 279);
    Frame(Strip(), 27, 280);  // below it
    RunScript();
    // While the pointer was on the icon the caption window named it.
    bool named = false;
    for (std::size_t i = 0; i < captions.size(); ++i)
        named = named || (captions[i] == "終了" && captionSizes[i].width() > 10 && captionSizes[i].height() > 8);
    EXPECT_TRUE(named);
    EXPECT_EQ(Form(kForm6).OuterSize(), QSize(0, 0));
    EXPECT_EQ(strip.Pixel(5, 8 + 28 * 9 - 3), 0xD8E9ECu);
}

TEST_F(CommandStrip, RowFiveClearsTheTextPageAndRowSevenSwitchesTheEraser) {
    ASSERT_EQ(StartUp(), -1);
    textpage::TextPageState& text = app_->Text();
    text.textGrid[5][2] = 0x82A0;
    text.inkMinX = text.inkMinY = 10;
    text.inkMaxX = text.inkMaxY = 20;
    ClickRow(5);
    RunScript();
    EXPECT_EQ(text.textGrid[5][2], textpage::kEmptyCell);
    EXPECT_EQ(text.inkMinX, textpage::kEmptyBoxMin);

    const platform::Form& main = Form(kMainForm);
    ClickRow(7);
    RunScript();
    EXPECT_EQ(main.Cursor(), platform::CursorShape::Custom);
    EXPECT_EQ(text.bypassFocusCheck, 1);
    text.bypassFocusCheck = 0;
    ClickRow(7);
    RunScript();
    EXPECT_EQ(main.Cursor(), platform::CursorShape::Arrow);
    EXPECT_EQ(text.bypassFocusCheck, 1);
}

TEST_F(CommandStrip, RowOneUploadsThePensMemoryAsAirpenPages) {
    // Two pages of one stroke each.
    std::string memory = Int32(2);
    for (int page = 0; page < 2; ++page) {
        memory += Int32(3);
        for (std::int16_t code : {1, 2, 3}) memory += Int16(code) + Int16(static_cast<std::int16_t>(100 * page + 10 * code)) + Int16(1000);
    }
    std::ofstream(root_ / "mem.bin", std::ios::binary) << memory;
    PenScenario("open 1\nupload 1 mem.bin\nerase 1\n");
    ASSERT_EQ(StartUp(), -1);
    const std::size_t before = Files(0);
    ClickRow(1);
    ChooseFirstOption();
    RunScript();
    EXPECT_EQ(Files(0), before + 2);
    EXPECT_FALSE(Form(kForm5).Visible());
    EXPECT_EQ(app_->Ink().browserCategory, 1);
}

TEST_F(CommandStrip, RowTwoErasesThePensMemoryOnYesOnly) {
    for (const platform::MsgAnswer answer : {platform::MsgAnswer::No, platform::MsgAnswer::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        PenScenario("open 1\nerase 1\n");
        MakeApp();
        ASSERT_EQ(StartUp(), -1);
        boxes_.clear();
        app_->Shell().libResult = 77;
        answers_ = {answer};
        ClickRow(2);
        RunScript();
        ASSERT_FALSE(boxes_.empty());
        EXPECT_EQ(boxes_[0].title, "Uploader");
        EXPECT_EQ(boxes_[0].text, "メモリユニットの全てのページを消去しますか？");
        EXPECT_EQ(app_->Shell().libResult, answer == platform::MsgAnswer::Yes ? 1 : 77);
        app_.reset();
    }
}

TEST_F(CommandStrip, RowNineEndsTheProgramWithTheWorkFilesGone) {
    ASSERT_EQ(StartUp(), -1);
    ClickRow(9);
    Frame(Strip(), 17, 8 + 28 * 9 + 10);  // still there when the program ended
    EXPECT_EQ(RunToEnd(), kExitNormal);
    EXPECT_EQ(pointer_.Pending(), 1u);
    EXPECT_FALSE(fs::exists(WorkFile()));
}

TEST_F(CommandStrip, RowEightStartsTheManualViewerOrSaysWhyItCannot) {
    const fs::path marker = root_ / "viewer-started";
    const fs::path viewer = fs::path(program_) / "inkmoormanual";
    std::ofstream(viewer) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    fs::permissions(viewer, fs::perms::owner_all);
    ASSERT_EQ(StartUp(), -1);
    boxes_.clear();  // the pen question of start-up
    ClickRow(8);
    RunScript();
    for (int i = 0; i < 100 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_TRUE(boxes_.empty());

    // A viewer that cannot be started is named in a box with the reason, and
    // the program goes on with its page.
    const struct {
        const char* what;
        fs::perms perms;  // none: no viewer at all
        const char* reason;
    } cases[] = {{"not executable", fs::perms::owner_read, "ermission"}, {"no viewer", fs::perms::none, "No such file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.perms == fs::perms::none)
            fs::remove(viewer);
        else
            fs::permissions(viewer, c.perms);
        boxes_.clear();
        ClickRow(8);
        RunScript();
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].title, kManualStartFailedTitle);
        EXPECT_EQ(boxes_[0].text.rfind(kManualStartFailedText, 0), 0u);
        EXPECT_NE(boxes_[0].text.find(viewer.string()), std::string::npos) << boxes_[0].text;
        EXPECT_NE(boxes_[0].text.find(c.reason), std::string::npos) << boxes_[0].text;
        EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::Critical);
        EXPECT_FALSE(rt_->Ended());
        EXPECT_TRUE(fs::exists(WorkFile()));
    }
    EXPECT_EQ(RunToEnd(), kExitNormal);
    EXPECT_FALSE(fs::exists(WorkFile()));
}

}  // namespace
}  // namespace inkmoor::shell::testing
