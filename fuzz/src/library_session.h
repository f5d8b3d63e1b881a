// The recognition library is one per process and keeps state from call to
// call. The entries take turns with it, and every input starts from the
// state of a fresh open, so that a kept input replays as it ran.
#pragma once

#include <ScrivanEx.h>

#include <memory>
#include <string>

namespace scrivan_fuzz {

enum class Holder { None, Recognition, Segmentation };

// Makes `who` the holder, closing the library first when another entry
// holds it open.
void HandLibraryTo(Holder who);
Holder LibraryHolder();

// Remembers the rule-group table of the library as just opened; Fresh...
// puts it back and clears the mode flags and the last normalised pattern.
void RememberFreshTables();
void FreshCallState();

// Ten candidate records on the heap, so that a write past them is caught.
struct CandidateArray {
    CandidateArray();
    std::unique_ptr<Candidate[]> records;
    Candidate* get() { return records.get(); }
};

// What a recognition export may answer, and what it must leave in `out`.
std::string CheckRecognitionResult(const char* call, int result, const Candidate* out);

}  // namespace scrivan_fuzz
