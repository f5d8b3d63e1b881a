// sorvan-lines: the segmentation's lines on whole pages, without
// recognition.
//
//   sorvan-lines [page set options of sorvan-pages] [--corpus FILE] [--kanjivg ARCHIVE.zip] [--verbose]
//
// Writes the pages sorvan-pages would write, finds each page's lines as the
// segmentation does, and compares them with the lines the strokes were
// written in: a page's lines come out as written when every written line is
// one line of its own, in the order written top to bottom, with all of its
// strokes. Per page it prints how many strokes are off (with --verbose,
// which); the last line reads
//   lines: as_written=19 pages=20 strokes_off=3
// and the exit status is 0 when every page came out as written.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry.h"
#include "lines.h"
#include "page_stats.h"
#include "pagegen/page_score.h"
#include "pagegen/page_sets.h"
#include "strokes.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: sorvan-lines [--set sentences|hard|kana] [--hand] [--pages N] [--lines N] [--chars N] [--seed N]\n"
                 "                    [--layout WAY] [--corpus FILE] [--kanjivg ARCHIVE.zip] [--verbose]\n");
    return 2;
}

// How many strokes of the page the segmentation's lines put apart from the
// rest of their written line (each written line taken as the found line
// most of its strokes went to; two written lines in one found line, or out
// of order, count one more each); -1 when the page's strokes cannot be
// matched with the written ones. `which` lists them.
int StrokesOff(const pagegen::Page& page, std::string* which) {
    std::vector<PenPoint> points;
    if (sorvan::NormalizeStrokes(static_cast<int>(page.points.size()), page.points.data(), points) < 1) return -1;
    const sorvan::PointList pts(points);
    const sorvan::PageStats stats = sorvan::MeasurePage(pts, sorvan::Policy::Library());
    std::vector<sorvan::StrokeBox> boxes;
    for (int pos = 0; pos < pts.size();) {
        const sorvan::StrokeReading s = pts.NextStroke(pos);
        boxes.push_back({s.box.xMin, s.box.yMin, s.box.xMax, s.box.yMax});
        pos = s.end;
    }
    // The written strokes the segmentation keeps: a stroke of one point is
    // dropped.
    std::vector<std::size_t> charOf;
    for (std::size_t i = 0, k = 0; i < page.points.size(); ++i) {
        if (page.points[i].code == PenDown && i + 1 < page.points.size() && page.points[i + 1].code == PenMove)
            charOf.push_back(page.strokeChars[k]);
        if (page.points[i].code == PenUp) ++k;
    }
    if (boxes.size() != charOf.size()) return -1;
    const std::vector<int> found = sorvan::FindLines(boxes, stats.midSize);
    std::map<int, std::map<int, int>> votes;  // written line -> found line -> strokes
    for (std::size_t i = 0; i < boxes.size(); ++i) ++votes[page.chars[charOf[i]].line][found[i]];
    std::map<int, int> foundOf;
    for (const auto& [written, byFound] : votes) {
        int best = -1, most = -1;
        for (const auto& [f, n] : byFound)
            if (n > most) most = n, best = f;
        foundOf[written] = best;
    }
    int off = 0, previous = -1;
    for (const auto& [written, f] : foundOf) {
        if (f <= previous) ++off;
        previous = f;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const pagegen::PlacedChar& c = page.chars[charOf[i]];
        if (found[i] == foundOf[c.line]) continue;
        ++off;
        if (which)
            *which += " stroke " + std::to_string(i) + " (" + c.utf8 + ", line " + std::to_string(c.line + 1) +
                      ") in found line " + std::to_string(found[i] + 1) + ";";
    }
    return off;
}

}  // namespace

int main(int argc, char** argv) {
    pagegen::PageSet pageSet;
    std::string corpusPath = PAGEGEN_CORPUS, archive = PAGEGEN_KANJIVG;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (const int taken = pagegen::TakePageSetOption(argc, argv, i, pageSet); taken != 0) {
            if (taken < 0) return Usage();
        } else if (a == "--verbose") {
            verbose = true;
        } else if ((a == "--corpus" || a == "--kanjivg") && i + 1 < argc) {
            (a == "--corpus" ? corpusPath : archive) = argv[++i];
        } else {
            return Usage();
        }
    }
    if (!pagegen::Settle(pageSet)) return Usage();
    std::ifstream in(corpusPath);
    std::stringstream text;
    text << in.rdbuf();
    const auto stream = pagegen::CorpusStream(text.str());
    kanjivg::Corpus corpus;
    std::string error;
    if (stream.empty() || !kanjivg::LoadCorpus(archive, &corpus, &error)) {
        std::fprintf(stderr, "sorvan-lines: %s\n", stream.empty() ? (corpusPath + ": no characters").c_str() : error.c_str());
        return 1;
    }
    pagegen::PageSource source(pageSet, corpus, stream);
    int asWritten = 0;
    long off = 0;
    for (int p = 0; p < pageSet.pages; ++p) {
        pagegen::PageOptions options;
        const pagegen::Page page = source.Next(&options);
        std::string which;
        const int n = StrokesOff(page, verbose ? &which : nullptr);
        asWritten += n == 0;
        off += n > 0 ? n : 0;
        std::printf("page %2d seed %llu: lines %s%s\n", p + 1, static_cast<unsigned long long>(options.seed),
                    n == 0 ? "as written" : n < 0 ? "not compared (strokes unmatched)" : ("off by " + std::to_string(n)).c_str(),
                    which.c_str());
    }
    std::printf("lines: as_written=%d pages=%d strokes_off=%ld\n", asWritten, pageSet.pages, off);
    return asWritten == pageSet.pages ? 0 : 1;
}
