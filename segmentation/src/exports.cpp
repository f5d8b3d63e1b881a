// The exported C interface of libSorvan.so.
#include "Sorvan.h"

#include "page.h"
#include "status.h"

namespace {

// Readings through the recognition library's exports.
class ScrivanRecognizer final : public sorvan::Recognizer {
public:
    int Recognise(int nPoints, const PenPoint* points, Candidate* out) override {
        return Scrivan_Pattern_Recognition(nPoints, points, out);
    }
    int RecogniseH(int nPoints, const PenPoint* points, Candidate* out) override {
        return Daze_Pat_Recoh(nPoints, points, out);
    }
    int PairCheck(int direction, std::uint16_t first, std::uint16_t second, std::uint16_t whole) override {
        return JishoCheck(static_cast<int16_t>(direction), first, second, whole);
    }
};

// True only between a successful Sorvan_Open and the next Sorvan_Close; Sorvan_Exe refuses to run
// without it, and a second Sorvan_Open is turned away.
bool g_opened = false;

}  // namespace

extern "C" {

int Sorvan_Open(const char* basePath) {
    if (g_opened) return -20;
    if (basePath == nullptr) return -11;  // no folder: no data file can be opened
    const int r = Scrivan_Library_Open(basePath);
    // The library reports success as 1, while this function returns 0. Any other result is handed
    // back after a close, with g_opened still false, so the caller may try again.
    if (r != 1) {
        Scrivan_Library_Close();
        return r;
    }
    g_opened = true;
    return 0;
}

int Sorvan_Exe(int nPoints, const PenPoint* points, int* charsPerLine, int* lineCount, char* out) {
    if (!g_opened) return sorvan::status::NotOpen;
    ScrivanRecognizer recognizer;
    sorvan::PageOutput result;
    // A null count pointer is passed on as a null text buffer; the writes below rely on
    // SegmentPage then returning less than 1.
    const int r = sorvan::SegmentPage(nPoints, points, recognizer, sorvan::Policy::Library(),
                                      charsPerLine && lineCount ? out : nullptr, SORVAN_TEXT_CAPACITY, result);
    if (r < 1) return r;
    *charsPerLine = result.charsPerLine;
    *lineCount = result.lineCount;
    return r;
}

int Sorvan_Entry(int nPoints, const PenPoint* points, const char* code) {
    return Scrivan_Pattern_Entry(nPoints, points, code);
}

int Sorvan_Close(void) {
    const int r = Scrivan_Library_Close();
    // Cleared whatever the close returned, so Sorvan_Open is accepted again.
    g_opened = false;
    return r;
}

}  // extern "C"
