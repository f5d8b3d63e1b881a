// The page browser driven by a scripted pointer: a tab click shows a
// category, a click on a page row opens the page, a right click deletes it.
#include "ink_fixture.h"

namespace inkmoor::ink::testing {
namespace {

class Browser : public InkFixture {
protected:
    Browser() {
        const std::string page = PageBytes({{1, 100, 100}, {2, 110, 110}, {3, 110, 110}});
        WriteFile(DeviceFolder(2) / "Page070529-0001.dat", page);
        WriteFile(DeviceFolder(2) / "Page070528-0001.dat", page);
        BuildPageIndex(ink_, *env_);
        pic_ = env_->picture2.Handle();
    }
    // The pointer over the browser at (x, y), then the frames given.
    void Track(QPoint at, std::initializer_list<platform::ScriptedPointer::Frame> frames) {
        pointer_.Apply({pic_, at, false});
        for (const auto& f : frames) pointer_.Push(f);
        TrackCategoryTabs(ink_, *env_);
    }
    platform::WindowHandle pic_ = 0;
};

TEST_F(Browser, TabClickShowsTheCategoryAndARowClickOpensItsPage) {
    const platform::Surface before = env_->picture2.Canvas();
    Track({100, 80}, {{pic_, {100, 80}, true}, {pic_, {100, 80}, false}, {pic_, {100, 200}, false}});
    EXPECT_EQ(ink_.browserCategory, 3);
    EXPECT_EQ(ink_.browserRows[0], "070529");
    EXPECT_EQ(ink_.browserRows[1], "Page070529-0001.dat");
    EXPECT_EQ(ink_.listSelection, kNoSelection);
    // The tab frame is gone once the pointer left the tab.
    EXPECT_EQ(env_->picture2.Canvas().Pixel(6, 73), before.Pixel(6, 73));

    // Row 1 lies at y 178..197 of the list; a date row (row 0) does nothing.
    Track({100, 160}, {});
    EXPECT_EQ(ink_.listSelection, kNoSelection);
    Track({100, 180}, {{pic_, {100, 180}, true}, {pic_, {100, 180}, false}});
    EXPECT_EQ(ink_.listSelection, 1);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ink_.dataKind, kKindTabletPage);
    EXPECT_EQ(ink_.penPointCount, 3);
    // The selected row is inverted with yellow in the index bitmap: white turns blue.
    EXPECT_EQ(bitmaps_[kBitmapIndex0 + 2].Pixel(2, 28 + 1), platform::Rgb(0, 0, 255));
}

TEST_F(Browser, EmptyCategoryTabSaysSoAndARightClickDeletes) {
    Track({100, 16}, {{pic_, {100, 16}, true}, {pic_, {100, 16}, false}, {pic_, {100, 300}, false}});
    EXPECT_EQ(boxes_, std::vector<std::string>{"データ NON EXIST"});
    EXPECT_EQ(ink_.browserCategory, 0);

    SwitchCategoryTab(ink_, *env_, 2);
    boxes_.clear();
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& r) {
        boxes_.push_back(r.title);
        return platform::MsgAnswer::Yes;
    });
    platform::ScriptedPointer::Frame press{pic_, {100, 180}, false};
    press.right = true;
    Track({100, 180}, {press, {pic_, {100, 180}, false}});
    EXPECT_EQ(boxes_, std::vector<std::string>{"削除"});
    EXPECT_FALSE(fs::exists(DeviceFolder(2) / "Page070529-0001.dat"));
    EXPECT_EQ(ink_.categoryFileCount[2], 1);
    EXPECT_EQ(ink_.browserRows[1], "Page070528-0001.dat");
}

TEST_F(Browser, ADragScrollsTheListWithoutSelecting) {
    WriteNumberedFiles(DeviceFolder(2), "Page070527-%04d.dat", 30, "\1\0\1\0\1\0");
    BuildPageIndex(ink_, *env_);
    SwitchCategoryTab(ink_, *env_, 2);
    Track({100, 300}, {{pic_, {100, 300}, true}, {pic_, {100, 290}, true}, {pic_, {100, 280}, true},
                       {pic_, {100, 290}, true}, {pic_, {100, 290}, false}});
    EXPECT_EQ(ink_.listScrollY, -10);
    EXPECT_EQ(ink_.listSelection, kNoSelection);
    EXPECT_EQ(ink_.penPointCount, 0);
}

}  // namespace
}  // namespace inkmoor::ink::testing

