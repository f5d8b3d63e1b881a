// scrivan-bench-layout: whether the cost of a page through Sorvan_Exe grows
// with the page alone, whatever the order its characters were written in.
// From one generated page and its ground truth (pagegen --truth) it builds
// pages of about the same number of records, written
//   - in long lines: the page's lines, and the page again below, until the
//     records are reached;
//   - again and again on one line: each line of the text written from the
//     left margin over the first line;
//   - back and forth on one line: the same, every other line written from
//     right to left (its characters in reverse order, each in its place);
// and times the page call on each (the best of the runs). A second table
// times pages that are nothing but pen returns, of each size and of three
// times as many records: one long stroke, one tall stroke at its right end,
// and tiny strokes at its left end (each one far back to the left of what
// was written before it).
//
//   scrivan-bench-layout --data DIR --page PAGE.dat --truth PAGE.tsv [--records N]... [--repeat N] [--cpu N]
//                        [--markdown FILE]
#include <sched.h>

#include <Sorvan.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "page_file.h"  // the console sample's page reader
#include "table.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Span {
    std::size_t first = 0, end = 0;  // records of one character
};

// The characters of each line of the page, from the ground truth.
std::map<int, std::vector<Span>> ReadLines(const std::string& path) {
    std::map<int, std::vector<Span>> lines;
    std::ifstream in(path);
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::istringstream fields(row);
        std::string line, column, character, first, end;
        std::getline(fields, line, '\t');
        std::getline(fields, column, '\t');
        std::getline(fields, character, '\t');
        std::getline(fields, first, '\t');
        std::getline(fields, end, '\t');
        lines[std::atoi(line.c_str())].push_back(
            {static_cast<std::size_t>(std::strtoull(first.c_str(), nullptr, 10)),
             static_cast<std::size_t>(std::strtoull(end.c_str(), nullptr, 10))});
    }
    return lines;
}

class PageWriter {
public:
    PageWriter(const std::vector<PenPoint>& source, std::size_t records) : source_(source), records_(records) {}
    bool full() const { return out_.size() >= records_; }
    // One character's records, moved down by dy (a pen-up keeps its 0, 0).
    void Write(const Span& c, int dy) {
        for (std::size_t i = c.first; i < c.end && i < source_.size(); ++i) {
            PenPoint p = source_[i];
            if (p.code != PenUp) p.y = static_cast<std::int16_t>(std::clamp(p.y + dy, -32768, 32767));
            out_.push_back(p);
        }
    }
    std::vector<PenPoint> page() const { return out_; }

private:
    const std::vector<PenPoint>& source_;
    std::size_t records_;
    std::vector<PenPoint> out_;
};

int Top(const std::vector<PenPoint>& points, const std::vector<Span>& line) {
    int top = 32767;
    for (const Span& c : line)
        for (std::size_t i = c.first; i < c.end && i < points.size(); ++i)
            if (points[i].code != PenUp) top = std::min<int>(top, points[i].y);
    return top;
}

struct Layouts {
    std::vector<PenPoint> longLines, again, backAndForth;
};

Layouts Build(const std::vector<PenPoint>& points, const std::map<int, std::vector<Span>>& lines, std::size_t records) {
    int yMin = 32767, yMax = -32768;
    for (const PenPoint& p : points)
        if (p.code != PenUp) yMin = std::min<int>(yMin, p.y), yMax = std::max<int>(yMax, p.y);
    const int pageHeight = yMax - yMin + (yMax - yMin) / 5;
    Layouts out;
    PageWriter longLines(points, records);
    // From the top of the coordinates down, as far as they go.
    for (int dy = -32768 - yMin; !longLines.full() && yMax + dy <= 32767; dy += pageHeight)
        for (const auto& [n, line] : lines)
            for (const Span& c : line) longLines.Write(c, dy);
    out.longLines = longLines.page();

    const int firstTop = Top(points, lines.begin()->second);
    for (bool reverse : {false, true}) {
        PageWriter one(points, out.longLines.size());
        for (int pass = 0; !one.full(); ++pass) {
            for (const auto& [n, line] : lines) {
                const int dy = firstTop - Top(points, line);
                if (reverse && pass % 2 == 1)
                    for (auto c = line.rbegin(); c != line.rend(); ++c) one.Write(*c, dy);
                else
                    for (const Span& c : line) one.Write(c, dy);
                if (one.full()) break;
            }
        }
        (reverse ? out.backAndForth : out.again) = one.page();
    }
    return out;
}

struct Timing {
    double seconds = 0;
    int result = 0;
};

