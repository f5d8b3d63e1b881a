// The page index of device folders holding the sample pages.
#include "ink_fixture.h"
#include "ink/page_store.h"

#include <unistd.h>

#include <algorithm>

namespace inkmoor::ink::testing {
namespace {

using PageIndex = InkFixture;

std::vector<std::string> Rows(const InkState& ink, int n) {
    return {ink.categoryRows[n].begin(), ink.categoryRows[n].begin() + ink.categoryRowCount[n]};
}

TEST_F(PageIndex, SamplePagesOfTheFourFolders) {
    const std::string page = PageBytes({{1, 1, 1}, {2, 2, 2}, {3, 2, 2}});
    for (const char* name : {"Page070601-0001.dat", "Page070601-0002.dat", "Page070531-0001.dat"})
        WriteFile(DeviceFolder(0) / name, page);
    WriteFile(DeviceFolder(1) / "Page070530-0001.dat", page);
    WriteFile(DeviceFolder(2) / "Page070529-0001.dat", page);
    WriteFile(DeviceFolder(2) / "Page070528-0001.dat", page);
    // Not listed: wrong case, wrong length, no '-', a link, a name with "..".
    for (const char* name : {"page070601-0003.dat", "Page070601-0003.DAT", "Page070601-003.dat", "Page070601-00003.dat",
                             "Page070601_0003.dat", "Page0706..-0003.dat"})
        WriteFile(DeviceFolder(0) / name, page);
    ASSERT_EQ(::symlink((DeviceFolder(2) / "Page070529-0001.dat").c_str(), (DeviceFolder(0) / "Page070601-0009.dat").c_str()), 0);
    // Listed: letters in the date and number positions.
    WriteFile(DeviceFolder(1) / "Page07ab01-00x1.dat", page);

    BuildPageIndex(ink_, *env_);
    EXPECT_EQ(ink_.categoryFileCount[0], 3);
    EXPECT_EQ(Rows(ink_, 0), (std::vector<std::string>{"070601", "Page070601-0002.dat", "Page070601-0001.dat", "070531",
                                                        "Page070531-0001.dat"}));
    EXPECT_EQ(ink_.categoryRows[0].size(), 3u + 151u);
    EXPECT_EQ(ink_.indexBitmapHeight[0], 520);
    EXPECT_EQ(bitmaps_[kBitmapIndex0].Height(), 520);
    EXPECT_EQ(bitmaps_[kBitmapIndex0].Width(), 160);
    EXPECT_EQ(Rows(ink_, 1), (std::vector<std::string>{"07ab01", "Page07ab01-00x1.dat", "070530", "Page070530-0001.dat"}));
    EXPECT_EQ(ink_.categoryFileCount[2], 2);
    EXPECT_EQ(ink_.categoryFileCount[3], 0);
    EXPECT_EQ(ink_.browserRows.size(), 3u + 151u);
    EXPECT_EQ(ink_.browserCategory, 0);

    // Row texts are drawn: the date row's band is not blank.
    const platform::Surface& index = bitmaps_[kBitmapIndex0];
    bool inked = false;
    for (int y = 8; y < 28 && !inked; ++y)
        for (int x = 40; x < 160 && !inked; ++x) inked = index.Pixel(x, y) != platform::kWhite;
    EXPECT_TRUE(inked);

    // A rebuild of one folder after its last page went.
    for (const char* name : {"Page070530-0001.dat", "Page07ab01-00x1.dat"}) fs::remove(DeviceFolder(1) / name);
    IndexDeviceFolder(ink_, *env_, 1);
    SizePageIndex(ink_);
    EXPECT_EQ(ink_.categoryFileCount[1], 0);
}

// A name is listed only when its Shift-JIS spelling leads back to it: one
// that comes back as another character could not be opened or deleted.
TEST_F(PageIndex, NamesWithoutAShiftJisSpellingOfTheirOwnAndFoldersAreNotListed) {
    const std::string page = PageBytes({{1, 1, 1}, {2, 2, 2}, {3, 2, 2}});
    WriteFile(DeviceFolder(2) / "Page0706\xEF\xBD\x9E" "1-0001.dat", page);  // ～ U+FF5E: listed
    WriteFile(DeviceFolder(2) / "Page0706\xE3\x80\x9C" "1-0002.dat", page);  // 〜 U+301C: comes back as ～
    WriteFile(DeviceFolder(2) / "Page0706\xE2\x88\x92" "1-0003.dat", page);  // − U+2212: comes back as －
    WriteFile(DeviceFolder(2) / "Page0706\xC3\xA9" "1-0004.dat", page);       // é: no spelling at all
    fs::create_directory(DeviceFolder(2) / "Page070611-0005.dat");                // a folder: nothing to open
    BuildPageIndex(ink_, *env_);
    EXPECT_EQ(Rows(ink_, 2), (std::vector<std::string>{"0706\x81\x60" "1", "Page0706\x81\x60" "1-0001.dat"}));
}

// A device folder that is a symbolic link to a folder elsewhere is listed,
// opened and written like any other.
TEST_F(PageIndex, ALinkedDeviceFolderIsListedOpenedAndWrittenLikeAnyOther) {
    const fs::path elsewhere = root_ / "elsewhere";
    const std::string page = PageBytes({{1, 100, 100}, {2, 200, 150}, {2, 300, 200}, {3, 300, 200}});
    WriteFile(elsewhere / "technote" / "Page070531-0001.dat", page);
    WriteFile(elsewhere / "tablet" / "Page260601-0001.dat", page);
    for (int n : {1, 2}) fs::remove(DeviceFolder(n));
    fs::create_directory_symlink(elsewhere / "technote", DeviceFolder(1));
    fs::create_directory_symlink(elsewhere / "tablet", DeviceFolder(2));

    BuildPageIndex(ink_, *env_);
    EXPECT_EQ(Rows(ink_, 1), (std::vector<std::string>{"070531", "Page070531-0001.dat"}));
    EXPECT_EQ(ink_.categoryFileCount[2], 1);
    SwitchCategoryTab(ink_, *env_, 1);
    ink_.listSelection = 1;
    OpenPageFile(ink_, *env_);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ink_.dataKind, kKindTechnotePage);

