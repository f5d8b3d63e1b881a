// scrivan-eval: accuracy of the recognition library on handwriting samples.
//
//   scrivan-eval [--data FOLDER] [--errors] [FILE.jsonl ...]
//       reads samples (standard input without files), recognises each and
//       prints top-1 and top-10 accuracy per category and the speed, and
//       "shape1", top-1 counted by shape (a small kana as its large form, a
//       look-alike as the code the segmentation maps it to); with
//       --errors every sample whose first candidate is wrong goes to the
//       error output as "miss: TRUTH -> FIRST CANDIDATE".
//   scrivan-eval --write-variants --kanjivg ARCHIVE.zip --strength mild|strong|joined|hand
//                [--per-char N] [--subset] [--out FILE.jsonl]
//       writes held-out handwriting variants of the corpus (seeds disjoint
//       from the training seeds) in the same format; hand: strong variants in
//       the hand of the writers of kana and digits (variants::WritersHand).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ScrivanEx.h"
#include "databuild/training.h"
#include "evaltool/jsonl.h"
#include "platform/module_path.h"
#include "tables.h"  // the segmentation's look-alike tables
#include "variants/hand.h"
#include "variants/rng.h"

namespace {

const char* CategoryName(std::uint16_t code) {
    if (code >= 0x829F && code <= 0x82F1) return "hiragana";
    if (code >= 0x8340 && code <= 0x8396) return "katakana";
    if (code >= 0x889F) return "kanji";
    return "other";
}

struct Tally {
    long n = 0, top1 = 0, top10 = 0, shape1 = 0;
};

std::uint16_t CandidateCode(const Candidate& c) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(c.text[0]) << 8 | static_cast<std::uint8_t>(c.text[1]));
}

// The shape a code is written in: the same for a small kana and its large
// form, for the look-alikes the segmentation maps to one code, and for the
// twins the data tree trains as one reading. The features keep neither
// size nor place, so only the segmentation's rules can tell these apart.
std::uint16_t ShapeOf(std::uint16_t code) {
    if (const std::uint16_t large = sorvan::LookUpPair(sorvan::SmallFormTable(), code)) code = large;
    return sorvan::CanonicalCode(databuild::TrainedAs(sorvan::CanonicalCode(code)));
}

int Usage() {
    std::fprintf(stderr,
                 "usage: scrivan-eval [--data FOLDER] [--errors] [FILE.jsonl ...]\n"
                 "       scrivan-eval --write-variants --kanjivg ARCHIVE.zip --strength mild|strong|joined|hand\n"
                 "                    [--per-char N] [--subset] [--out FILE.jsonl]\n");
    return 2;
}

