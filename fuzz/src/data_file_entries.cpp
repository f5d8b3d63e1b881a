// Data files built from the fuzzer's bytes: one file of the probe tree is
// replaced, the library is opened on the tree, recognises the probes, learns
// a few patterns and is closed again.
#include <functional>

#include "fuzz_entries.h"
#include "learning_check.h"
#include "library_session.h"
#include "probe_tree.h"
#include "scratch.h"
#include "scrivan/library.h"
#include "scrivan/state.h"

namespace scrivan_fuzz {

namespace {

using scrivan::names::CentroidFile;
using scrivan::names::PatternFile;

// A pattern and the text of the code it is to be learned under, as Scrivan_Pattern_Entry takes
// them.
struct Learning {
    Points points;
    std::string code;
};

// What RunOnTree does with the library once a file is replaced. Empty lists and unset functions
// are passed over. The functions may capture locals of the entry by reference, because RunOnTree
// calls them before that entry returns.
struct Plan {
    std::vector<Points> probes;         // recognised in the normal mode
    std::vector<Points> everyMode;      // recognised in all three modes
    std::vector<Learning> learnings;
    // Runs right after the open, before the probes.
    std::function<Finding(ScratchTree&)> afterOpen;
    // Runs after the close.
    std::function<Finding()> afterClose;
};

// The tree is written once per process and shared by all entries here; it is never deleted.
// Remember is called while the tree is complete and before any file in it is replaced.
ScratchTree& ProbeScratch() {
    static ScratchTree* tree = [] {
        auto* t = new ScratchTree("probe");
        ProbeTree().Write(t->root());
        t->Remember();
        return t;
    }();
    return *tree;
}

// The recognition modes share one signature, so the caller passes the function; the name only
// labels the finding.
Finding Recognise(const char* name, int (*call)(int, const PenPoint*, Candidate*), const Points& points) {
    CandidateArray out;
    const int r = call(static_cast<int>(points.size()), points.data(), out.get());
    return CheckRecognitionResult(name, r, out.get());
}

// Learns one pattern and checks the outcome from both sides: success must leave a tree that opens
// again and holds the expected result, and a refusal must leave the files as they were. The hash
// and the expectation are taken before the call, so they describe the state that learning starts
// from.
Finding LearnChecked(ScratchTree& tree, const Learning& learning) {
    const std::uint64_t before = tree.Hash();
    const int n = static_cast<int>(learning.points.size());
    const auto expected = ExpectLearning(n, learning.points.data());
    const int r = Scrivan_Pattern_Entry(n, learning.points.data(), learning.code.c_str());
    switch (r) {
        case SCRIVAN_OK:
            tree.MarkChanged();
            // Learning keeps the tree loadable: the counts never run ahead of the files.
            if (int reopened = Scrivan_Library_Open(tree.sjisBase().c_str()); reopened != SCRIVAN_OK)
                return "the tree no longer opens after a successful learning (" + std::to_string(reopened) + ")";
            // This test must come before the next line, which dereferences `expected`.
            if (!expected) return "learning took a pattern that it cannot compute";
            return CheckLearned(*expected, learning.code);
        case SCRIVAN_NOTHING_FOUND:  // a pattern that cannot be learned
        case SCRIVAN_E_FILE_NOT_OPENED:
        case SCRIVAN_E_FILE_NOT_WRITTEN:
        case SCRIVAN_E_NO_PENUP:
        case SCRIVAN_E_TOO_FEW_POINTS:
            // All the results listed above share this check, whether the pattern was refused or a
            // file could not be opened or written.
            if (tree.Hash() != before)
                return "a refused or failed learning (" + std::to_string(r) + ") changed the data files";
            return {};
        default:
            return "Scrivan_Pattern_Entry: unexpected result " + std::to_string(r);
    }
}

// Runs one input: restore the tree, replace one file, open, run the plan, close. The first finding
// is the one returned; it stops the remaining probes and learnings, but not the close.
Finding RunOnTree(const std::string& relSjis, Bytes content, const Plan& plan) {
    HandLibraryTo(Holder::None);
    ScratchTree& tree = ProbeScratch();
    // Restoring must come before the replacement, or it would undo it; it also removes what an
    // earlier input or learning changed.
    tree.Restore();
    tree.Replace(relSjis, content);

    const int opened = Scrivan_Library_Open(tree.sjisBase().c_str());
    if (opened != SCRIVAN_OK) {
        // Refusing a damaged file is a correct answer as long as the code lies from kNoMemory up
        // to kCannotOpen.
        if (opened > scrivan::kCannotOpen || opened < scrivan::kNoMemory)
            return "Scrivan_Library_Open: unexpected result " + std::to_string(opened);
        // After a refused open there must be nothing to close, so any other answer is a finding.
        if (Scrivan_Library_Close() != SCRIVAN_E_NOT_OPEN) return "a failed open left the library open";
        return {};
    }
    RememberFreshTables();
    FreshCallState();
    Finding finding;
    if (plan.afterOpen) finding = plan.afterOpen(tree);
    for (const auto& probe : plan.probes) {
        if (!finding.empty()) break;
        finding = Recognise("Scrivan_Pattern_Recognition", Scrivan_Pattern_Recognition, probe);
    }
    for (const auto& probe : plan.everyMode) {
        // The same points go through the three recognition calls in turn, each only while nothing
        // has been found.
        if (finding.empty()) finding = Recognise("Scrivan_Pattern_Recognition", Scrivan_Pattern_Recognition, probe);
        if (finding.empty()) finding = Recognise("Daze_Pat_Recoh", Daze_Pat_Recoh, probe);
        if (finding.empty()) finding = Recognise("Daze_Pat_Recoi", Daze_Pat_Recoi, probe);
    }
    for (const auto& learning : plan.learnings)
        if (finding.empty()) finding = LearnChecked(tree, learning);
    // The close stands in the initialiser, so it runs even when there already is a finding; only
    // its own report is held back in that case.
    if (const int closed = Scrivan_Library_Close(); closed != SCRIVAN_OK && finding.empty())
        finding = "Scrivan_Library_Close after a successful open answered " + std::to_string(closed);
    // Checks that need a closed library run here, after the close above.
    if (finding.empty() && plan.afterClose) finding = plan.afterClose();
    return finding;
}

Learning NetLearning(int k) { return {NetProbe(k), CodeText(NetCode(k))}; }
Learning RadicalLearning(int file) { return {RadicalProbe(file), CodeText(RadicalCode(file))}; }

// Probes through every class and table, and one learning chosen by the
// input's length: none, a known code, a new code or a radical character.
Plan WholeTreePlan(Bytes data) {
    Plan plan;
    // Net classes count from 1 and radical files from 0, hence the different loop bounds.
    for (int k = 1; k <= kNetClasses; ++k) plan.probes.push_back(NetProbe(k));
    for (int file = 0; file < scrivan::kRadicalFiles; ++file) plan.probes.push_back(RadicalProbe(file));
    plan.everyMode = {PlainProbe(2), NetProbe(6)};
    const Learning learnings[] = {NetLearning(4), {PlainProbe(2), CodeText(0x9340)}, RadicalLearning(2)};
    // A length of 10 leaves 2 and takes the second entry, the new code; a multiple of 4 learns
    // nothing.
    if (data.size() % 4 != 0) plan.learnings = {learnings[data.size() % 4 - 1]};
    return plan;
}

}  // namespace

// Gives the bytes of one file of the probe tree. Without the restore, a file replaced by an
// earlier run could be returned instead.
std::vector<std::uint8_t> ProbeFile(const std::string& relSjis) {
    ScratchTree& tree = ProbeScratch();
    tree.Restore();
    return ReadFile(tree.PathOf(relSjis));
}

namespace {

// Drops the selector byte. The test is needed because subspan(1) on an empty span is undefined.
Bytes Rest(Bytes data) { return data.empty() ? data : data.subspan(1); }

}  // namespace

// The first byte selects the table and the rest becomes its content: a byte of 4 gives index 1,
// the code table. The plan receives the whole input, so the selector byte counts towards the
// length that chooses the learning.
Finding RunCodeTables(Bytes data) {
    if (data.empty()) return {};
    const std::string files[] = {scrivan::names::RuleGroupTable(), scrivan::names::CodeTable(),
                                 scrivan::names::SegmentLengthTable()};
    return RunOnTree(files[data[0] % 3], Rest(data), WholeTreePlan(data));
}

// With no choice to make there is no selector byte: the whole input is the file, and an empty
// input makes an empty file.
Finding RunClassCounts(Bytes data) { return RunOnTree(scrivan::names::ClassCounts(), data, WholeTreePlan(data)); }

// One byte carries the choice of file and class. Byte 0 means the centroid file of class 1 and
// byte 1 its pattern file; the class runs from 1 to kRadicalClass. The probes are then picked for
// that class, so that recognition and learning are aimed at the replaced file.
Finding RunClassPatterns(Bytes data) {
    if (data.empty()) return {};
    // Bit 0: centroid or pattern file; the rest: the class, and in the
    // radical class the character.
    const int k = (data[0] >> 1) % kRadicalClass + 1;
    Plan plan;
    if (k <= kNetClasses) {
        plan.everyMode = {NetProbe(k), PlainProbe(k)};
        plan.learnings = {NetLearning(k)};
    } else {
        // Dividing by kRadicalClass uses the part of the byte that the remainder for the class
        // left over, so the character varies independently of the class.
        const int file = (data[0] >> 1) / kRadicalClass % scrivan::kRadicalFiles;
        plan.everyMode = {RadicalProbe(file)};
        plan.learnings = {RadicalLearning(file)};
    }
    return RunOnTree((data[0] & 1) ? PatternFile(k) : CentroidFile(k), Rest(data), plan);
}

// The first byte picks the radical file, and the probe and the learning use the same character.
// The expected table size is worked out from the raw input before the open, then compared with
// what the library loaded.
Finding RunRadicals(Bytes data) {
    if (data.empty()) return {};
    const int file = data[0] % scrivan::kRadicalFiles;
    Plan plan;
    plan.everyMode = {RadicalProbe(file)};
    plan.learnings = {RadicalLearning(file)};
    // A damaged record ends the table: what is loaded is the file up to it.
    const size_t whole = scrivan::RadicalRecordsEnd(scrivan::WordsOf(Rest(data)));
    plan.afterOpen = [&](ScratchTree&) -> Finding {
        // Both sides count words, not bytes, and only the size is compared, not the content.
        if (scrivan::State().tables.radicals[static_cast<size_t>(file)].size() != whole)
            return "the radical table holds other words than the whole records before the first damaged one";
        return {};
    };
    return RunOnTree(scrivan::names::RadicalFile(file), Rest(data), plan);
}

Finding RunNets(Bytes data) {
    if (data.empty()) return {};
    // Nets are numbered from 1, so byte 0 gives net 1 and the remainder keeps the number within
    // kNetCount.
    const int net = data[0] % scrivan::kNetCount + 1;
    Plan plan;
    plan.everyMode = {NetProbe(net)};
    // Group 215 hands its answer on to the net of group 221.
    if (net == 12) plan.probes = {NetProbe(6)};
    return RunOnTree(scrivan::names::NetFile(net), Rest(data), plan);
}

// Replaces one of the two pair dictionaries, an even first byte choosing 0 and an odd one 1. The
// records decoded from the input serve as the expectation twice: each must be found while the
// library is open and none after the close.
Finding RunPairs(Bytes data) {
    if (data.empty()) return {};
    const int direction = data[0] % 2;
    const auto entries = scrivan::DecodePairs(Rest(data));
    // The limit bounds the time spent on a large input: at most 64 records, with two lookups each
    // after the open and one after the close.
    const size_t checked = std::min<size_t>(entries.size(), 64);
    Plan plan;
    plan.probes = {NetProbe(2)};
    plan.afterOpen = [&](ScratchTree&) -> Finding {
        // Every whole record of the dictionary is found, by every direction
        // value that selects it.
        const int16_t directions[2][2] = {{0, 0}, {1, -1}};
        for (size_t i = 0; i < checked; ++i)
            for (int16_t d : directions[direction]) {
                const auto& e = entries[i];
                if (JishoCheck(d, e.first, e.second, e.whole) != 1)
                    return "JishoCheck does not find record " + std::to_string(i) + " of its dictionary";
            }
        return {};
    };
    plan.afterClose = [&]() -> Finding {
        for (size_t i = 0; i < checked; ++i)
            if (JishoCheck(static_cast<int16_t>(direction), entries[i].first, entries[i].second, entries[i].whole) != 0)
                return "JishoCheck finds a record after the close";
        return {};
    };
    return RunOnTree(scrivan::names::PairFile(direction), Rest(data), plan);
}

// The input becomes the class reload list as it stands, without a selector byte. The reload runs
// in the hook after the open, so the probes that follow recognise with the reloaded classes.
Finding RunReloadList(Bytes data) {
    Plan plan;
    for (int k = 1; k <= kNetClasses; ++k) plan.probes.push_back(NetProbe(k));
    plan.probes.push_back(RadicalProbe(3));
    plan.afterOpen = [&](ScratchTree& tree) -> Finding {
        const std::string list = scrivan::names::ClassReloadList();
        const int r = scrivan::EnableEntry(scrivan::State(), tree.root());
        // Marked before the result is looked at, since a reload that answers with an error may
        // have written to the tree too.
        tree.MarkChanged();
        if (r != SCRIVAN_OK) return "the class reload answered " + std::to_string(r);
        const auto after = ReadFile(tree.PathOf(list));
        std::vector<std::uint8_t> expected(data.begin(), data.end());
        // The count is a signed 16-bit word, low byte first. Bytes 03 00 05 00 must come back as
        // 00 00 05 00, whereas FF FF is -1 and stays, as does a list shorter than two bytes.
        if (expected.size() >= 2 && static_cast<int16_t>(expected[0] | expected[1] << 8) > 0) expected[0] = expected[1] = 0;
        // The comparison covers the whole file, so the entries after the count must survive the
        // reload unchanged.
        if (after != expected) return "the class reload left its list other than with a count of 0";
        return {};
    };
    return RunOnTree(scrivan::names::ClassReloadList(), data, plan);
}

}  // namespace scrivan_fuzz
