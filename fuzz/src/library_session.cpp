/*
 * Tracks which entry holds the one library, and puts its state back between inputs. An entry calls
 * HandLibraryTo, opens the library itself, and then calls RememberFreshTables while the rule
 * groups are still as loaded. FreshCallState, run before an input's calls, relies on that copy.
 */
#include "library_session.h"

#include <Sorvan.h>

#include <cmath>
#include <vector>

#include "scrivan/state.h"

namespace scrivan_fuzz {

namespace {

Holder g_holder = Holder::None;
std::vector<int16_t> g_freshRuleGroups;

}  // namespace

void HandLibraryTo(Holder who) {
    if (g_holder == who) return;
    if (g_holder == Holder::Segmentation) Sorvan_Close();
    if (g_holder == Holder::Recognition) Scrivan_Library_Close();
    // Only records the turn: the new holder still has to open the library.
    g_holder = who;
}

Holder LibraryHolder() { return g_holder; }

void RememberFreshTables() { g_freshRuleGroups = scrivan::State().tables.ruleGroups; }

void FreshCallState() {
    scrivan::ModuleState& st = scrivan::State();
    st.modeH = false;
    st.modeI = false;
    st.work = scrivan::PatternWork{};
    st.kjcodew = 0;
    // With no library open there is no table to restore; the flags and the pattern are cleared all
    // the same.
    if (st.open) st.tables.ruleGroups = g_freshRuleGroups;
}

// Gives every record an ended text and a defined measure, so that one no call has written can
// still be read.
CandidateArray::CandidateArray() : records(new Candidate[10]) {
    for (int i = 0; i < 10; ++i) records[i] = Candidate{{'?', '?', 0}, -1.0};
}

std::string CheckRecognitionResult(const char* call, int result, const Candidate* out) {
    const std::string name = call;
    switch (result) {
        case SCRIVAN_E_NOT_OPEN:
        case SCRIVAN_E_NO_PENUP:
        case SCRIVAN_E_TOO_FEW_POINTS:
        case SCRIVAN_NOTHING_FOUND:
            return {};
        case SCRIVAN_OK:
        case SCRIVAN_TWO_CHARACTERS:
            if (out[0].text[2] != 0) return name + ": the first candidate's text is not ended after its code";
            // Record 1 is checked only for this result, where it carries the second character.
            if (result == SCRIVAN_TWO_CHARACTERS && out[1].text[2] != 0)
                return name + ": the second character's text is not ended after its code";
            if (std::isnan(out[0].measure)) return name + ": the first candidate's measure is not a number";
            return {};
        default:
            return name + ": unexpected result " + std::to_string(result);
    }
}

}  // namespace scrivan_fuzz
