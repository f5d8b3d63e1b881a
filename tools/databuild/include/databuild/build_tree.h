// Building the whole recognition data tree from the stroke corpus.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "databuild/training.h"
#include "kanjivg/corpus.h"

namespace databuild {

inline constexpr std::uint32_t kNetSeedSpace = 2;
inline constexpr double kPruneDistance = 4.0;

struct BuildOptions {
    std::string outDir;  // receives その他テーブル, 文字認識ライブラリ, ...
    bool full = true;    // every character, or the quick subset
    // When not empty, only these characters (UTF-8) are trained: a tree
    // that knows exactly the characters another recogniser was trained on.
    std::set<std::string> only;
    int threads = 2;
    VariantPlan plan;
    // Near-twin patterns of one kanji within this mean distance per feature
    // value of a kept one are not stored (0 keeps every pattern): many
    // variants, swapped pairs above all, barely move the features, and the
    // room they leave can pay for more variants.
    double pruneDistance = kPruneDistance;
    int netExamplesPerChar = 60;
    int netEpochs = 20;
    bool quiet = false;
};

struct BuildReport {
    size_t characters = 0, patterns = 0, codes = 0, horizontalPairs = 0, verticalPairs = 0;
};

// Builds every table and writes the tree; false, with `error`, when the
// tree could not be written (the previous tree is then left as it was, or,
// when the failure came while moving folders, without its code tables so
// that the library refuses it).
bool BuildTree(const kanjivg::Corpus& corpus, const BuildOptions& options, BuildReport* report, std::string* error);

}  // namespace databuild
