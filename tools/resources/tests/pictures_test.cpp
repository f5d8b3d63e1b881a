/*
 * Checks the drawn pictures pixel by pixel, chiefly that the manual's pictures match the
 * application's strips. The application's bitmaps and the manual's files are each drawn once, on
 * first use, and the tests share them read-only, so a test that paints works on a copy or a
 * surface of its own. Pictures with a key colour go through one helper that compares them with a
 * block of a strip. The eraser cursor is checked as raw file bytes instead.
 */
#include <gtest/gtest.h>

#include "pictures.h"

using namespace pictures;
using platform::ColorRef;
using platform::Rgb;
using platform::Surface;

namespace {

const std::map<std::string, Surface>& App() {
    static const auto bitmaps = AppBitmaps();
    return bitmaps;
}
const std::map<std::string, Surface>& Manual() {
    static const auto files = ManualPictures();
    return files;
}

}  // namespace

TEST(AppPictures, EveryResourceHasItsSize) {
    const std::map<std::string, QSize> sizes = {
        {"TOLMO", {213, 135}},   {"HIZUKE", {22, 20}},    {"ICON3", {40, 40}},     {"DANRAKU1", {10, 10}},
        {"AIRPEN", {24, 24}},    {"TECHNOTE", {22, 22}},  {"WACOM", {24, 24}},     {"AIRPENT", {24, 24}},
        {"AIRPEN1", {180, 15}},  {"TECHNOT1", {180, 15}}, {"WACOM1", {180, 15}},   {"AIRPENT1", {180, 15}},
        {"AIRPEN2", {180, 15}},  {"TECHNOT2", {180, 15}}, {"WACOM2", {180, 15}},   {"AIRPENT2", {180, 15}},
        {"MENUBARP", {40, 288}}, {"KESIGOMU", {20, 20}},  {"GRAPH1", {20, 20}},    {"AIRPENM", {20, 20}},
        {"TECHNOTM", {20, 20}},  {"TEXT", {20, 20}},      {"GRAPH", {22, 22}},     {"MENUBARQ", {1024, 28}},
        {"HOZONMSI", {46, 20}},  {"HOZONMNI", {46, 20}},  {"GRADPAT4", {133, 48}}, {"JYUNB", {306, 64}},
        {"DSP", {32, 32}},       {"INPUT", {32, 32}},     {"ICHIRAN1", {32, 32}}};
    // Equal counts together with the lookup of each name below rule out both a missing resource
    // and an extra one, so a new bitmap needs an entry in this table.
    ASSERT_EQ(App().size(), sizes.size());
    for (const auto& [name, size] : sizes) {
        ASSERT_TRUE(App().count(name)) << name;
        EXPECT_EQ(App().at(name).Rect().size(), size) << name;
    }
}

TEST(AppPictures, CommandStripSurvivesItsHighlightAndPressedLook) {
    const Surface& strip = App().at("MENUBARP");
    // Background everywhere but the ten icon squares.
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The test y >= 8 is needed because the remainder of a negative number is negative: y
            // = 7 gives -1, which would pass as < 20. The last icon starts at 8 + 28 * 9 = 260 and
            // ends at 279.
            const bool icon = x >= 8 && x <= 27 && y >= 8 && y <= 279 && (y - 8) % 28 < 20;
            if (!icon) {
                ASSERT_EQ(strip.Pixel(x, y), kStripBack) << x << "," << y;
            }
        }
    }
    // Highlight (or press) a row and take the highlight away again, as the
    // strip does: the icon must come back unchanged.
    for (ColorRef look : {kHighlight, kPressed})
        for (int row = 0; row < 10; ++row) {
            Surface s = strip;
            // The row's block is 28 x 28 with the icon inset by 4, so rows 0 and 1 cover y 4 to 31
            // and 32 to 59 without overlapping.
            const int top = MenuPictureY(row);
            int recoloured = 0;
            for (int y = top - 4; y <= top + 23; ++y)
                for (int x = 4; x <= 31; ++x)
                    if (s.Pixel(x, y) == kStripBack) s.SetPixel(x, y, look), ++recoloured;
            // The frame around the icon alone gives 784 - 400 = 384 pixels, so a greater count
            // means that some background inside the icon square was recoloured too.
            EXPECT_GT(recoloured, 28 * 28 - 400);
            for (int y = top - 4; y <= top + 23; ++y)
                for (int x = 4; x <= 31; ++x)
                    if (s.Pixel(x, y) == kHighlight || s.Pixel(x, y) == kPressed) s.SetPixel(x, y, kStripBack);
            // An icon pixel that already had either look's colour would have been turned into
            // background by the loop above, and the strips would differ here.
            EXPECT_TRUE(s == strip) << "row " << row;
        }
    EXPECT_TRUE(App().at("KESIGOMU") == strip.Copy(8, MenuPictureY(7), 20, 20));
}

TEST(ManualPictures, CommandPicturesAreTheStripsOwn) {
    const char* names[10] = {"upld.bmp",     "upload.bmp",   "erase.bmp",    "clcopy.bmp", "hozon.bmp",
                             "cleaqr.bmp",   "ichiran1.bmp", "kesigomu.bmp", "quest1.bmp", "end.bmp"};
    // The names stand in the order of the strip's rows, since the index k also picks the row.
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(Manual().at(names[k]) == App().at("MENUBARP").Copy(8, MenuPictureY(k), 20, 20)) << names[k];
    EXPECT_EQ(Manual().size(), 17u);
}

