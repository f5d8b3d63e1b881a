// A test of pages read through libSorvan.so on the data tree the build
// made: the KanjiVG corpus loaded once for the suite, the library opened for
// each test; skipped where the tree lacks the pages' characters.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Sorvan.h"
#include "kanjivg/corpus.h"
#include "platform/sjis.h"

class SorvanPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        loaded_ = kanjivg::LoadCorpus(PAGEGEN_KANJIVG, &corpus_, &error);
    }
    void SetUp() override {
        if (!SCRIVAN_FULL_DATA) GTEST_SKIP() << "the subset data tree lacks the pages' kanji";
        if (!std::filesystem::exists(std::string(SCRIVAN_DATA_DIR) + "/その他テーブル"))
            GTEST_SKIP() << "no data tree in " << SCRIVAN_DATA_DIR;
        ASSERT_TRUE(loaded_) << "KanjiVG archive " << PAGEGEN_KANJIVG;
        const auto base = platform::SjisFolder(std::string(SCRIVAN_DATA_DIR) + "/");
        ASSERT_TRUE(base);
        ASSERT_GE(Sorvan_Open(base->c_str()), 0);  // opens the recognition library too
    }
    void TearDown() override { Sorvan_Close(); }

    static inline kanjivg::Corpus corpus_;
    static inline bool loaded_ = false;
};
