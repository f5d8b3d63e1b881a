/*
 * Checks the manual's page pictures in two ways: the BMP files in MANUAL_PAGES_DIR are read back,
 * and the pages are drawn again in this process and compared with them. Pages() draws the set on
 * first use and keeps it, so the tests share one read-only copy of the pictures and of the
 * recorded text lines. The lines serve the checks of position, width and weight; the pixels serve
 * those of ink, colours and picture placement, with the source pictures as reference.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "pages.h"
#include "platform/window/bmp_file.h"
#include "platform/window/runtime_error.h"

using namespace manualgen;
using platform::ColorRef;
using platform::Rgb;
using platform::Surface;

namespace {

// A file that cannot be opened gives an empty vector rather than an error; in the header test the
// size assertion then fails and names the file.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Draws every page once, as the build does.
struct DrawnPage {
    Surface page;
    std::vector<PageCanvas::DrawnLine> lines;
};
// The static is filled by the first call and kept to the end of the process. One canvas serves all
// pages, so each picture and its lines are stored before the next page is drawn.
const std::vector<DrawnPage>& Pages() {
    static const std::vector<DrawnPage> pages = [] {
        std::vector<DrawnPage> v;
        PageCanvas canvas(MANUAL_PICTURES_DIR);
        for (int p = 0; p < kPageCount; ++p) {
            DrawPage(canvas, p);
            v.push_back({canvas.Page(), canvas.Lines()});
        }
        return v;
    }();
    return pages;
}

Surface Picture(const std::string& name) { return platform::LoadBmpFile(std::string(MANUAL_PICTURES_DIR) + "/" + name); }

// Keeps the order of drawing, so a comparison also fails when two lines change places.
std::vector<int> Ys(const DrawnPage& p) {
    std::vector<int> ys;
    for (const auto& l : p.lines) ys.push_back(l.y);
    return ys;
}

// Steps(30, 18, 8) gives 30, 48 and so on up to 156: count is the number of values, not of gaps.
std::vector<int> Steps(int first, int step, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i * step);
    return v;
}

// Appends without sorting, so a list can follow the drawing order even where y falls back, as in
// 252, 248 on page 3.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

}  // namespace

TEST(PageFiles, HeadersAndSizesAreExactAndTheBuildMatchesARedraw) {
    // The header depends on the size and format and not on the pixels, so an empty page supplies
    // the expected 54 bytes.
    const auto blank = platform::EncodeBmp(Surface(kPageSide, kPageSide, kPageBackground));
    for (int p = 0; p <= kPageCount; ++p) {
        const std::string name = p < kPageCount ? PageFileName(p) : "IMRES7.bmp";
        const auto bytes = ReadFile(std::string(MANUAL_PAGES_DIR) + "/" + name);
        // A row of 502 pixels takes 1506 bytes, padded to 1508; 502 rows make 757016, and the
        // header's 54 bytes bring that to 757070. The assertion ends the test before shorter data
        // is compared or decoded.
        ASSERT_EQ(bytes.size(), 757070u) << name;
        EXPECT_TRUE(std::equal(blank.begin(), blank.begin() + 54, bytes.begin())) << name;
        if (p < kPageCount) {
            EXPECT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size()) == Pages()[p].page) << name;
        }
    }
}

// Column x of the capture is compared with column x - 20 of the page, so the page's columns 482 to
// 501 fall outside the capture. Only even rows are read.
TEST(PageFiles, CaptureIsTheLastPageTwentyPixelsFurtherRight) {
    const auto bytes = ReadFile(std::string(MANUAL_PAGES_DIR) + "/IMRES7.bmp");
    const Surface capture = platform::DecodeBmp(bytes.data(), bytes.size());
    const Surface& last = Pages()[5].page;
    for (int y = 0; y < kPageSide; y += 2) {
        for (int x = 0; x < 20; ++x) ASSERT_EQ(capture.Pixel(x, y), kPageBackground);
        for (int x = 20; x < kPageSide; ++x) ASSERT_EQ(capture.Pixel(x, y), last.Pixel(x - 20, y)) << x << "," << y;
    }
}

TEST(Pages, LinesStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(Ys(Pages()[0]), Join({{10}, Steps(30, 18, 8), {178}, Steps(198, 18, 2), Steps(236, 18, 2), Steps(274, 18, 2),
                                     Steps(312, 18, 2), Steps(350, 18, 2), Steps(388, 18, 2), {426, 448, 466, 484}}));
    EXPECT_EQ(Ys(Pages()[1]), Join({Steps(0, 18, 8), {150}, Steps(172, 18, 5), {272, 298, 318, 340, 360, 380, 400, 424},
                                     {445, 464, 483}}));
    EXPECT_EQ(Ys(Pages()[2]), Join({{0, 18, 42}, Steps(62, 18, 3), {124}, Steps(144, 18, 4), {226, 244, 272},
                                     Steps(292, 18, 3), {356}, Steps(376, 18, 3), {440, 458, 484}}));
    // The letter R of the recognise picture (y 248) is a line of its own.
    EXPECT_EQ(Ys(Pages()[3]), Join({{0, 24, 44, 72, 92, 120, 140, 168}, Steps(188, 18, 3), {252, 248},
                                     Steps(272, 18, 4), {354, 374, 402}, Steps(423, 19, 4)}));
    EXPECT_EQ(Ys(Pages()[4]), Join({{4, 20}, Steps(40, 18, 4), Steps(114, 18, 4), Steps(190, 18, 5), {290, 310, 336},
                                     Steps(356, 18, 4), {440, 461, 481}}));
    EXPECT_EQ(Ys(Pages()[5]), Join({Steps(0, 18, 3), {60}, Steps(80, 18, 4)}));
    for (const auto& page : Pages())
        for (const auto& l : page.lines) {
            // The end of a line may touch the right edge exactly, hence less or equal.
            EXPECT_LE(l.x + platform::CellFont::TextWidth(l.text, l.style), kPageSide) << l.text;
            const bool heading = l.style.size == 16 || l.style.size == 17;  // headings and the letter R
            // Size and weight must agree in both directions: a bold line of body size fails just
            // as a heading that is not bold.
            EXPECT_EQ(heading, l.style.bold) << l.text;
        }
}

// A pixel that differs from the background must lie in a picture or in the rows of a recorded
// line. Outside the pictures it must also be pure black, so grey from smoothed letters would fail.
TEST(Pages, InkLiesOnlyInLineRowsAndPictures) {
    // Keyed by page number; a page without an entry has no pictures. QRect::contains includes the
    // edges, so QRect(46, 38, 20, 20) covers columns 46 to 65 and rows 38 to 57.
    const std::map<int, std::vector<QRect>> pictures = {
        {2, {QRect(46, 38, 20, 20), QRect(46, 120, 20, 20), QRect(46, 222, 20, 20), QRect(46, 268, 20, 20),
             QRect(46, 352, 20, 20), QRect(46, 436, 20, 20), QRect(46, 480, 20, 20)}},
        {3, {QRect(46, 20, 20, 20), QRect(46, 68, 20, 20), QRect(46, 116, 20, 20), QRect(50, 248, 20, 20),
             QRect(46, 352, 20, 20), QRect(44, 398, 25, 25)}},
        {4, {QRect(46, 0, 20, 20), QRect(46, 286, 25, 20), QRect(46, 332, 20, 20)}}};
    for (int p = 0; p < kPageCount; ++p) {
        const DrawnPage& page = Pages()[p];
        // A line of size 14 at y 30 owns rows 30 to 42, one row fewer than its size.
        std::set<int> text_rows;
        for (const auto& l : page.lines)
            for (int y = l.y; y <= l.y + l.style.size - 2; ++y) text_rows.insert(y);
        const auto pics = pictures.count(p) ? pictures.at(p) : std::vector<QRect>{};
        std::set<int> inked_rows;
        for (int y = 0; y < kPageSide; ++y)
            for (int x = 0; x < kPageSide; ++x) {
                const ColorRef c = page.page.Pixel(x, y);
                if (c == kPageBackground) continue;
                bool in_picture = false;
                for (const QRect& r : pics) in_picture |= r.contains(x, y);
                if (!in_picture) {
                    ASSERT_TRUE(text_rows.count(y)) << "page " << p << " ink outside the lines at " << x << "," << y;
                    ASSERT_EQ(c, platform::kBlack) << "page " << p << " at " << x << "," << y;
                    inked_rows.insert(y);
                }
            }
        // Every line has ink.
        for (const auto& l : page.lines) {
            bool ink = false;
            for (int y = l.y; y <= l.y + l.style.size - 2; ++y) ink |= inked_rows.count(y) > 0;
            // The letter R stands inside a picture rectangle, whose pixels are left out of
            // inked_rows, so it is excused.
            EXPECT_TRUE(ink || l.text == "R") << "page " << p << " line at " << l.y;
        }
    }
    // The last ink of pages 0 and 5.
    for (auto [p, last] : {std::pair{0, 496}, std::pair{5, 147}})
        for (int y = last + 1; y < kPageSide; ++y)
            for (int x = 0; x < kPageSide; ++x) ASSERT_EQ(Pages()[p].page.Pixel(x, y), kPageBackground) << p;
}

// The page must show the picture's own pixels, except that the page background shows through
// wherever a keyed picture has its key colour.
TEST(Pages, PicturesEqualTheirFilesUnderTheirKeys) {
    // key has no effect while keyed is false; such a picture is copied as a full rectangle.
    struct Put { int page; const char* file; int x, y; ColorRef key; bool keyed; };
    const Put puts[] = {
        {2, "upld.bmp", 46, 38, 0, false},       {2, "upload.bmp", 46, 120, 0, false},
        {2, "erase.bmp", 46, 222, 0, false},     {2, "clcopy.bmp", 46, 268, 0, false},
        {2, "hozon.bmp", 46, 352, 0, false},     {2, "cleaqr.bmp", 46, 436, 0, false},
        {2, "ichiran1.bmp", 46, 480, 0, false},  {3, "kesigomu.bmp", 46, 20, 0, false},
        {3, "quest1.bmp", 46, 68, 0, false},     {3, "end.bmp", 46, 116, 0, false},
        {3, "wcopy.bmp", 46, 352, Rgb(255, 255, 255), true},
        {4, "clickad.bmp", 46, 0, Rgb(0, 255, 0), true},
        {4, "cleaqr1.bmp", 46, 286, Rgb(255, 0, 0), true},
        {4, "hozonms.bmp", 46, 332, Rgb(255, 0, 0), true},
    };
    for (const Put& put : puts) {
        const Surface pic = Picture(put.file);
        const Surface& page = Pages()[put.page].page;
        int keyed = 0;
        for (int j = 0; j < pic.Height(); ++j)
            for (int i = 0; i < pic.Width(); ++i) {
                const bool key = put.keyed && pic.Pixel(i, j) == put.key;
                keyed += key;
                ASSERT_EQ(page.Pixel(put.x + i, put.y + j), key ? kPageBackground : pic.Pixel(i, j))
                    << put.file << " " << i << "," << j;
            }
        // At least one key pixel must occur, or the test would pass without having tried the
        // transparency.
        if (put.keyed) {
            EXPECT_GT(keyed, 0) << put.file;
        }
    }
}

TEST(Pages, DiscCopiesTakeExactly276PixelsAndTheArrowCoversItsDisc) {
    const Surface& page = Pages()[3].page;
    // Recognise: the disc, and the red letter over it.
    const Surface disc = Picture("kigoub.bmp");
    int copied = 0, letter = 0;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const ColorRef c = page.Pixel(50 + i, 248 + j);
            // The centre lies between pixels, at 9.5, so the coordinates are doubled to stay
            // whole. i = 1, j = 9 gives 289 + 1 = 290, within 361; i = 0 gives 361 plus at least 1
            // and is outside for every j.
            const bool inside = (2 * i - 19) * (2 * i - 19) + (2 * j - 19) * (2 * j - 19) <= 19 * 19;
            if (!inside) {
                EXPECT_EQ(c, kPageBackground) << i << "," << j;
            } else if (c == Rgb(255, 0, 0)) {
                ++letter;
            } else {
                EXPECT_EQ(c, disc.Pixel(i, j));
                ++copied;
            }
        }
    // Each pixel inside the circle goes to one of the two counters, so the sum is the circle's
    // area: 69 pixels in each quarter.
    EXPECT_EQ(copied + letter, 276);
    EXPECT_GT(letter, 20);
    EXPECT_GT(copied, letter);

    // Rotate: the arrow wherever it is not red, the disc elsewhere inside it.
    const Surface arrow = Picture("rotate2.bmp"), blue = Picture("girishab.bmp");
    int disc_pixels = 0;
    for (int j = 0; j < 25; ++j)
        for (int i = 0; i < 25; ++i) {
            const ColorRef c = page.Pixel(44 + i, 398 + j);
            // Red is the arrow's key colour. Its other pixels cover whatever lies below, so they
            // are settled before the disc is considered.
            if (arrow.Pixel(i, j) != Rgb(255, 0, 0)) {
                EXPECT_EQ(c, arrow.Pixel(i, j));
                continue;
            }
            // The disc's corner is two pixels right of and below the arrow's, at 46, 400.
            const int di = i - 2, dj = j - 2;
            const bool inside = di >= 0 && dj >= 0 && di < 20 && dj < 20 &&
                                (2 * di - 19) * (2 * di - 19) + (2 * dj - 19) * (2 * dj - 19) <= 19 * 19;
            EXPECT_EQ(c, inside ? blue.Pixel(di, dj) : kPageBackground) << i << "," << j;
            disc_pixels += inside;
        }
    EXPECT_GT(disc_pixels, 100);
}

TEST(Pages, OnlyTheHeadingsAreBoldAndPagesWithoutPicturesHaveTwoColours) {
    for (int p : {0, 1, 5}) {
        std::set<ColorRef> colours;
        for (int y = 0; y < kPageSide; ++y)
            for (int x = 0; x < kPageSide; ++x) colours.insert(Pages()[p].page.Pixel(x, y));
        // The set must match exactly: a third colour would mean smoothed text, and a missing black
        // an empty page.
        EXPECT_EQ(colours, (std::set<ColorRef>{kPageBackground, platform::kBlack})) << p;
    }
    int bold = 0;
    for (const auto& page : Pages())
        for (const auto& l : page.lines) bold += l.style.bold;
    EXPECT_EQ(bold, 5);  // title, Inkmoor heading, two registration headings, and the letter R
}

// The two blank strings indent the first and the following lines and count towards the 14 units.
// Sorvan.dll needs ten, so after the indent of four it just fits on a line.
TEST(WrapText, KeepsWordsWholeAndPunctuationInPlace) {
    const auto lines = WrapText("あいうえお、かきくけこ。Sorvan.dll は「文字」です。", "  ", "    ", 14);
    for (const auto& l : lines) {
        EXPECT_LE(platform::CellFont::HalfWidthUnits(l), 14) << l;
        // Without the trim the indent would hide a punctuation mark at the start of the line.
        const QString q = QString::fromStdString(l).trimmed();
        EXPECT_FALSE(q.startsWith("、") || q.startsWith("。") || q.startsWith("」")) << l;
        EXPECT_FALSE(q.endsWith("「")) << l;
    }
    bool word = false;
    for (const auto& l : lines) word |= l.find("Sorvan.dll") != std::string::npos;
    EXPECT_TRUE(word);
    EXPECT_EQ(lines.front().substr(0, 2), "  ");
    EXPECT_EQ(lines.back().substr(0, 4), "    ");
}

// Pictures are looked for when a page is drawn, not when the canvas is made. Page 5 has none, so
// it can still be drawn on the same canvas after page 2 has failed.
TEST(Pages, MissingPictureIsAnError) {
    PageCanvas canvas("/nonexistent");
    EXPECT_THROW(DrawPage(canvas, 2), platform::RuntimeError);
    EXPECT_NO_THROW(DrawPage(canvas, 5));
}
