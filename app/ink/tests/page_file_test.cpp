// Opening a page file: the replay of a page from its file, and the page
// check's repairs and refusals.
#include "ink_fixture.h"

#include <unistd.h>

#include "ink/ink_line.h"
#include "ink/page_file.h"

namespace inkmoor::ink::testing {
namespace {

using PageFile = InkFixture;

// Flattens points into the word layout of a page file, code, x, y for each record, so {2, 10, 20}
// becomes the three words 2, 10, 20.
std::vector<std::int16_t> Words(const std::vector<PenPoint>& points) {
    std::vector<std::int16_t> w;
    for (const PenPoint& p : points) w.insert(w.end(), {p.code, p.x, p.y});
    // The ten spare zero words lie beyond the count given to CheckPageWords. A repair can lengthen
    // the page by an end record of three words, and callers must leave the spare words out when
    // comparing.
    w.resize(w.size() + 10, 0);
    return w;
}

TEST_F(PageFile, ReplaysAPageFromItsFile) {
    // The second stroke ends in a bare {3, 0, 0}, so the test can tell a replayed PenUp position
    // from the stored one.
    const std::vector<PenPoint> page = {{1, 100, 100}, {2, 110, 105}, {2, 120, 110}, {3, 120, 110},
                                        {1, 200, 150}, {2, 210, 160}, {3, 0, 0}};
    const fs::path file = DeviceFolder(2) / "Page070529-0001.dat";
    WriteFile(file, PageBytes(page));
    BuildPageIndex(ink_, *env_);
    SwitchCategoryTab(ink_, *env_, 2);
    // Row 0 holds the date, so the first page of the newest day is row 1, the row selected next.
    ASSERT_EQ(ink_.browserRows[1], "Page070529-0001.dat");
    ink_.listSelection = 1;
    // Starts in another tool mode, so the switch to kToolScroll has to come from OpenPageFile.
    ink_.toolMode = kToolTablet;
    std::vector<std::string> checked;
    // Keeps only the items being checked; calls that uncheck an item are ignored, and the order of
    // the rest does not matter.
    env_->hooks.checkMenuItem = [&](std::string_view item, bool on) {
        if (on) checked.emplace_back(item);
    };
    OpenPageFile(ink_, *env_);

    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ink_.dataKind, kKindTabletPage);
    EXPECT_EQ(ink_.toolMode, kToolScroll);
    EXPECT_EQ(checked, std::vector<std::string>{"idou"});
    // The replayed PenUp records carry the strokes' last points.
    const std::vector<PenPoint> expect = {{1, 100, 100}, {2, 110, 105}, {2, 120, 110}, {3, 120, 110},
                                          {1, 200, 150}, {2, 210, 160}, {3, 210, 160}};
    EXPECT_EQ(Records(ink_.penPoints), expect);
    EXPECT_EQ(ink_.committedPointCount, ink_.penPointCount);
    EXPECT_EQ(ReadRecords(WorkFileOnDisk()), expect);
    // The smallest x and y of the page are both 100, so the view starts 16 pixels before the ink
    // on each axis: 100 - 16 = 84.
    EXPECT_EQ(ink_.viewScrollX, 84);
    EXPECT_EQ(ink_.viewScrollY, 84);
    EXPECT_NE(Form2().Caption().find("手書き文字 Tablet データ - "), std::string::npos);
    EXPECT_EQ(ReadRecords(file), page);  // reading never writes the file
    // The ink shows in FORM2: canvas (110, 105) at client (110 - 84, 105 - 84 + 28).
    EXPECT_EQ(bitmaps_[kBitmapPageCanvas].Pixel(110, 105), kPageInkColour);
    EXPECT_EQ(Form2().Canvas().Pixel(26, 49), kPageInkColour);
}

TEST_F(PageFile, RefusesBrokenPagesWithoutTouchingThem) {
    // Three records of 6 bytes, 18 in all: a cut at 5 bytes ends inside the first record, a cut at
    // 7 one byte into the second.
    const std::string good = PageBytes({{1, 100, 100}, {2, 110, 110}, {3, 110, 110}});
    struct Case {
        const char* what;
        // Counts from 1 as browserCategory does, while DeviceFolder counts from 0, hence the - 1
        // in the loop.
        int category;  // 1..4
        std::string bytes;
        const char* title;
    };
    // The start of a PNG picture: the pen never goes down in it.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x28\0\0\0\x1e\x08\x02\0\0\0", 30);
    // Only the empty file gets the no-data title. The PNG bytes number 30, five whole records, so
    // their length alone is no ground for refusal. In the two-record case x 4851 and x 9999 fall
    // outside the upload range and are dropped; {2, 0, 1010} takes over as the PenUp, leaving two
    // records, too few for a page.
    const Case cases[] = {
        {"empty file", 3, "", "データ無し"},
        {"a PNG picture under a Tablet page's name", 3, png, "無効データ"},
        {"a Technote page in which the pen never goes down", 2, PageBytes({{2, 10, 10}, {2, 20, 20}, {3, 20, 20}}),
         "無効データ"},
        {"one byte", 3, "\1", "無効データ"},
        {"five bytes", 3, good.substr(0, 5), "無効データ"},
        {"seven bytes", 3, good.substr(0, 7), "無効データ"},
        {"unknown code in an airpen page", 4, PageBytes({{1, 1, 1}, {2, 2, 2}, {7, 3, 3}, {3, 2, 2}}), "無効データ"},
        {"a Technote point that cannot turn within int16", 2, PageBytes({{1, 0, -20000}, {2, 5, 5}, {3, 5, 5}}), "無効データ"},
        {"airpen page left with two records", 1, PageBytes({{1, 0, 1000}, {2, 4851, 1000}, {2, 0, 1010}, {3, 9999, 1010}}),
         "無効データ"},
        {"airpen page not starting with a down", 4, PageBytes({{2, 10, 10}, {2, 20, 20}, {3, 20, 20}}), "無効データ"},
        {"every airpen stroke too large", 4, PageBytes({{1, 0, 0}, {2, 700, 0}, {3, 700, 0}}), "無効データ"},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        BuildPageIndex(ink_, *env_);
        const fs::path file = DeviceFolder(c.category - 1) / "Page070601-0001.dat";
        WriteFile(file, c.bytes);
        ink_.browserCategory = static_cast<std::int16_t>(c.category);
        // The index was built before the file was written, so the row is put in by hand.
        ink_.browserRows = {"Page070601-0001.dat"};
        ink_.listSelection = 0;
        ink_.penPointCount = 0;
        OpenPageFile(ink_, *env_);
        EXPECT_EQ(boxes_, std::vector<std::string>{c.title}) << c.what;
        EXPECT_EQ(ink_.penPointCount, 0) << c.what;  // nothing replayed
        // Compares the raw bytes, since repairs made while checking must stay in memory and never
        // reach the file.
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.bytes) << c.what;
        // Leaves the folder without this page before the next case rebuilds the index.
        fs::remove(file);
    }
}

