// scrivan-bench-pages: characters per second of whole pages through
// Sorvan_Exe, with the time split between segmentation and the recognition
// calls it makes.
//
//   scrivan-bench-pages --data DIR [--repeat N] [--cpu N] [--markdown FILE] PAGE.dat...
//
// The recognition exports that Sorvan calls are defined again in this
// program (it exports its symbols), so that Sorvan's calls come here first;
// each is timed and passed on to the library's own.
#include <dlfcn.h>
#include <sched.h>

#include <Sorvan.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "page_file.h"  // the console sample's page reader
#include "table.h"

namespace {

using Clock = std::chrono::steady_clock;

// Running totals for one wrapped export. The fields are updated without a lock, so they add up
// correctly only while the calls come from one thread at a time.
struct CallTime {
    double seconds = 0;
    long calls = 0;
};
CallTime gRecognition, gModeH, gPairs;

// RTLD_NEXT starts the search after this program in the load order, so it finds the library's
// definition; a plain lookup would return the wrapper of the same name, which would then call
// itself without end.
template <typename Fn>
Fn Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "scrivan-bench-pages: %s not found\n", name);
        std::exit(1);
    }
    return reinterpret_cast<Fn>(f);
}

// Adds the whole duration of fn to t, including whatever fn calls. If one timed export called
// another through these wrappers, the inner time would be counted in both totals.
template <typename Fn, typename... A>
auto Timed(CallTime& t, Fn fn, A... args) {
    const auto t0 = Clock::now();
    auto r = fn(args...);
    t.seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    ++t.calls;
    return r;
}

using RecognizeFn = int (*)(int, const PenPoint*, Candidate*);
using PairFn = int (*)(int16_t, uint16_t, uint16_t, uint16_t);

}  // namespace

extern "C" {

// Default visibility keeps the symbol exported even in a build that hides symbols, so the
// library's call can bind here. The static pointer is looked up once, on the first call and before
// Timed starts its clock.
__attribute__((visibility("default"))) int Scrivan_Pattern_Recognition(int n, const PenPoint* points, Candidate* out) {
    static const RecognizeFn next = Next<RecognizeFn>("Scrivan_Pattern_Recognition");
    return Timed(gRecognition, next, n, points, out);
}

__attribute__((visibility("default"))) int Daze_Pat_Recoh(int n, const PenPoint* points, Candidate* out) {
    static const RecognizeFn next = Next<RecognizeFn>("Daze_Pat_Recoh");
    return Timed(gModeH, next, n, points, out);
}

__attribute__((visibility("default"))) int JishoCheck(int16_t direction, uint16_t first, uint16_t second, uint16_t whole) {
    static const PairFn next = Next<PairFn>("JishoCheck");
    return Timed(gPairs, next, direction, first, second, whole);
}

}  // extern "C"

namespace {

// Characters in the returned grid: cells other than the full-width blank.
long CountCharacters(const char* text, int cells) {
    long n = 0;
    // Each cell is two bytes. The casts matter where char is signed: 0x81 would read as -127 and
    // never match. The bytes 82 A0 81 40 82 A2 are three cells, of which two count.
    for (int c = 0; c < cells; ++c)
        if (!(static_cast<unsigned char>(text[2 * c]) == 0x81 && static_cast<unsigned char>(text[2 * c + 1]) == 0x40)) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, markdown;
    int repeat = 5, cpu = -1;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option counts only when a value follows it; a trailing one falls through to the page
        // files. Repeat is held to at least 1, so "--repeat 0" runs each page once.
        if (a == "--data" && i + 1 < argc) data = argv[++i];
        else if (a == "--markdown" && i + 1 < argc) markdown = argv[++i];
        else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cpu" && i + 1 < argc) cpu = std::atoi(argv[++i]);
        else files.push_back(a);
    }
    if (data.empty() || files.empty()) {
        std::fprintf(stderr, "usage: scrivan-bench-pages --data DIR [--repeat N] [--cpu N] [--markdown FILE] PAGE.dat...\n");
        return 2;
    }
    // Pinning comes before Sorvan is opened, so opening and all timed work run on the chosen
    // processor. The default of -1 leaves the scheduling alone.
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    if (data.back() != '/') data += '/';
    if (Sorvan_Open(data.c_str()) < 0) {
        std::fprintf(stderr, "scrivan-bench-pages: cannot open Sorvan on %s\n", data.c_str());
        return 1;
    }
    // All pages are read before the timed loop, which keeps file access out of the results.
    std::vector<std::vector<PenPoint>> pages;
    for (const auto& f : files) pages.push_back(sorvansample::ReadPageFile(f).points);

    std::vector<char> text(SORVAN_TEXT_CAPACITY + 16);
    long characters = 0, points = 0, failed = 0;
    double total = 0;
    // Drops calls counted while opening, so that the totals cover the same span as the page
    // timings.
    gRecognition = gModeH = gPairs = {};
    for (int r = 0; r < repeat; ++r) {
        for (const auto& page : pages) {
            int perLine = 0, lines = 0;
            const auto t0 = Clock::now();
            const int cells = Sorvan_Exe(static_cast<int>(page.size()), page.data(), &perLine, &lines, text.data());
            // Added before the failure check, so the time of a failed run is part of total, while
            // its characters are not counted.
            total += std::chrono::duration<double>(Clock::now() - t0).count();
            if (cells < 0) {
                ++failed;
                continue;
            }
            characters += CountCharacters(text.data(), cells);
            points += static_cast<long>(page.size());
        }
    }
    Sorvan_Close();
    const double recognition = gRecognition.seconds + gModeH.seconds + gPairs.seconds;
    // What remains also holds the wrappers' own small cost. With 2.0 s in total and 1.5 s in the
    // three exports, 0.5 s remains, shown as 25.0 %.
    const double segmentation = total - recognition;
    using bench::Format;
    bench::Table table("Pages through Sorvan_Exe", {"measure", "value"});
    table.add({"pages (each run " + std::to_string(repeat) + " times)", Format("%zu", pages.size())});
    // Divides by the completed runs: 2 pages run 5 times with 1 failure give 9. The time per page
    // below divides by all 10, since total covers failed runs too.
    table.add({"characters recognised per page", Format("%.1f", static_cast<double>(characters) / static_cast<double>(repeat * static_cast<long>(pages.size()) - failed))});
    table.add({"characters per second", Format("%.0f", characters / total)});
    table.add({"time per page", Format("%.2f ms", 1000 * total / static_cast<double>(repeat * static_cast<long>(pages.size())))});
    table.add({"segmentation (Sorvan's own work)", Format("%.1f %%", 100 * segmentation / total)});
    table.add({"recognition calls, normal mode", Format("%.1f %% (%.1f calls a character)", 100 * gRecognition.seconds / total,
                                                         static_cast<double>(gRecognition.calls) / static_cast<double>(characters))});
    table.add({"recognition calls, mode H", Format("%.1f %% (%.1f calls a character)", 100 * gModeH.seconds / total,
                                                    static_cast<double>(gModeH.calls) / static_cast<double>(characters))});
    table.add({"pair dictionary look-ups", Format("%.1f %% (%ld calls)", 100 * gPairs.seconds / total, gPairs.calls)});
    if (failed) table.note(Format("%ld page runs failed and are left out", failed));
    table.note("Characters are the non-blank cells of the returned grid; the recognition share is the time inside the "
               "library's exports, measured around each call Sorvan makes.");
    table.emit(markdown);
    // Exit status 1 means that every run failed; with partial failures the status stays 0 and the
    // table carries a note.
    return failed == repeat * static_cast<long>(pages.size()) ? 1 : 0;
}
