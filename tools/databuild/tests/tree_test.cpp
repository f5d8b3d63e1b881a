/*
 * Builds complete data trees from a corpus of six simple characters and checks them from outside.
 * The recognition library must open a tree and read fresh variants of the characters, and two
 * builds of one corpus must agree byte for byte. The writer tests cover the staging folder, where
 * files wait until a commit, and what survives a rebuild. Trees live in named folders under the
 * test temp directory, and the library is one global instance that must be opened before
 * recognition and closed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ScrivanEx.h"
#include "databuild/build_tree.h"
#include "databuild/tree_writer.h"
#include "variants/variants.h"

using namespace databuild;
namespace fs = std::filesystem;

namespace {

kanjivg::CorpusChar Char(const char* ch, kanjivg::StrokeSet strokes) {
    kanjivg::CorpusChar c;
    c.code = kanjivg::SjisCodeOf(ch);
    c.utf8 = ch;
    c.strokes = std::move(strokes);
    return c;
}

kanjivg::Corpus SmallCorpus() {
    kanjivg::Corpus corpus;
    corpus.chars = {
        Char("一", {{{10, 55}, {99, 55}}}),
        Char("二", {{{25, 30}, {85, 30}}, {{10, 80}, {99, 80}}}),
        Char("十", {{{10, 50}, {99, 50}}, {{55, 5}, {55, 104}}}),
        Char("人", {{{55, 5}, {50, 50}, {10, 100}}, {{52, 45}, {99, 100}}}),
        Char("口", {{{20, 20}, {20, 90}}, {{20, 20}, {90, 20}, {90, 90}}, {{20, 90}, {90, 90}}}),
        Char("川", {{{25, 10}, {20, 90}}, {{55, 20}, {55, 80}}, {{85, 10}, {85, 100}}}),
    };
    // The list above is not in code order: 二 (0x93F1) stands before 十 (0x8F5C).
    std::sort(corpus.chars.begin(), corpus.chars.end(), [](auto& a, auto& b) { return a.code < b.code; });
    return corpus;
}

// Removes what an earlier run left but does not create the folder. The closing slash matters, as
// callers append names straight to the result.
std::string TempDir(const std::string& name) {
    const fs::path p = fs::path(testing::TempDir()) / name;
    fs::remove_all(p);
    return p.string() + "/";
}

}  // namespace

TEST(DataTree, TheLibraryOpensTheBuiltTreeAndReadsItsCharacters) {
    const std::string out = TempDir("tree-ok");
    BuildOptions options;
    options.outDir = out;
    options.quiet = true;
    options.netExamplesPerChar = 3;
    options.netEpochs = 1;
    std::string error;
    BuildReport report;
    ASSERT_TRUE(BuildTree(SmallCorpus(), options, &report, &error)) << error;
    EXPECT_EQ(report.characters, 6u);
    EXPECT_FALSE(fs::exists(out + ".scrivan-data-staging-" + std::to_string(::getpid())));
    ASSERT_EQ(Scrivan_Library_Open(out.c_str()), 1);
    Candidate cand[10] = {};
    const auto corpus = SmallCorpus();
    for (const auto& c : corpus.chars) {
        auto pts = variants::ToPenPoints(variants::MakeVariant(c.strokes, variants::Strength::Mild, 999), kTrainBox);
        ASSERT_EQ(Scrivan_Pattern_Recognition(static_cast<int>(pts.size()), pts.data(), cand), 1) << c.utf8;
        // The text holds the Shift-JIS code high byte first. Without the casts a signed char such
        // as 0x88 would become negative and fill the upper bits; with them 0x88 and 0xEA give
        // 0x88EA.
        const std::uint16_t got = static_cast<std::uint8_t>(cand[0].text[0]) << 8 | static_cast<std::uint8_t>(cand[0].text[1]);
        EXPECT_EQ(got, c.code) << c.utf8;
    }
    EXPECT_EQ(Scrivan_Library_Close(), 1);
}

TEST(DataTree, SameInputSameBytes) {
    BuildOptions options;
    options.quiet = true;
    options.netExamplesPerChar = 3;
    options.netEpochs = 1;
    std::string error;
    options.outDir = TempDir("tree-a");
    options.threads = 1;
    ASSERT_TRUE(BuildTree(SmallCorpus(), options, nullptr, &error)) << error;
    options.outDir = TempDir("tree-b");
    // Apart from the folder, the thread count is the one option that changes, so a result that
    // depends on how work is split shows up as differing bytes.
    options.threads = 3;
    ASSERT_TRUE(BuildTree(SmallCorpus(), options, nullptr, &error)) << error;
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(testing::TempDir()) / "tree-a")) {
        if (!e.is_regular_file()) continue;
        const auto other = fs::path(testing::TempDir()) / "tree-b" / fs::relative(e.path(), fs::path(testing::TempDir()) / "tree-a");
        // A file absent from tree-b leaves its stream unopened and reads as empty, so it fails the
        // comparison with a non-empty original.
        std::ifstream a(e.path(), std::ios::binary), b(other, std::ios::binary);
        const std::string da((std::istreambuf_iterator<char>(a)), {}), db((std::istreambuf_iterator<char>(b)), {});
        EXPECT_EQ(da, db) << e.path();
        ++files;
    }
    // Guards against a walk that finds few or no files and so compares nothing.
    EXPECT_GT(files, 40u);
}

TEST(TreeWriter, AnUnfinishedTreeNeverReplacesTheOldOne) {
    const std::string out = TempDir("tree-stage");
    {
        TreeWriter w(out);
        ASSERT_TRUE(w.begin());
        const std::vector<std::uint8_t> bytes = {1, 2};
        // The writer takes Shift-JIS names with a backslash between folder and file; on disk the
        // folder has a UTF-8 name, as the last test shows.
        ASSERT_TRUE(w.write("\x82\xBB\x82\xCC\x91\xBC\x83\x65\x81\x5B\x83\x75\x83\x8B\\x", bytes));  // その他テーブル\x
        EXPECT_TRUE(fs::exists(w.stagingDir()));
    }  // abandoned
    // Staging happens inside the output folder, so its being empty also shows that the destructor
    // removed the staged files.
    EXPECT_TRUE(fs::is_empty(out));
    // A build whose output folder cannot be made reports it and leaves nothing.
    BuildOptions options;
    // Linux does not let even root create folders under /proc, so this fails whoever runs the
    // test.
    options.outDir = "/proc/no-such-place/tree";
    options.quiet = true;
    options.netExamplesPerChar = 1;
    options.netEpochs = 1;
    std::string error;
    EXPECT_FALSE(BuildTree(SmallCorpus(), options, nullptr, &error));
    EXPECT_NE(error.find("/proc/no-such-place/tree"), std::string::npos) << error;
}

TEST(TreeWriter, CommitKeepsThePatternLogsOfTheHandwritingFolder) {
    const std::string out = TempDir("tree-logs");
    BuildOptions options;
    options.outDir = out;
    options.quiet = true;
    options.netExamplesPerChar = 1;
    options.netEpochs = 1;
    std::string error;
    ASSERT_TRUE(BuildTree(SmallCorpus(), options, nullptr, &error)) << error;
    const fs::path log = fs::path(out) / "手書き文字ﾃﾞｰﾀﾌｧｲﾙ" / "文字パターン070613";
    ASSERT_TRUE(fs::exists(log.parent_path()));
    // The temporary stream closes at the end of this statement, so the log is on disk before the
    // second build replaces the tree around it.
    std::ofstream(log) << "kept";
    ASSERT_TRUE(BuildTree(SmallCorpus(), options, nullptr, &error)) << error;
    EXPECT_TRUE(fs::exists(log));
    EXPECT_TRUE(fs::exists(fs::path(out) / "その他テーブル" / "sjistblEX"));
}