// A Tablet page with codes the replay does not know opens; the replay
// passes over them.
TEST_F(PageFile, AnUnknownPointCodeInATabletPageIsPassedOver) {
    const fs::path file = DeviceFolder(2) / "Page070601-0001.dat";
    WriteFile(file, PageBytes({{1, 10, 10}, {2, 20, 20}, {7, 99, 99}, {2, 30, 30}, {0, 5, 5}, {3, 0, 0}}));
    OpenFromBrowser(3, "Page070601-0001.dat");
    EXPECT_TRUE(boxes_.empty());
    // Codes 7 and 0 add no record and do not move the last point either: the PenUp lands on (30,
    // 30), not on (5, 5).
    EXPECT_EQ(Records(ink_.penPoints), (std::vector<PenPoint>{{1, 10, 10}, {2, 20, 20}, {2, 30, 30}, {3, 30, 30}}));
}

// A page file is measured before it is read: one of more records than the
// stroke buffer holds, here a sparse file of 100 GB, is refused with the
// invalid-data box, unread.
TEST_F(PageFile, APageLongerThanTheBufferIsRefusedUnread) {
    const fs::path file = DeviceFolder(2) / "Page070601-0001.dat";
    const std::string page = PageBytes({{1, 100, 100}, {2, 110, 110}, {3, 110, 110}});
    struct Case {
        const char* what;
        std::uint64_t size;
        PageCheck read;
    };
    // The limit lies between the first two sizes, at 6 bytes a record. Keep the 100 GB case last:
    // the checks after the loop open the file as that case left it.
    const Case cases[] = {
        {"500001 records", 6 * 500001ull, PageCheck::Ok},
        {"500002 records", 6 * 500002ull, PageCheck::TooLong},
        {"100 GB", 100ull << 30, PageCheck::TooLong},
    };
    for (const Case& c : cases) {
        WriteFile(file, page);
        fs::resize_file(file, c.size);  // zeros after the first stroke, no block on disk
        std::vector<std::int16_t> words;
        std::int32_t count = 0;
        EXPECT_EQ(ReadPageFile(file.string(), words, count), c.read) << c.what;
        if (c.read == PageCheck::Ok) {
            // The count is in 16-bit words, not records: 3000006 bytes give 1500003.
            EXPECT_EQ(static_cast<std::uint64_t>(count), c.size / 2) << c.what;
        }
    }
    OpenFromBrowser(3, "Page070601-0001.dat");
    EXPECT_EQ(boxes_, std::vector<std::string>{"無効データ"});
    EXPECT_EQ(ink_.penPointCount, 0);
    EXPECT_EQ(fs::file_size(file), 100ull << 30);
}