namespace inkmoor::ink::testing {
namespace {

TEST_F(Browser, APageThatIsRefusedIsNotShownAsOpen) {
    WriteFile(DeviceFolder(2) / "Page070530-0001.dat", "");  // listed by its name, refused when opened
    BuildPageIndex(ink_, *env_);
    SwitchCategoryTab(ink_, *env_, 2);
    ASSERT_EQ(ink_.browserRows[1], "Page070530-0001.dat");
    Track({100, 220}, {{pic_, {100, 220}, true}, {pic_, {100, 220}, false}});  // row 3: Page070529-0001
    ASSERT_EQ(ink_.listSelection, 3);
    const std::string caption = Form2().Caption();
    const platform::Surface view = Form2().Canvas();

    Track({100, 180}, {{pic_, {100, 180}, true}, {pic_, {100, 180}, false}});
    EXPECT_EQ(boxes_, std::vector<std::string>{"データ無し"});
    EXPECT_EQ(ink_.listSelection, kNoSelection);
    EXPECT_EQ(bitmaps_[kBitmapIndex0 + 2].Pixel(2, 20 * 1 + 9), platform::kWhite);  // row 1 not inverted
    EXPECT_EQ(bitmaps_[kBitmapIndex0 + 2].Pixel(2, 20 * 3 + 9), platform::kWhite);  // the old mark restored
    EXPECT_EQ(env_->picture2.Canvas().Pixel(42, 181), platform::kWhite);
    // The page shown before stays, under its caption.
    EXPECT_EQ(ink_.dataKind, kKindTabletPage);
    EXPECT_EQ(ink_.penPointCount, 3);
    EXPECT_EQ(Form2().Caption(), caption);
    EXPECT_EQ(Form2().Canvas(), view);
}

TEST_F(Browser, EveryRowIsListedHoweverManyDates) {
    // 902 dates of one page each: 1804 rows, an index bitmap taller than
    // 32767 pixels, and rows far beyond the first 151.
    WriteNumberedFiles(DeviceFolder(2), "Page1%05d-0001.dat", 900, "\1\0\1\0\1\0");
    BuildPageIndex(ink_, *env_);
    SwitchCategoryTab(ink_, *env_, 2);
    EXPECT_EQ(ink_.categoryFileCount[2], 902);
    EXPECT_EQ(ink_.categoryRowCount[2], 1804);
    EXPECT_EQ(ink_.indexBitmapHeight[2], (1804 + 2) * 20 + 40);
    EXPECT_EQ(bitmaps_[kBitmapIndex0 + 2].Height(), ink_.indexBitmapHeight[2]);
    EXPECT_EQ(ink_.browserRows[1803], "Page070528-0001.dat");
    // The last row is drawn: some ink in its band.
    const platform::Surface& index = bitmaps_[kBitmapIndex0 + 2];
    bool ink = false;
    for (int y = 8 + 20 * 1803; y < 28 + 20 * 1803; ++y)
        for (int x = 0; x < 160; ++x) ink |= index.Pixel(x, y) != platform::kWhite;
    EXPECT_TRUE(ink);
}

TEST_F(Browser, DeletingTheLastPageOfACategoryEmptiesTheList) {
    WriteFile(DeviceFolder(1) / "Page070531-0001.dat", PageBytes({{1, 1, 1}, {2, 2, 2}, {3, 2, 2}}));
    BuildPageIndex(ink_, *env_);
    SwitchCategoryTab(ink_, *env_, 1);
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return platform::MsgAnswer::Yes; });
    platform::ScriptedPointer::Frame press{pic_, {100, 180}, false};
    press.right = true;
    Track({100, 180}, {press, {pic_, {100, 180}, false}});
    EXPECT_FALSE(fs::exists(DeviceFolder(1) / "Page070531-0001.dat"));
    EXPECT_EQ(ink_.categoryFileCount[1], 0);
    const platform::Surface& s = env_->picture2.Canvas();
    for (int y = 150; y < 420; y += 3)
        for (int x = 40; x < 200; x += 3) ASSERT_EQ(s.Pixel(x, y), platform::kWhite) << x << "," << y;
}

}  // namespace
}  // namespace inkmoor::ink::testing
