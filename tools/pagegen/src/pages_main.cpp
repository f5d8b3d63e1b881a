// sorvan-pages: the segmentation's accuracy on whole pages.
//
//   sorvan-pages [--set sentences|hard|kana] [--hand] [--pages N] [--lines N] [--chars N] [--seed N]
//                [--corpus FILE] [--kanjivg ARCHIVE.zip] [--save FOLDER] [--strict]
//                [--verbose] [--engine library|builtin] [--data FOLDER] [--layout WAY]
//
// Writes N handwritten pages, runs each
// through Sorvan_Exe of the libSorvan.so beside the program (on the data
// tree beside it, or in --data FOLDER), or with --engine builtin through
// inkmoor's built-in engine on the recognition library and the pair table
// of that tree, aligns the returned grid with the line and column of
// every written character and prints the share that came back right, per
// page and overall; the last line reads
//   pages: chars_right=96.10% n=1000 pages=20
// The sentence set (20 pages of 5 lines of 10) takes the lines in turn from
// the corpus and writes them as a careful writer does (mild variants whose
// seeds no training set uses). The hard set (40 pages of 5 lines of 8)
// writes random JIS level-1 kanji as a hasty writer does: strong variants,
// the left part of a left-right kanji moved 6 to 16 % of its width away
// from the right one, common strokes run together in some characters
// (pagegen::HastyWriter). The kana set (20 pages of 5 lines of 10) writes
// random kana, digits and common signs in strong variants, with --hand in
// the hand of a writer of its own (pagegen::KanaWriter), and scores each
// line as text; before the last line it gives the share right per group,
// of the characters read alone, how many misreadings went to a sign or a
// Latin letter, and the most frequent misreadings. With the library, the
// line before the last says how often a part of a character read better
// than the whole, how often the choice took the whole all the same and by
// which test, and how often it took a part (pagegen::SplitTally); on the
// hard set, a line before it
// gives the share right of the characters written with strokes joined, of
// those with the left part moved (and none joined), and of the others.
// Counted as right: the code itself, 牴 for ７ or ク, and (unless --strict)
// what the segmentation returns by its rules whatever the writer does: 一
// for ー, the large form of a small kana other than っ.
// --layout WAY writes each page another way than line after line from the
// top (pagegen::Way): a stroke written late, the lines in another order,
// close or slanted lines, strokes reaching into the next line's height.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Sorvan.h"
#include "engine/page_engine.h"
#include "engine/pair_file.h"
#include "pagegen/kana_set.h"
#include "pagegen/page_layout.h"
#include "pagegen/page_score.h"
#include "pagegen/page_sets.h"
#include "pagegen/page_ways.h"
#include "pagegen/split_watch.h"
#include "page.h"  // the segmentation core, for the traced second reading
#include "platform/module_path.h"
#include "platform/sjis.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: sorvan-pages [--set sentences|hard|kana] [--hand] [--pages N] [--lines N] [--chars N] [--seed N]\n"
                 "                    [--corpus FILE] [--kanjivg ARCHIVE.zip] [--save FOLDER] [--strict]\n"
                 "                    [--verbose] [--engine library|builtin] [--data FOLDER] [--layout WAY]\n"
                 "WAY: plain late-dakuten late-kuten late-rest bottom-up heading-last close slant droop raise mixed\n");
    return 2;
}

// The folder (UTF-8, ending in '/') of the loaded libSorvan.so.
std::string LibraryFolder() { return platform::ModuleFolder(reinterpret_cast<const void*>(&Sorvan_Open)); }

// The built-in engine's page as the library's text: the used rectangle.
pagegen::GridText UsedRectangle(const inkmoor::engine::PageResult& r) {
    pagegen::GridText g;
    g.cols = r.cols - r.usedMinCol;
    g.rows = r.rows - r.usedMinRow;
    g.cells.assign(static_cast<std::size_t>(g.cols) * static_cast<std::size_t>(g.rows), 0x8140);
    for (const auto& c : r.cells)
        g.cells[static_cast<std::size_t>(c.row - r.usedMinRow) * static_cast<std::size_t>(g.cols) +
                static_cast<std::size_t>(c.col - r.usedMinCol)] = c.code;
    return g;
}