TEST_F(PageFile, NeverCreatesTheFileItWasAskedToRead) {
    BuildPageIndex(ink_, *env_);
    ink_.browserCategory = 3;
    ink_.listSelection = 0;
    // The first row names a file that does not exist, the second a link whose target does not
    // exist. Opening either with a mode that creates files would leave a new file in the folder or
    // at the link's target.
    for (const char* row : {"Page070601-0009.dat", "Page070601-0008.dat"}) {
        ink_.browserRows = {row};
        if (std::string(row).find("0008") != std::string::npos) {
            ASSERT_EQ(::symlink((root_ / "elsewhere.dat").c_str(), (DeviceFolder(2) / row).c_str()), 0);
        }
        boxes_.clear();
        OpenPageFile(ink_, *env_);
        EXPECT_EQ(boxes_, std::vector<std::string>{"データ無し"}) << row;
    }
    EXPECT_FALSE(fs::exists(DeviceFolder(2) / "Page070601-0009.dat"));
    EXPECT_FALSE(fs::exists(root_ / "elsewhere.dat"));
}

TEST_F(PageFile, CheckRepairsAndRangeEdges) {
    struct Case {
        const char* what;
        int category;
        std::vector<PenPoint> in, out;
    };
    // An upload page is shifted by x + 4850 and y - 900, then kept within x 0 to 9700; the airpen
    // y range ends at 8100. The appended {3, 0, 0} is shifted too, to (4850, -900), and stays
    // although its y is below 0. Stroke size counts both ends: x 0 to 700 is 701 units and is
    // dropped, y 7401 to 8100 is 700 and is kept.
    const Case cases[] = {
        {"end repair on an airpen upload page", 1, {{1, 0, 1000}, {2, 10, 1010}, {2, 20, 1020}},
         {{1, 4850, 100}, {2, 4860, 110}, {2, 4870, 120}, {3, 4850, -900}}},
        {"x edges of an upload page; a dropped PenUp hands its role on", 1,
         {{1, -4850, 900}, {2, -4851, 900}, {2, -4700, 900}, {2, -4200, 950}, {3, 4851, 900},
          {1, 4850, 900}, {2, 4800, 900}, {3, 4800, 900}},
         {{1, 0, 0}, {2, 150, 0}, {3, 650, 50}, {1, 9700, 0}, {2, 9650, 0}, {3, 9650, 0}}},
        {"y edges; a stroke 700 units tall is kept", 4,
         {{1, 0, 0}, {2, 0, -1}, {2, 698, 0}, {2, 0, 8101}, {3, 698, 0}, {1, 0, 8100}, {2, 0, 7401}, {3, 0, 7401}},
         {{1, 0, 0}, {2, 698, 0}, {3, 698, 0}, {1, 0, 8100}, {2, 0, 7401}, {3, 0, 7401}}},
        {"a stroke 701 units wide is dropped", 4, {{1, 0, 0}, {2, 700, 0}, {3, 700, 0}, {1, 5, 5}, {2, 6, 6}, {3, 6, 6}},
         {{1, 5, 5}, {2, 6, 6}, {3, 6, 6}}},
        {"Technote and Tablet pages are taken as they are", 2, {{2, -9999, 30000}, {1, 0, 0}, {3, 5, 5}},
         {{2, -9999, 30000}, {1, 0, 0}, {3, 5, 5}}},
        {"unknown point codes too, whatever their coordinates", 3, {{1, 1, 1}, {4, 2, 2}, {-7, -32768, 32767}, {3, 2, 2}},
         {{1, 1, 1}, {4, 2, 2}, {-7, -32768, 32767}, {3, 2, 2}}},
        {"an unknown last code gets the end record", 2, {{1, 1, 1}, {2, 2, 2}, {9, 3, 3}},
         {{1, 1, 1}, {2, 2, 2}, {9, 3, 3}, {3, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<std::int16_t> w = Words(c.in);
        // Goes in as the words of the points without the spare ones, and comes back as the length
        // after drops and repairs.
        std::int32_t count = static_cast<std::int32_t>(c.in.size() * 3);
        const PageCheck r = CheckPageWords(ink_, c.category, w, count);
        const std::vector<std::int16_t> expect = Words(c.out);
        EXPECT_EQ(r, PageCheck::Ok) << c.what;
        // Comparing just the counted words checks the new count as well, since a wrong one gives
        // vectors of different length.
        EXPECT_EQ(std::vector<std::int16_t>(w.begin(), w.begin() + count),
                  std::vector<std::int16_t>(expect.begin(), expect.end() - 10))
            << c.what;
    }
}

}  // namespace
}  // namespace inkmoor::ink::testing
