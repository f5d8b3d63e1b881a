// The exported C interface. No exception leaves an export.
#include <ScrivanEx.h>

#include <exception>

#include "platform/module_path.h"
#include "scrivan/library.h"
#include "scrivan/recognition.h"

using namespace scrivan;

namespace {

// Runs the call and turns any exception into `onFailure`, so each export chooses the code its
// caller sees. C callers cannot handle a C++ exception, hence the noexcept.
template <typename Call>
int Guarded(int onFailure, Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return onFailure;
    }
}

// The modes are stored before anything is checked, so even a call that fails leaves them in force
// for a later learning.
int Recognize(bool modeH, bool modeI, int n, const PenPoint* points, Candidate* out) {
    ModuleState& st = State();
    st.modeH = modeH;
    st.modeI = modeI;
    // Answered here because RecognizePattern reads and writes `out` without testing it.
    if (out == nullptr) return st.open ? SCRIVAN_NOTHING_FOUND : SCRIVAN_E_NOT_OPEN;
    return Guarded(SCRIVAN_NOTHING_FOUND, [&] { return RecognizePattern(st, n, points, out); });
}

// An address inside this library, to find the folder of its file.
const char kModuleAnchor = 0;

}  // namespace

extern "C" {

SCRIVAN_EXPORT int Scrivan_Library_Open(const char* basePath) {
    return Guarded(SCRIVAN_E_NO_MEMORY, [&] { return OpenLibrary(State(), basePath); });
}

SCRIVAN_EXPORT int Scrivan_Library_Close(void) {
    return Guarded(SCRIVAN_E_NOT_OPEN, [] { return CloseLibrary(State()); });
}

SCRIVAN_EXPORT int Scrivan_Pattern_Recognition(int nPoints, const PenPoint* points, Candidate* out) {
    return Recognize(false, false, nPoints, points, out);
}

SCRIVAN_EXPORT int Daze_Pat_Recoh(int nPoints, const PenPoint* points, Candidate* out) {
    return Recognize(true, false, nPoints, points, out);
}

SCRIVAN_EXPORT int Daze_Pat_Recoi(int nPoints, const PenPoint* points, Candidate* out) {
    return Recognize(false, true, nPoints, points, out);
}

SCRIVAN_EXPORT int Scrivan_Pattern_Entry(int nPoints, const PenPoint* points, const char* code) {
    return Guarded(SCRIVAN_E_FILE_NOT_WRITTEN, [&] { return LearnPattern(State(), nPoints, points, code); });
}

SCRIVAN_EXPORT int Daze_Entry_Enable(void) {
    return Guarded(SCRIVAN_E_NO_LIBRARY_FILE, [] {
        ModuleState& st = State();
        // Tested before the folder is looked up, so a closed library answers -1 and not -9.
        if (!st.open) return SCRIVAN_E_NOT_OPEN;
        return EnableEntry(st, platform::ModuleFolder(&kModuleAnchor));
    });
}

SCRIVAN_EXPORT int PatternWrite(const char* code) {
    // The failure value is SCRIVAN_OK too, so an exception while logging does not change the
    // answer.
    return Guarded(SCRIVAN_OK, [&] { return WritePatternLog(State(), code); });
}

SCRIVAN_EXPORT int JishoCheck(int16_t direction, uint16_t first, uint16_t second, uint16_t whole) {
    // The answer is only 1 or 0; there is no separate code for a library that is not open.
    return PairListed(State().tables, direction, first, second, whole) ? 1 : 0;
}

}  // extern "C"
