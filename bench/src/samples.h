// The material of the benchmarks: held-out sample sets (the JSON lines that
// scrivan-eval writes), the characters a comparison is restricted to, and
// the training variants of the data tree for the retrained peer.
#pragma once

#include <ScrivanEx.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace bench {

struct Sample {
    std::uint16_t code = 0;
    std::string utf8;
    std::vector<PenPoint> points;  // fitted into the training box, as scrivan-eval fits them
    int strokes = 0;
};

// Reads a sample set; false, with `error`, when the file cannot be read.
// Lines that do not parse, or whose character has no Shift-JIS code, are
// counted in `skipped`. With a non-empty `only`, other characters are left out.
bool LoadSampleSet(const std::string& path, const std::set<std::string>& only, std::vector<Sample>& out,
                   long& skipped, std::string& error);

// The characters of the data tree (UTF-8), in code order, or every
// `total / count`-th of them when count is below the total.
std::vector<std::string> TrainingCharacters(const std::string& kanjivgZip, int count, std::string& error);

// Writes the zinnia training file: every training variant of the data tree
// (the same seeds and counts) of the given characters, on the zinnia canvas,
// each labelled with the code the data tree trains it under.
// Returns the number of records, -1 on failure.
//
// zinnia trains one linear classifier per character, each against every
// record of the file, so the training can be split: part i of n keeps the
// characters whose position in `chars` is i modulo n and labels every other
// record kOtherLabel. The classifier of a kept character is the same as in
// the whole file; the models of the parts, without their kOtherLabel lines,
// together make the whole model.
inline constexpr const char* kOtherLabel = "__other__";
long WriteZinniaTrainingFile(const std::string& kanjivgZip, const std::vector<std::string>& chars, int part,
                             int parts, std::ostream& out, std::string& error);

}  // namespace bench
