/*
 * Turns stored handwriting material into input for the benchmarks. Sample lines are parsed, given
 * their Shift-JIS code and fitted into the training box; the other two functions each load the
 * KanjiVG archive for themselves, one to choose characters, the other to expand the chosen ones
 * into labelled training records. The position of a character in the chosen list matters, because
 * it decides which part of a split training keeps its label.
 */
#include "samples.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "databuild/training.h"
#include "evaltool/jsonl.h"
#include "kanjivg/corpus.h"
#include "variants/variants.h"
#include "zinnia_peer.h"

namespace bench {

bool LoadSampleSet(const std::string& path, const std::set<std::string>& only, std::vector<Sample>& out,
                   long& skipped, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::string line, why;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto parsed = evaltool::ParseSampleLine(line, &why);
        // A line that does not parse gets code 0 as well, so the single test below covers both
        // reasons for skipping and `parsed` is not read when empty.
        const std::uint16_t code = parsed ? kanjivg::SjisCodeOf(parsed->ch) : 0;
        if (code == 0) {
            ++skipped;
            continue;
        }
        // The filter comes after the code check, so a filtered-out character does not add to
        // `skipped`, while an unparsable line counts even with a filter.
        if (!only.empty() && !only.count(parsed->ch)) continue;
        Sample s;
        s.code = code;
        s.utf8 = parsed->ch;
        s.points = variants::ToPenPoints(parsed->strokes, databuild::kTrainBox);
        // One pen-up ends one stroke; points after the last pen-up would not count as a stroke.
        s.strokes = static_cast<int>(std::count_if(s.points.begin(), s.points.end(),
                                                   [](const PenPoint& p) { return p.code == PenUp; }));
        out.push_back(std::move(s));
    }
    return true;
}

namespace {

bool Load(const std::string& zip, kanjivg::Corpus& corpus, std::string& error) {
    return kanjivg::LoadCorpus(zip, &corpus, &error);
}

}  // namespace

std::vector<std::string> TrainingCharacters(const std::string& kanjivgZip, int count, std::string& error) {
    kanjivg::Corpus corpus;
    std::vector<std::string> out;
    if (!Load(kanjivgZip, corpus, error)) return out;
    const auto chars = databuild::SelectCharacters(corpus, true);
    const size_t total = chars.size();
    const size_t want = count <= 0 ? total : std::min(total, static_cast<size_t>(count));
    // Integer division spreads the picks evenly: 4 out of 10 takes indices 0, 2, 5 and 7. `want`
    // is at most `total`, so no index repeats, and when it is 0 the division never runs.
    for (size_t i = 0; i < want; ++i) out.push_back(chars[i * total / want]->utf8);
    return out;
}

long WriteZinniaTrainingFile(const std::string& kanjivgZip, const std::vector<std::string>& chars, int part,
                             int parts, std::ostream& out, std::string& error) {
    kanjivg::Corpus corpus;
    if (!Load(kanjivgZip, corpus, error)) return -1;
    std::map<std::string, size_t> position;
    // For a character listed twice, emplace keeps the first position.
    for (size_t i = 0; i < chars.size(); ++i) position.emplace(chars[i], i);
    long records = 0;
    const databuild::VariantPlan plan;  // the data tree's plan
    for (const auto* c : databuild::SelectCharacters(corpus, true)) {
        auto at = position.find(c->utf8);
        if (at == position.end()) continue;
        // The label is the code the data tree trains the character under.
        const std::string label = kanjivg::Utf8Of(databuild::TrainedAs(c->code));
        auto labelAt = position.find(label);
        // The position of the label decides, so characters trained under one code stay in one
        // part. With 3 parts, a label at position 7 belongs to part 1 even if the character itself
        // stands at 5.
        const size_t owner = labelAt == position.end() ? at->second : labelAt->second;
        const bool kept = parts <= 1 || static_cast<int>(owner % static_cast<size_t>(parts)) == part;
        for (const auto& points : databuild::TrainingVariants(*c, plan)) {
            WriteTrainingRecord(out, kept ? label : kOtherLabel, ToCanvas(points, databuild::kTrainBox));
            ++records;
        }
    }
    // Flushing first brings errors of buffered output into the stream state tested next.
    out.flush();
    if (!out) {
        error = "write failed";
        return -1;
    }
    return records;
}

}  // namespace bench
