// Recognition of one pattern on the module state: normalisation, class
// search, ranking by rule group, radical re-match and neural-net re-decision.
#pragma once

#include <ScrivanEx.h>

#include <cstdint>
#include <span>

#include "scrivan/state.h"

namespace scrivan {

enum class NormalizeFor { Recognition, Learning };

// Validates and copies the points, counts the strokes, measures the box,
// scales in mode I and extracts the features. 1 ready; -1 not open; -5 fewer
// than 2 points; -4 last record not PenUp; 0 more than 64,000 points, more
// than 50 strokes, more than 33 strokes, or (for recognition only) a class
// without centroids or patterns.
int NormalizePattern(ModuleState& st, int n, const PenPoint* points, NormalizeFor purpose);

// Fills the candidate table for the current pattern; returns its entries.
int SearchClass(ModuleState& st);
// Index of the smallest of `distances` below 32767; the first of equals; 0 if none.
int NearestCentroid(std::span<const int16_t> distances);

enum class RankKey { Total, Dir, Pos, Partial };
int BestCandidate(const ModuleState& st, int n);
int BestCandidateInGroup(ModuleState& st, int n, RankKey key, int group);
// The common body of the three recognition exports.
int RecognizePattern(ModuleState& st, int n, const PenPoint* points, Candidate* out);

// Leading strokes a radical group drops; 0 outside 110..127.
int RadicalStrokes(int group);
int DeleteRadicalStrokes(ModuleState& st, int group);
int MatchRadical(ModuleState& st, int group);

// The code the group's net prefers for the current range; `code` when the
// re-decision cannot run (no usable net, range or code).
uint16_t DiscriminateGroup(ModuleState& st, int group, uint16_t code);

// Writes a code into a candidate's text: high byte, low byte, 0.
void PutCode(Candidate& c, uint16_t code);
uint16_t CodeOf(const Candidate& c);

}  // namespace scrivan