    // Writers go through the link, and the index sees what they wrote.
    PrepareDeviceFolder(ink_, *env_, 1);
    ASSERT_TRUE(WriteNewPageFile(PagePathOnDisk(ink_, 1), page));
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "technote" / "Page260601-0001.dat"));
    RefreshCategory(ink_, *env_, 1);
    EXPECT_EQ(ink_.categoryFileCount[1], 2);
    NextTabletPageName(ink_, *env_);
    EXPECT_EQ(ink_.nextTabletPage, DeviceFolder(2).string() + "/Page260601-0002.dat");
}

TEST_F(PageIndex, HeightGrowsPastTwentyTwoRows) {
    const std::string page = PageBytes({{1, 1, 1}, {2, 2, 2}, {3, 2, 2}});
    for (int d = 1; d <= 10; ++d)
        for (int k = 1; k <= (d <= 5 ? 3 : 2); ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Page0706%02d-%04d.dat", d, k);
            WriteFile(DeviceFolder(3) / name, page);
        }
    BuildPageIndex(ink_, *env_);
    EXPECT_EQ(ink_.categoryFileCount[3], 25);
    EXPECT_EQ(ink_.categoryRowCount[3], 35);
    EXPECT_EQ(ink_.indexBitmapHeight[3], 780);
}

}  // namespace
}  // namespace inkmoor::ink::testing

namespace inkmoor::ink::testing {
namespace {

// The sample pages the build writes into the output folder: indexed into
// their device folders, every one opens and replays without a box.
TEST_F(PageIndex, TheSevenSamplePagesOpenCleanly) {
    const std::pair<const char*, int> samples[] = {
        {"Page070601-0001.dat", 0}, {"Page070601-0002.dat", 0}, {"Page070531-0001.dat", 1}, {"Page070530-0001.dat", 1},
        {"Page070529-0001.dat", 2}, {"Page070528-0001.dat", 2}, {"Page070527-0001.dat", 3}};
    for (const auto& [name, n] : samples) {
        const fs::path file = fs::path(SAMPLE_PAGE_FOLDER) / name;
        if (!fs::exists(file)) GTEST_SKIP() << file << " is not built";
        fs::copy_file(file, DeviceFolder(n) / name);
    }
    BuildPageIndex(ink_, *env_);
    EXPECT_EQ(ink_.categoryFileCount[0], 2);
    EXPECT_EQ(ink_.categoryRowCount[1], 4);  // two days of TechNote pages
    for (const auto& [name, n] : samples) {
        SwitchCategoryTab(ink_, *env_, n);
        const auto row = std::find(ink_.browserRows.begin(), ink_.browserRows.end(), name);
        ASSERT_NE(row, ink_.browserRows.end()) << name;
        ink_.listSelection = static_cast<std::int16_t>(row - ink_.browserRows.begin());
        OpenPageFile(ink_, *env_);
        EXPECT_TRUE(boxes_.empty()) << name << ": " << (boxes_.empty() ? "" : boxes_.front());
        EXPECT_EQ(ink_.dataKind, n + 1) << name;
        EXPECT_GT(ink_.penPointCount, 100) << name;
        EXPECT_EQ(ink_.committedPointCount, ink_.penPointCount) << name;
        // The page fits the canvas at the kind's scale.
        EXPECT_GE(ink_.pageMinX, 0) << name;
        EXPECT_LT(ink_.pageMaxX, kCanvasSize) << name;
        EXPECT_LT(ink_.pageMaxY, kCanvasSize) << name;
    }
}

}  // namespace
}  // namespace inkmoor::ink::testing