// A keyed picture shows, wherever it is not the key, the pixels of the
// strip's block; where it is the key, the strip shows its own background.
void ExpectKeyedEqual(const std::string& file, ColorRef key, const Surface& strip, int sx, int sy,
                      const std::function<ColorRef(int, int)>& back) {
    const Surface& pic = Manual().at(file);
    int drawn = 0;
    for (int j = 0; j < pic.Height(); ++j)
        for (int i = 0; i < pic.Width(); ++i) {
            // Key pixels are checked too, so a part of the strip's drawing that the picture lacks
            // is also found.
            if (pic.Pixel(i, j) == key) {
                EXPECT_EQ(strip.Pixel(sx + i, sy + j), back(sx + i, sy + j)) << file << " " << i << "," << j;
            } else {
                ++drawn;
                EXPECT_EQ(pic.Pixel(i, j), strip.Pixel(sx + i, sy + j)) << file << " " << i << "," << j;
            }
        }
    // Guards against a picture that is nearly all key, which would compare almost nothing; a 25 x
    // 20 picture needs more than 125 drawn pixels.
    EXPECT_GT(drawn, pic.Width() * pic.Height() / 4) << file;
}

TEST(ManualPictures, ToolStripPicturesAreTheStripsOwnUnderTheirKeys) {
    using P = ToolStripPlaces;
    const Surface& strip = App().at("MENUBARQ");
    // Takes the strip's last column as the background for the whole row, which holds only while
    // the background varies with y alone and nothing is drawn in that column.
    auto gradient = [&](int, int y) { return strip.Pixel(1023, y); };
    ExpectKeyedEqual("wcopy.bmp", Rgb(255, 255, 255), strip, P::kCopyX, P::kCopyY, gradient);
    ExpectKeyedEqual("clickad.bmp", Rgb(0, 255, 0), strip, P::kClickDragX, P::kClickDragY, gradient);
    ExpectKeyedEqual("cleaqr1.bmp", Rgb(255, 0, 0), strip, P::kClearX, P::kClearY, gradient);
    const Surface& save = App().at("HOZONMSI");
    ExpectKeyedEqual("hozonms.bmp", Rgb(255, 0, 0), save, 0, 0, [&](int, int y) { return save.Pixel(45, y); });
    EXPECT_EQ(Manual().at("rotate2.bmp").Rect().size(), QSize(25, 25));
    EXPECT_EQ(Manual().at("cleaqr1.bmp").Rect().size(), QSize(25, 20));

    // The rotate picture: the disc under the arrow, both as the strip shows them.
    Surface rotate(25, 25, Rgb(1, 2, 3));
    // The disc goes first so that the arrow covers it. Pixels still of the fill colour (1, 2, 3)
    // belong to neither and are skipped in the comparison.
    rotate.DiscBlit(Manual().at("girishab.bmp"), 2, 2);
    rotate.KeyBlit(Manual().at("rotate2.bmp"), 0, 0, 25, 25, 0, 0, Rgb(255, 0, 0));
    for (int j = 0; j < 25; ++j) {
        for (int i = 0; i < 25; ++i) {
            if (rotate.Pixel(i, j) != Rgb(1, 2, 3)) {
                EXPECT_EQ(rotate.Pixel(i, j), strip.Pixel(P::kRotateX + i, P::kRotateY + j)) << i << "," << j;
            }
        }
    }

    // The recognise disc: the strip's disc wherever its red letter is not.
    Surface disc(20, 20, Rgb(1, 2, 3));
    disc.DiscBlit(Manual().at("kigoub.bmp"), 0, 0);
    int letter = 0;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const ColorRef s = strip.Pixel(P::kRecogniseDiscX + i, P::kRecogniseDiscY + j);
            if (disc.Pixel(i, j) == Rgb(1, 2, 3)) continue;
            // Red pixels of the strip over the disc count as the letter and are not compared; the
            // count afterwards makes sure that a letter is really there.
            if (s == Rgb(255, 0, 0))
                ++letter;
            else
                EXPECT_EQ(disc.Pixel(i, j), s) << i << "," << j;
        }
    EXPECT_GT(letter, 20);
}

TEST(AppPictures, CursorFileIsA32By32CursorWhoseRubbedSquareIsDrawn) {
    const std::string ico = EraserCursorIco();
    // The file header, one directory entry, the bitmap header, 32-bit pixels and a 1-bit mask make
    // 4286 bytes. This must hold before the fixed offsets below are read.
    ASSERT_EQ(ico.size(), 6u + 16u + 40u + 32u * 32u * 4u + 32u * 4u);
    EXPECT_EQ(ico[2], 2);  // a cursor file: its directory holds the hot spot
    EXPECT_EQ(static_cast<unsigned char>(ico[6]), 32);
    // The directory entry starts at byte 6 and holds the hot spot in two 16-bit fields, at bytes
    // 10 and 12; their low bytes are compared.
    EXPECT_EQ(ico[10], kEraserHotSpotX);
    EXPECT_EQ(ico[12], kEraserHotSpotY);
    EXPECT_EQ(ico[22], 40);
    // The eraser rubs 14 to 18 pixels right of and below the hot spot: the
    // picture is drawn there (rows stored bottom up, alpha last).
    auto alpha = [&](int x, int y) { return static_cast<unsigned char>(ico[62 + ((31 - y) * 32 + x) * 4 + 3]); };
    for (int dy = 14; dy <= 18; ++dy)
        for (int dx = 14; dx <= 18; ++dx) EXPECT_EQ(alpha(kEraserHotSpotX + dx, kEraserHotSpotY + dy), 255) << dx << "," << dy;
}
