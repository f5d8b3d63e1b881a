// The exports of libSorvan.so on the real recognition library.
#include <gtest/gtest.h>

#include <vector>

#include "Sorvan.h"
#include "seed_tree.h"

namespace {

using scrivan::testing::Ink;
using scrivan::testing::SeedTree;
using scrivan::testing::TempTree;

// The library's open state belongs to the process, not to a handle, so this test relies on no
// other test leaving it open. The values -7 and 0x7f are markers showing that a refused call
// leaves the caller's outputs untouched.
TEST(SorvanExports, ClosedLibraryAndFailedOpen) {
    Ink ink;
    ink.Line(0, 0, 40, 40).Line(60, 0, 100, 40);
    int cpl = -7, lines = -7;
    std::vector<char> out(SORVAN_TEXT_CAPACITY, '\x7f');
    EXPECT_EQ(Sorvan_Exe(ink.count(), ink.data(), &cpl, &lines, out.data()), -1);
    EXPECT_EQ(cpl, -7);
    EXPECT_EQ(out[0], '\x7f');
    EXPECT_EQ(Sorvan_Close(), -1);

    TempTree empty;  // no data files
    EXPECT_EQ(Sorvan_Open(empty.sjisBase().c_str()), -11);
    // A failed open must leave the library closed.
    EXPECT_EQ(Sorvan_Exe(ink.count(), ink.data(), &cpl, &lines, out.data()), -1);
    EXPECT_EQ(Sorvan_Open(nullptr), -11);
}

TEST(SorvanExports, SmokeOnASeedTree) {
    TempTree tree;
    SeedTree seed;
    Ink one;
    one.Stroke({{0, 50}, {33, 51}, {66, 52}, {100, 50}, {100, 50}});
    seed.AddPattern(one.points(), 0x88EA);  // 一
    ASSERT_TRUE(seed.Write(tree.root()));

    ASSERT_GE(Sorvan_Open(tree.sjisBase().c_str()), 0);
    // The second open is refused, but the first stays in force: the recognition below still works.
    EXPECT_EQ(Sorvan_Open(tree.sjisBase().c_str()), -20);

    Ink page;
    page.Stroke({{0, 50}, {33, 51}, {66, 52}, {100, 50}, {100, 50}});
    int cpl = 0, lines = 0;
    std::vector<char> out(SORVAN_TEXT_CAPACITY, '\x7f');
    ASSERT_EQ(Sorvan_Exe(page.count(), page.data(), &cpl, &lines, out.data()), 1);
    EXPECT_EQ(cpl, 1);
    EXPECT_EQ(lines, 1);
    // The two-byte code is stored high byte first; the cast is needed because plain char may be
    // signed and 0x88 would then compare as negative.
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x88);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xEA);
    EXPECT_EQ(out[2], '\0');

    // Three records are below the minimum of four.
    EXPECT_EQ(Sorvan_Exe(3, page.data(), &cpl, &lines, out.data()), -5);
    EXPECT_EQ(Sorvan_Close(), 1);
    EXPECT_EQ(Sorvan_Exe(page.count(), page.data(), &cpl, &lines, out.data()), -1);
    ASSERT_GE(Sorvan_Open(tree.sjisBase().c_str()), 0);  // opens again after a close
    EXPECT_EQ(Sorvan_Close(), 1);
}

}  // namespace