// The recognition library's exports, telling the watcher what the pair
// dictionary answered.
class WatchedRecognizer final : public sorvan::Recognizer {
public:
    explicit WatchedRecognizer(pagegen::SplitWatcher& watcher) : watcher_(watcher) {}
    int Recognise(int nPoints, const PenPoint* points, Candidate* out) override {
        return Scrivan_Pattern_Recognition(nPoints, points, out);
    }
    int RecogniseH(int nPoints, const PenPoint* points, Candidate* out) override {
        return Daze_Pat_Recoh(nPoints, points, out);
    }
    int PairCheck(int direction, std::uint16_t first, std::uint16_t second, std::uint16_t whole) override {
        const int r = JishoCheck(static_cast<int16_t>(direction), first, second, whole);
        watcher_.DictionaryAnswered(r == 1);
        return r;
    }

private:
    pagegen::SplitWatcher& watcher_;
};

// The page segmented again by the library's rules under the watcher.
pagegen::SplitTally WatchSplits(const pagegen::Page& page) {
    pagegen::SplitWatcher watcher(page);
    WatchedRecognizer recognizer(watcher);
    sorvan::PageGrid grid;
    sorvan::SegmentToGrid(static_cast<int>(page.points.size()), page.points.data(), recognizer,
                          sorvan::Policy::Library(), sorvan::PageExtras {nullptr, &watcher}, grid);
    return watcher.tally();
}

// The first reading of one character's strokes alone, as one pattern.
std::uint16_t ReadAlone(const pagegen::Page& page, const pagegen::PlacedChar& c) {
    Candidate cand[20] = {};
    const int n = static_cast<int>(c.endRecord - c.firstRecord);
    if (Scrivan_Pattern_Recognition(n, page.points.data() + c.firstRecord, cand) != 1) return 0;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(cand[0].text[0]) << 8 |
                                      static_cast<std::uint8_t>(cand[0].text[1]));
}

std::string RowText(const pagegen::GridText& g, int row) {
    std::string bytes;
    for (int col = 0; col < g.cols; ++col) {
        const std::uint16_t c = g.at(col, row);
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    auto utf8 = platform::SjisToUtf8(bytes);
    return utf8 ? *utf8 : std::string("?");
}

}  // namespace

