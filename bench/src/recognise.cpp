// inkmoor-bench-recognise: how long inkmoor's recognise command takes on
// generated pages (about 100 characters each), split into the page call of
// the segmentation library and placing the characters on the text page
// (drawing them into the text canvas and the main window, the caret). The
// application runs offscreen on the given program folder, exactly as the
// program starts; each page is recognised --repeat times from a cleared text
// page, the first run left out.
//
//   inkmoor-bench-recognise --program DIR [--repeat N] [--markdown FILE] PAGE.dat...
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "page_file.h"  // the console sample's page reader
#include "platform/window/message_box.h"
#include "shell/app.h"
#include "table.h"
#include "textpage/chooser.h"
#include "textpage/recognise.h"
#include "textpage/textpage.h"

namespace {

using bench::Format;
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct PageTimes {
    std::string name;
    int characters = 0;
    int asked = 0;  // characters the chooser would have asked about, in one run
    std::vector<double> segmentMs, placeMs, totalMs;
};

}  // namespace

int main(int argc, char** argv) {
    std::string program, markdown;
    int repeat = 10;
    std::vector<std::string> pages;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--program" && i + 1 < argc) program = argv[++i];
        else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--markdown" && i + 1 < argc) markdown = argv[++i];
        else pages.push_back(fs::absolute(a).string());  // the program changes the current folder
    }
    if (program.empty() || pages.empty()) {
        std::fprintf(stderr, "usage: inkmoor-bench-recognise --program DIR [--repeat N] [--markdown FILE] PAGE.dat...\n");
        return 2;
    }
    program = fs::absolute(program).string();
    if (program.back() != '/') program += '/';
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("DIGITALPEN_SCENARIO", "", 1);  // no pen: the mouse
    QApplication application(argc, argv);
    platform::Runtime runtime;
    // The pen question is answered yes; a failure box would be counted as
    // a failed page.
    int boxes = 0;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& r) {
        if (r.buttons != platform::MsgButtons::YesNo) ++boxes;
        return platform::MsgAnswer::Yes;
    });
    char pattern[] = "/tmp/inkmoor-bench-XXXXXX";
    const std::string tmp = ::mkdtemp(pattern);
    fs::create_directories(tmp + "/work");
    inkmoor::shell::AppOptions options;
    options.folders = {program, tmp + "/work/", tmp + "/data/Scrivan"};
    inkmoor::shell::App app(runtime, options);
    std::vector<PageTimes> results;
    try {
        app.Startup();
        app.MainLoopPass();
        inkmoor::textpage::TextEnv& env = app.TextEnvironment();
        // The page call timed on its own. A character that the writer would
        // be asked about in the chooser (which waits for a click) becomes
        // □, which is placed like any other character.
        double segmentMs = 0;
        int asked = 0;
        const inkmoor::textpage::SegmentPageCall call = env.segmentPage;
        env.segmentPage = [&](int n, const PenPoint* p, int* perLine, int* lines, char* out) {
            const Clock::time_point start = Clock::now();
            const int r = call(n, p, perLine, lines, out);
            segmentMs = MsSince(start);
            for (int c = 0; c < r && c < inkmoor::textpage::kResultTextSize / 2; ++c) {
                const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(out[2 * c]) << 8 |
                                                             static_cast<unsigned char>(out[2 * c + 1]));
                if (inkmoor::textpage::AlternativesOf(code).empty()) continue;
                out[2 * c] = static_cast<char>(0x81);
                out[2 * c + 1] = static_cast<char>(0xA0);
                ++asked;
            }
            return r;
        };
        inkmoor::ink::InkState& ink = app.Ink();
        for (const std::string& path : pages) {
            const std::vector<PenPoint> points = sorvansample::ReadPageFile(path).points;
            if (points.size() < 3 || points.size() > ink.penPoints.size()) {
                std::fprintf(stderr, "inkmoor-bench-recognise: %s: not a page\n", path.c_str());
                return 1;
            }
            PageTimes t;
            t.name = fs::path(path).filename().string();
            for (int run = 0; run <= repeat; ++run) {
                inkmoor::textpage::ResetTextPage(app.Text());
                std::copy(points.begin(), points.end(), ink.penPoints.begin());
                ink.dataKind = inkmoor::kKindTabletPage;
                ink.penPointCount = ink.committedPointCount = static_cast<std::int32_t>(points.size());
                boxes = 0;
                const Clock::time_point start = Clock::now();
                app.Shell().commandWord = "recog";
                app.RunMenuCommand();
                const double total = MsSince(start);
                if (boxes > 0 || env.libResult < 1) {
                    std::fprintf(stderr, "inkmoor-bench-recognise: %s: the page was not recognised (%d)\n",
                                 path.c_str(), env.libResult);
                    return 1;
                }
                t.characters = env.libResult;
                t.asked = asked;
                asked = 0;
                if (run == 0) continue;  // caches warm
                t.segmentMs.push_back(segmentMs);
                t.placeMs.push_back(total - segmentMs);
                t.totalMs.push_back(total);
            }
            results.push_back(t);
        }
        app.Shutdown();
    } catch (const inkmoor::shell::ProgramExit&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "inkmoor-bench-recognise: %s\n", e.what());
        return 1;
    }
    fs::remove_all(tmp);

    bench::Table table("inkmoor: the recognise command on generated pages",
                       {"page", "cells", "asked", "page call (segmentation), median", "placing on the text page, median",
                        "whole command, median", "slowest"});
    std::vector<double> all;
    for (const PageTimes& t : results) {
        table.add({t.name, Format("%d", t.characters), Format("%d", t.asked), Format("%.1f ms", Median(t.segmentMs)),
                   Format("%.1f ms", Median(t.placeMs)), Format("%.1f ms", Median(t.totalMs)),
                   Format("%.1f ms", *std::max_element(t.totalMs.begin(), t.totalMs.end()))});
        all.insert(all.end(), t.totalMs.begin(), t.totalMs.end());
    }
    table.note(Format("%d runs per page after one warm-up, offscreen, program folder %s; cells: the page's grid "
                      "cells as the library returned them; asked: characters the alternative chooser would have put to the writer, placed as □ here; goal: the whole command under 50 ms a page (median over "
                      "all pages %.1f ms).",
                      repeat, program.c_str(), Median(all)));
    return table.emit(markdown) ? 0 : 1;
}