Timing TimePage(const std::vector<PenPoint>& page, int repeat) {
    std::vector<char> text(SORVAN_TEXT_CAPACITY + 16);
    Timing t;
    t.seconds = 1e30;
    for (int r = 0; r < repeat; ++r) {
        int perLine = 0, lines = 0;
        const auto t0 = Clock::now();
        t.result = Sorvan_Exe(static_cast<int>(page.size()), page.data(), &perLine, &lines, text.data());
        t.seconds = std::min(t.seconds, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return t;
}

// The page of pen returns of about `records` records.
std::vector<PenPoint> PenReturns(std::size_t records) {
    std::vector<PenPoint> page;
    auto stroke = [&page](int x0, int y0, int x1, int y1) {
        page.push_back({PenDown, static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0)});
        page.push_back({PenMove, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)});
        page.push_back({PenUp, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)});
    };
    stroke(-30000, 0, 30000, 0);
    stroke(30000, -30000, 30000, 30000);
    const std::size_t tiny = records > 6 ? (records - 6) / 3 : 0;
    for (std::size_t k = 0; k < tiny; ++k) {
        const int x = -30000 + static_cast<int>(k % 7), y = static_cast<int>(k % 5) - 2;
        stroke(x, y, x + 2, y + 2);
    }
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, pagePath, truthPath, markdown;
    std::vector<std::size_t> sizes;
    int repeat = 3, cpu = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data") data = argv[++i];
        else if (a == "--page") pagePath = argv[++i];
        else if (a == "--truth") truthPath = argv[++i];
        else if (a == "--records") sizes.push_back(std::strtoull(argv[++i], nullptr, 10));
        else if (a == "--repeat") repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cpu") cpu = std::atoi(argv[++i]);
        else if (a == "--markdown") markdown = argv[++i];
    }
    if (data.empty() || pagePath.empty() || truthPath.empty()) {
        std::fprintf(stderr, "usage: scrivan-bench-layout --data DIR --page PAGE.dat --truth PAGE.tsv [--records N]... "
                             "[--repeat N] [--cpu N] [--markdown FILE]\n");
        return 2;
    }
    if (sizes.empty()) sizes = {100000, 500000};
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    const std::vector<PenPoint> points = sorvansample::ReadPageFile(pagePath).points;
    const auto lines = ReadLines(truthPath);
    if (points.empty() || lines.empty()) {
        std::fprintf(stderr, "scrivan-bench-layout: no page in %s and %s\n", pagePath.c_str(), truthPath.c_str());
        return 1;
    }
    if (data.back() != '/') data += '/';
    if (Sorvan_Open(data.c_str()) < 0) {
        std::fprintf(stderr, "scrivan-bench-layout: cannot open Sorvan on %s\n", data.c_str());
        return 1;
    }
    using bench::Format;
    bench::Table table("Page cost by the order of writing (Sorvan_Exe)",
                       {"records", "written", "seconds", "µs a record", "/ long lines", "result"});
    for (const std::size_t n : sizes) {
        const Layouts pages = Build(points, lines, n);
        const Timing base = TimePage(pages.longLines, repeat);
        const std::pair<const char*, const std::vector<PenPoint>*> kinds[] = {
            {"in long lines", &pages.longLines},
            {"again and again on one line", &pages.again},
            {"back and forth on one line", &pages.backAndForth}};
        for (const auto& [name, page] : kinds) {
            const Timing t = page == &pages.longLines ? base : TimePage(*page, repeat);
            table.add({Format("%zu", page->size()), name, Format("%.2f", t.seconds),
                       Format("%.2f", 1e6 * t.seconds / static_cast<double>(page->size())),
                       Format("%.2f", t.seconds / base.seconds), Format("%d", t.result)});
        }
    }
    bench::Table returns("Page cost of pen returns (Sorvan_Exe)", {"records", "seconds", "µs a record", "/ a third as many", "result"});
    for (const std::size_t n : sizes) {
        const Timing third = TimePage(PenReturns(n / 3), repeat);
        const std::vector<PenPoint> page = PenReturns(n);
        const Timing t = TimePage(page, repeat);
        returns.add({Format("%zu", page.size()), Format("%.2f", t.seconds),
                     Format("%.2f", 1e6 * t.seconds / static_cast<double>(page.size())),
                     Format("%.2f", t.seconds / third.seconds), Format("%d", t.result)});
    }
    Sorvan_Close();
    returns.note("A long stroke, a tall stroke at its right end and tiny strokes at its left end; "
                 "the last column compares the page with one of a third as many records.");
    returns.emit(markdown);
    table.note("Built from " + pagePath + "; the best of " + std::to_string(repeat) +
               " runs each. A result below 1 is the page call's failure code (-6: the text does not fit "
               "the caller's buffer, -7: a row had no free cell left); the time is the page's all the same.");
    table.emit(markdown);
    return 0;
}