int main(int argc, char** argv) {
    pagegen::PageSet pageSet;
    std::string corpusPath = PAGEGEN_CORPUS, archive = PAGEGEN_KANJIVG, saveDir, dataDir, engineName = "library";
    bool verbose = false;
    auto reading = pagegen::Reading::ByDesign;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) std::exit(Usage());
            return argv[++i];
        };
        if (const int taken = pagegen::TakePageSetOption(argc, argv, i, pageSet); taken != 0) {
            if (taken < 0) return Usage();
        }
        else if (a == "--corpus") corpusPath = value();
        else if (a == "--kanjivg") archive = value();
        else if (a == "--save") saveDir = value();
        else if (a == "--strict") reading = pagegen::Reading::Strict;
        else if (a == "--verbose") verbose = true;
        else if (a == "--engine") engineName = value();
        else if (a == "--data") dataDir = value();
        else return Usage();
    }
    if (!pagegen::Settle(pageSet)) return Usage();
    const bool hard = pageSet.hard(), kana = pageSet.kana();
    const int pages = pageSet.pages;
    if (engineName != "library" && engineName != "builtin") return Usage();
    const bool builtIn = engineName == "builtin";

    std::ifstream in(corpusPath);
    if (!in) {
        std::fprintf(stderr, "sorvan-pages: %s: cannot open the corpus\n", corpusPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto stream = pagegen::CorpusStream(text.str());
    if (stream.empty()) {
        std::fprintf(stderr, "sorvan-pages: %s: no characters\n", corpusPath.c_str());
        return 1;
    }
    kanjivg::Corpus corpus;
    std::string error;
    if (!kanjivg::LoadCorpus(archive, &corpus, &error)) {
        std::fprintf(stderr, "sorvan-pages: %s\n", error.c_str());
        return 1;
    }
    if (dataDir.empty()) dataDir = LibraryFolder();
    if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
    const std::string base = platform::SjisFolder(dataDir).value_or(std::string());
    const int opened = base.empty() ? -11 : builtIn ? Scrivan_Library_Open(base.c_str()) : Sorvan_Open(base.c_str());
    if (opened < 0) {
        std::fprintf(stderr, "sorvan-pages: the %s library did not open (result %d)\n",
                     builtIn ? "recognition" : "segmentation", opened);
        return 1;
    }
    // The built-in engine's horizontal pair table, read from the data tree.
    inkmoor::engine::PairFile pairs;
    if (builtIn) {
        pairs = inkmoor::engine::ReadPairFile(dataDir + "文字認識ライブラリ/辞書横");
        if (!pairs.problem.empty()) {
            std::fprintf(stderr, "sorvan-pages: %s\n", pairs.problem.c_str());
            Scrivan_Library_Close();
            return 1;
        }
    }
    inkmoor::engine::PageEngine engine(pairs.records,
                                       inkmoor::engine::RecognitionEntries {&Scrivan_Pattern_Recognition, &Daze_Pat_Recoh});
    if (!saveDir.empty()) std::filesystem::create_directories(saveDir);

    long right = 0, total = 0;
    pagegen::SplitTally splits;
    // Right and written, per kind of character of the hard set.
    long kindRight[3] = {0, 0, 0}, kindTotal[3] = {0, 0, 0};
    // Right and written per group of the kana set; its misreadings into
    // signs and Latin letters, and every misreading by truth and reading.
    long groupRight[pagegen::kKanaGroups] = {}, groupTotal[pagegen::kKanaGroups] = {};
    long intoSigns = 0, intoLatin = 0, aloneRight = 0;
    std::map<std::pair<std::uint16_t, std::uint16_t>, int> confusions;
    int failed = 0;
    std::vector<char> out(SORVAN_TEXT_CAPACITY);
    pagegen::PageSource source(pageSet, corpus, stream);
    for (int p = 0; p < pages; ++p) {
        pagegen::PageOptions options;
        const pagegen::Page page = source.Next(&options);
        for (const auto& problem : page.problems) std::fprintf(stderr, "sorvan-pages: page %d: %s\n", p + 1, problem.c_str());
        if (!saveDir.empty()) {
            const std::string stem = saveDir + "/page" + std::to_string(p + 1);
            const auto bytes = pagegen::EncodePageFile(page.points);
            std::ofstream(stem + ".dat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
            std::ofstream(stem + ".truth.tsv") << pagegen::EncodeGroundTruth(page);
        }
        int perLine = 0, lineCount = 0, r = 0;
        pagegen::GridText grid;
        if (builtIn) {
            const auto result = engine.RecognisePage(page.points);
            r = result.outcome == inkmoor::engine::PageResult::Outcome::Read ? 1 : result.recogResult;
            if (r >= 1) grid = UsedRectangle(result);
        } else {
            r = Sorvan_Exe(static_cast<int>(page.points.size()), page.points.data(), &perLine, &lineCount, out.data());
            if (r >= 1) grid = pagegen::DecodeGrid(out.data(), perLine, lineCount);
            if (r >= 1) splits.Add(WatchSplits(page));
        }
        if (r < 1) ++failed;
        const auto score = pageSet.way == pagegen::Way::Mixed ? pagegen::ScoreRows(page.chars, grid, reading)
                           : kana                             ? pagegen::ScoreLines(page.chars, grid, reading)
                                                              : pagegen::ScorePage(page.chars, grid, reading);
        right += score.right;
        total += score.total;
        for (size_t i = 0; i < page.chars.size(); ++i) {
            const auto& c = page.chars[i];
            const int kind = c.joined ? 0 : c.partMoved ? 1 : 2;
            const std::uint16_t got = score.got[i];
            const bool ok = pagegen::ReadsAs(c.code, got, reading);
            ++kindTotal[kind];
            kindRight[kind] += ok;
            const auto group = pagegen::GroupOf(c.code);
            ++groupTotal[static_cast<int>(group)];
            groupRight[static_cast<int>(group)] += ok;
            if (kana) aloneRight += pagegen::ReadsAs(c.code, ReadAlone(page, c), reading);
            if (ok || got == 0x8140) continue;
            ++confusions[{c.code, got}];
            const auto into = pagegen::GroupOf(got);
            intoSigns += into == pagegen::KanaGroup::Sign && group != pagegen::KanaGroup::Sign;
            intoLatin += into == pagegen::KanaGroup::Latin;
        }
        std::printf("page %2d seed %llu: %d/%d right (%.1f%%)%s\n", p + 1, static_cast<unsigned long long>(options.seed),
                    score.right, score.total, score.total ? 100.0 * score.right / score.total : 0.0,
                    r >= 1 ? "" : ((builtIn ? " the engine failed: " : " Sorvan_Exe failed: ") + std::to_string(r)).c_str());
        if (verbose) {
            for (int row = 0; row < grid.rows; ++row) std::printf("    | %s\n", RowText(grid, row).c_str());
            for (const auto& m : score.misses) std::printf("    %s\n", m.c_str());
        }
    }
    if (builtIn)
        Scrivan_Library_Close();
    else
        Sorvan_Close();
    auto share = [](long a, long n) { return n ? 100.0 * static_cast<double>(a) / static_cast<double>(n) : 0.0; };
    if (hard)
        std::printf("kinds: strokes_joined=%.2f%% (n=%ld) left_part_moved=%.2f%% (n=%ld) other=%.2f%% (n=%ld)\n",
                    share(kindRight[0], kindTotal[0]), kindTotal[0], share(kindRight[1], kindTotal[1]), kindTotal[1],
                    share(kindRight[2], kindTotal[2]), kindTotal[2]);
    if (kana) {
        std::printf("groups:");
        for (int g = 0; g < pagegen::kKanaGroups; ++g)
            if (groupTotal[g] > 0)
                std::printf(" %s=%.2f%% (n=%ld)", pagegen::GroupName(static_cast<pagegen::KanaGroup>(g)),
                            share(groupRight[g], groupTotal[g]), groupTotal[g]);
        std::vector<std::pair<int, std::pair<std::uint16_t, std::uint16_t>>> byCount;
        for (const auto& [pair, n] : confusions) byCount.push_back({-n, pair});
        std::sort(byCount.begin(), byCount.end());
        std::printf(" alone=%.2f%%", share(aloneRight, total));
        std::printf("\nmisread: into_signs=%ld into_latin=%ld; most:", intoSigns, intoLatin);
        for (size_t i = 0; i < byCount.size() && i < 16; ++i)
            std::printf(" %s>%s %d", kanjivg::Utf8Of(byCount[i].second.first).c_str(),
                        kanjivg::Utf8Of(byCount[i].second.second).c_str(), -byCount[i].first);
        std::printf("\n");
    }
    if (!builtIn) std::printf("%s\n", splits.Line().c_str());
    std::printf("pages: chars_right=%.2f%% n=%ld pages=%d\n", total ? 100.0 * static_cast<double>(right) / static_cast<double>(total) : 0.0,
                total, pages);
    return failed == 0 ? 0 : 1;
}