int WriteVariants(const std::string& archive, const std::string& strengthName, int perChar, bool subset,
                  const std::string& outPath) {
    variants::Strength strength;
    std::uint32_t space;
    if (strengthName == "mild") strength = variants::Strength::Mild, space = 0;
    else if (strengthName == "strong") strength = variants::Strength::Strong, space = 1;
    else if (strengthName == "joined") strength = variants::Strength::Joined, space = 2;
    else if (strengthName == "hand") strength = variants::Strength::Strong, space = 3;
    else return Usage();
    const bool hand = strengthName == "hand";
    kanjivg::Corpus corpus;
    std::string error;
    if (!kanjivg::LoadCorpus(archive, &corpus, &error)) {
        std::fprintf(stderr, "scrivan-eval: %s\n", error.c_str());
        return 1;
    }
    std::ofstream file;
    if (!outPath.empty()) {
        file.open(outPath, std::ios::trunc);
        if (!file) {
            std::fprintf(stderr, "scrivan-eval: %s: cannot write\n", outPath.c_str());
            return 1;
        }
    }
    std::ostream& out = outPath.empty() ? std::cout : file;
    long written = 0;
    for (const auto* c : databuild::SelectCharacters(corpus, !subset)) {
        if (strength == variants::Strength::Joined && c->strokes.size() < 2) continue;
        for (int i = 0; i < perChar; ++i) {
            const auto seed = variants::VariantSeed(databuild::kHeldOutSeedSpace + space, c->code, static_cast<std::uint32_t>(i));
            const auto strokes = hand ? variants::MakeHandVariant(c->strokes, variants::WritersHand(), seed, kanjivg::kBoxSide)
                                      : variants::MakeVariant(c->strokes, strength, seed);
            out << evaltool::FormatSampleLine({c->utf8, strokes}) << '\n';
            ++written;
        }
    }
    out.flush();
    if (!out) {
        std::fprintf(stderr, "scrivan-eval: %s: write failed\n", outPath.c_str());
        return 1;
    }
    std::fprintf(stderr, "scrivan-eval: %ld %s samples written\n", written, strengthName.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, archive, strength = "mild", outPath;
    std::vector<std::string> files;
    bool write = false, subset = false, errors = false;
    int perChar = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) std::exit(Usage());
            return argv[++i];
        };
        if (a == "--data") data = value();
        else if (a == "--write-variants") write = true;
        else if (a == "--kanjivg") archive = value();
        else if (a == "--strength") strength = value();
        else if (a == "--per-char") perChar = std::atoi(value().c_str());
        else if (a == "--subset") subset = true;
        else if (a == "--out") outPath = value();
        else if (a == "--errors") errors = true;
        else if (!a.empty() && a[0] == '-') return Usage();
        else files.push_back(a);
    }
    if (write) return archive.empty() ? Usage() : WriteVariants(archive, strength, perChar, subset, outPath);

    if (data.empty()) data = platform::ExecutableFolder();
    if (!data.empty() && data.back() != '/') data += '/';
    const int opened = Scrivan_Library_Open(data.c_str());
    if (opened != 1) {
        std::fprintf(stderr, "scrivan-eval: cannot open the recognition data under %s (result %d)\n", data.c_str(), opened);
        return 1;
    }
    std::map<std::string, Tally> tallies;
    Tally all;
    double seconds = 0;
    long bad = 0;
    auto run = [&](std::istream& in, const std::string& name) {
        std::string line;
        long lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            std::string why;
            auto sample = evaltool::ParseSampleLine(line, &why);
            const std::uint16_t code = sample ? kanjivg::SjisCodeOf(sample->ch) : 0;
            if (!sample || code == 0) {
                std::fprintf(stderr, "scrivan-eval: %s:%ld: %s%s, skipped\n", name.c_str(), lineNo,
                             sample ? "no Shift-JIS code for " : why.c_str(), sample ? sample->ch.c_str() : "");
                ++bad;
                continue;
            }
            const auto points = variants::ToPenPoints(sample->strokes, databuild::kTrainBox);
            Candidate cand[20] = {};
            const auto t0 = std::chrono::steady_clock::now();
            const int r = Scrivan_Pattern_Recognition(static_cast<int>(points.size()), points.data(), cand);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            bool top1 = false, top10 = false, shape1 = false;
            if (r == 1) {
                shape1 = ShapeOf(CandidateCode(cand[0])) == ShapeOf(code);
                for (int k = 0; k < 10; ++k) {
                    const std::uint16_t got = CandidateCode(cand[k]);
                    if (got == code) {
                        top10 = true;
                        top1 |= k == 0;
                    }
                }
            }
            if (errors && !top1)
                std::fprintf(stderr, "miss: %s -> %s%s\n", sample->ch.c_str(),
                             r == 1 ? kanjivg::Utf8Of(CandidateCode(cand[0])).c_str()
                                    : "(nothing)",
                             top10 ? "" : " (not in top 10)");
            for (Tally* t : {&tallies[CategoryName(code)], &all}) {
                ++t->n;
                t->top1 += top1;
                t->top10 += top10;
                t->shape1 += shape1;
            }
        }
    };
    if (files.empty()) run(std::cin, "stdin");
    for (const auto& f : files) {
        std::ifstream in(f);
        if (!in) {
            std::fprintf(stderr, "scrivan-eval: %s: cannot open\n", f.c_str());
            Scrivan_Library_Close();
            return 1;
        }
        run(in, f);
    }
    Scrivan_Library_Close();
    auto pct = [](long a, long n) { return n ? 100.0 * static_cast<double>(a) / static_cast<double>(n) : 0.0; };
    std::printf("%-10s %8s %8s %8s %8s\n", "category", "n", "top1", "top10", "shape1");
    for (const char* cat : {"hiragana", "katakana", "kanji", "other"}) {
        const Tally& t = tallies[cat];
        std::printf("%-10s %8ld %7.2f%% %7.2f%% %7.2f%%\n", cat, t.n, pct(t.top1, t.n), pct(t.top10, t.n),
                    pct(t.shape1, t.n));
    }
    std::printf("overall: top1=%.2f%% top10=%.2f%% n=%ld chars_per_s=%.0f\n", pct(all.top1, all.n),
                pct(all.top10, all.n), all.n, seconds > 0 ? static_cast<double>(all.n) / seconds : 0.0);
    return all.n > 0 || bad == 0 ? 0 : 1;
}
