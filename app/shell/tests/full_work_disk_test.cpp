// Strokes written while the disk of the work file is full: a box, the
// stroke that could not be stored taken off the page so that the page shown
// is the page stored, the program going on, and a save once there is room
// that holds every stroke kept.
#include <fstream>
#include <iterator>
#include <optional>

#include "app_fixture.h"
#include "ink/ink.h"
#include "ink/ink_line.h"
#include "support/full_disk.h"

namespace inkmoor::shell::testing {
namespace {

using platform::testing::FullDisk;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stroke longer than a block of the disk: on a full disk its records
// cannot all go into the block the work file already has.
constexpr int kLongStroke = 800;

class FullWorkDisk : public ShellTest {
protected:
    // The work folder on a disk of its own, before the program starts.
    void SetUp() override { disk_.emplace(work_); }
    void TearDown() override {
        app_.reset();
        disk_.reset();
    }
    void Play() {
        for (int pass = 0; pass < 1000 && pointer_.Pending() > 0; ++pass) app_->MainLoopPass();
    }
    // The box of a refused stroke, with the reason when the disk is a real one.
    void ExpectRefusalBox() {
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].title, "書き込みエラー");
        if (disk_->Mounted()) {
            EXPECT_NE(boxes_[0].text.find("ディスクの空き容量が足りません。"), std::string::npos) << boxes_[0].text;
        }
    }
    // The page shown is the page stored: the canvas and FORM2 as they were
    // before the refused stroke, the buffer as long as the work file.
    void ExpectPageAsStored(const QImage& canvas, const QImage& form2, std::uintmax_t stored) {
        EXPECT_EQ(app_->Shell().bitmaps[ink::kBitmapPageCanvas].Image(), canvas);
        EXPECT_EQ(Form(kForm2).Canvas().Image(), form2);
        EXPECT_EQ(SizeOf(WorkFile()), stored);
        EXPECT_EQ(static_cast<std::uintmax_t>(app_->Ink().penPointCount) * 6, stored);
        EXPECT_EQ(app_->Ink().committedPointCount, app_->Ink().penPointCount);
    }
    // Saved as the next page once there is room: the page file holds the
    // work file whole.
    void ExpectSavedWhole() {
        const std::string next = app_->Ink().dataKind == kKindLiveTablet ? app_->Ink().nextTabletPage
                                                                          : app_->Ink().nextAirpenTabletPage;
        boxes_.clear();
        app_->Shell().commandWord = "save";
        app_->RunMenuCommand();
        EXPECT_TRUE(boxes_.empty());
        const std::string page = ReadAll(next);
        EXPECT_EQ(page, ReadAll(WorkFile()));
        EXPECT_EQ(page.size(), static_cast<std::size_t>(app_->Ink().penPointCount) * 6);
    }
    std::optional<FullDisk> disk_;
};

TEST_F(FullWorkDisk, AMouseStrokeThatCannotBeStoredIsABoxAndLeavesThePage) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    app_->Shell().commandWord = "tablet";
    app_->RunMenuCommand();
    StrokeOnForm2({{100, 100}, {110, 104}, {120, 110}, {130, 118}});
    Play();
    const std::uintmax_t stored = SizeOf(WorkFile());
    ASSERT_EQ(stored, 6u * 5);
    const QImage canvas = app_->Shell().bitmaps[ink::kBitmapPageCanvas].Image();
    const QImage form2 = Form(kForm2).Canvas().Image();

    disk_->Fill();
    std::vector<QPoint> longStroke;
    for (int i = 0; i < kLongStroke; ++i) longStroke.emplace_back(60 + i % 300, 200 + i / 300 * 3);
    StrokeOnForm2(longStroke);
    Play();
    ExpectRefusalBox();
    ExpectPageAsStored(canvas, form2, stored);
    app_->MainLoopPass();
    EXPECT_TRUE(Form(kMainForm).Visible());
    EXPECT_TRUE(app_->Shell().mainMenu.Enabled("save"));

    // Room again: the next stroke is stored, and the page is saved whole.
    disk_->Empty();
    boxes_.clear();
    StrokeOnForm2({{200, 100}, {240, 100}, {280, 105}});
    Play();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(SizeOf(WorkFile()), stored + 6u * 4);
    ExpectSavedWhole();
}

// Pen strokes go through the stroke buffer: the refused stroke and the
// rest of its input are drawn off again from the work file.
TEST_F(FullWorkDisk, APenStrokeThatCannotBeStoredIsABoxAndLeavesThePage) {
    std::string longStroke = "idle 5\nsample 1 -400 3000\n";
    for (int i = 1; i < kLongStroke; ++i)
        longStroke += "sample 2 " + std::to_string(-400 + i % 200) + " " + std::to_string(3000 + i) + "\n";
    PenScenario("open 1\nidle 3\nsample 1 -1000 3000\nsample 2 -900 3100\nsample 2 -800 3300\nsample 3 -800 3300\n" +
                longStroke + "sample 3 -300 3800\n");
    ASSERT_EQ(StartUp(), -1);
    boxes_.clear();
    pointer_.SetExhaustedHandler({});
    for (int pass = 0; pass < 50 && SizeOf(WorkFile()) == 0; ++pass) app_->MainLoopPass();
    ASSERT_EQ(app_->Ink().dataKind, kKindLiveAirpen);
    const std::uintmax_t stored = SizeOf(WorkFile());
    ASSERT_GT(stored, 0u);
    const QImage canvas = app_->Shell().bitmaps[ink::kBitmapPageCanvas].Image();
    const QImage form2 = Form(kForm2).Canvas().Image();

    disk_->Fill();
    for (int pass = 0; pass < 50 && boxes_.empty(); ++pass) app_->MainLoopPass();
    ExpectRefusalBox();
    ExpectPageAsStored(canvas, form2, stored);
    disk_->Empty();
    ExpectSavedWhole();
}

// A stored page opened while the disk is full: the work file takes none of
// its strokes, so none is shown, and a box says why; its file is untouched,
// and with room again it opens whole.
TEST_F(FullWorkDisk, APageOpenedOnAFullDiskShowsWhatTheWorkFileTook) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    boxes_.clear();
    ink::InkState& ink = app_->Ink();
    const std::string name = "Page070529-0001.dat";
    auto open = [&] {
        ink::SwitchCategoryTab(ink, app_->InkEnvironment(), 2);
        for (std::size_t i = 0; i < ink.browserRows.size(); ++i)
            if (ink.browserRows[i] == name) ink.listSelection = static_cast<std::int32_t>(i);
        ink::OpenPageFile(ink, app_->InkEnvironment());
    };
    auto inked = [&] {
        const platform::Surface& canvas = app_->Shell().bitmaps[ink::kBitmapPageCanvas];
        int n = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) n += canvas.Pixel(x, y) == ink::kPageInkColour;
        return n;
    };
    const std::string page = ReadAll(program_ + name);
    disk_->Fill();
    open();
    ExpectRefusalBox();
    EXPECT_EQ(ink.dataKind, kKindTabletPage);
    EXPECT_EQ(ink.penPointCount, 0);
    EXPECT_EQ(SizeOf(WorkFile()), 0u);
    EXPECT_EQ(inked(), 0);
    EXPECT_EQ(ReadAll(data_ + "/Tablet/" + name), page);

    disk_->Empty();
    boxes_.clear();
    open();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(static_cast<std::size_t>(ink.penPointCount) * 6, page.size());
    EXPECT_EQ(SizeOf(WorkFile()), page.size());
    EXPECT_GT(inked(), 0);
}

}  // namespace
}  // namespace inkmoor::shell::testing
