// Building the whole recognition data tree from the stroke corpus.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "databuild/training.h"
#include "kanjivg/corpus.h"

namespace databuild {

inline constexpr std::uint32_t kNetSeedSpace = 2;

// Reads with the recognition library on a data tree: the build files the
// pair dictionary under what the library reads for each part alone.
class PartReader {
public:
    virtual ~PartReader() = default;
    // Opens the library on the tree in `folder` (UTF-8, ending in '/').
    virtual bool Open(const std::string& folder) = 0;
    // The first candidate's code, 0 when the points read as no single character.
    virtual std::uint16_t Read(const std::vector<PenPoint>& points) = 0;
    virtual void Close() = 0;
};

// The most records a pair dictionary may hold: readers index it with a
// signed 16-bit number.
inline constexpr std::size_t kMaxPairEntries = 32767;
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
    // When given, the horizontal pair dictionary is also filed under the
    // library's readings of the parts (ReadingPairs), read on the new tree.
    PartReader* partReader = nullptr;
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
