// ManualPageGenerator: draws the manual's pages and writes them as
// SVRES0.bmp .. SVRES5.bmp, then the capture IMRES7.bmp, into the output
// folder.
//   manualgen PICTURE_FOLDER OUTPUT_FOLDER [PAGE]
// With PAGE (0..5) only that page's step runs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pages.h"
#include "platform/window/bmp_file.h"
#include "platform/window/runtime_error.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: manualgen PICTURE_FOLDER OUTPUT_FOLDER [PAGE]\n");
        return 2;
    }
    const std::string out = std::string(argv[2]) + "/";
    try {
        manualgen::PageCanvas canvas(argv[1]);
        const int only = argc == 4 ? std::atoi(argv[3]) : -1;
        for (int page = 0; page < manualgen::kPageCount; ++page) {
            if (only >= 0 && page != only) continue;
            manualgen::DrawPage(canvas, page);
            platform::SaveBmpFile(canvas.Page(), out + manualgen::PageFileName(page));
        }
        // The extra capture follows the last page: the square where the
        // viewer shows its pages, 20 pixels left of the page square.
        if (only < 0 || only == manualgen::kPageCount - 1) platform::SaveBmpFile(canvas.Capture(), out + "IMRES7.bmp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, ":Bug このプログラムは不正な処理を行ったので強制終了されます。 (%s)\n", e.what());
        return 1;
    }
    return 0;
}
