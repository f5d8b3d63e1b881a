// scrivan-databuild: builds the recognition data tree from the KanjiVG
// archive.
//   scrivan-databuild --kanjivg ARCHIVE.zip --out FOLDER [--subset] [--threads N] [--chars FILE]
// --chars: train only the characters of FILE (UTF-8, one a line).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "databuild/build_tree.h"
#include "databuild/library_reader.h"

// Exits with 2 for a bad command line, 1 when loading or building fails and 0 on success. Options
// are read in full before the archive is opened.
int main(int argc, char** argv) {
    databuild::BuildOptions options;
    std::string archive;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. Without a next argument the program ends here with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "scrivan-databuild: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        // Text that is no number becomes 0 for --threads, which the builder runs as a single
        // thread. A repeated option overrides the earlier one, except --chars, which adds up.
        if (a == "--kanjivg") archive = value();
        else if (a == "--out") options.outDir = value();
        else if (a == "--subset") options.full = false;
        else if (a == "--full") options.full = true;
        else if (a == "--threads") options.threads = std::atoi(value().c_str());
        else if (a == "--quiet") options.quiet = true;
        else if (a == "--chars") {
            const std::string file = value();
            std::vector<std::string> list;
            if (!databuild::ReadCharacterList(file, list)) {
                std::fprintf(stderr, "scrivan-databuild: cannot read the character list %s\n", file.c_str());
                return 2;
            }
            // An empty list has to be refused: an empty options.only means no restriction, so the
            // build would train the full selection instead of nothing.
            if (list.empty()) {
                std::fprintf(stderr, "scrivan-databuild: the character list %s is empty\n", file.c_str());
                return 2;
            }
            // Inserting into the set lets several --chars files combine and drops repeated
            // characters.
            options.only.insert(list.begin(), list.end());
        }
        else if (a == "--prune") options.pruneDistance = std::atof(value().c_str());
        else if (a == "--plan") {
            // Trials of other variant counts: mild,strong,joined,non-kanji mild,strong,joined,per-pair joined,swapped
            // [,cursive mild,strong,each[,left apart mild,strong,hand]].
            auto& p = options.plan;
            // Parsing stops at the first count that does not fit, and n tells how many were
            // stored. Counts that were not given keep the plan's defaults.
            const int n = std::sscanf(value().c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &p.mild, &p.strong,
                                      &p.joined, &p.nonKanjiMild, &p.nonKanjiStrong, &p.nonKanjiJoined, &p.joinedPerPair,
                                      &p.swappedPerPair, &p.cursiveMild, &p.cursiveStrong, &p.cursiveEach,
                                      &p.leftApartMild, &p.leftApartStrong, &p.hand);
            // Only whole blocks are accepted: the 8 basic counts, 3 more for cursive, and 3 more
            // for left apart and hand. Nine counts, for example, would leave the cursive block
            // half set.
            if (n != 8 && n != 11 && n != 14) {
                std::fprintf(stderr, "scrivan-databuild: --plan needs eight, eleven or fourteen counts\n");
                return 2;
            }
        }
        else {
            std::fprintf(stderr, "usage: scrivan-databuild --kanjivg ARCHIVE.zip --out FOLDER [--subset] [--threads N] [--chars FILE] [--plan M,S,J,NM,NS,NJ,PJ,PS[,CM,CS,CE[,LM,LS,H]]] [--prune D]\n");
            return 2;
        }
    }
    if (archive.empty() || options.outDir.empty()) {
        std::fprintf(stderr, "usage: scrivan-databuild --kanjivg ARCHIVE.zip --out FOLDER [--subset] [--threads N] [--chars FILE] [--plan M,S,J,NM,NS,NJ,PJ,PS[,CM,CS,CE[,LM,LS,H]]] [--prune D]\n");
        return 2;
    }
    kanjivg::Corpus corpus;
    std::string error;
    if (!kanjivg::LoadCorpus(archive, &corpus, &error)) {
        std::fprintf(stderr, "scrivan-databuild: %s\n", error.c_str());
        return 1;
    }
    // A quiet run still tells how many files were skipped, in one line. Otherwise each note is
    // printed, and without notes nothing is.
    if (options.quiet && !corpus.notes.empty()) {
        std::fprintf(stderr, "scrivan-databuild: %zu files of %s skipped (run without --quiet for the list)\n",
                     corpus.notes.size(), archive.c_str());
    } else {
        for (const auto& note : corpus.notes) std::fprintf(stderr, "scrivan-databuild: note: %s\n", note.c_str());
    }
    databuild::LibraryReader reader;
    // The options hold a plain pointer, so the reader has to live until BuildTree returns. With it
    // set, the build also files pairs under the readings of the parts.
    options.partReader = &reader;
    databuild::BuildReport report;
    if (!databuild::BuildTree(corpus, options, &report, &error)) {
        std::fprintf(stderr, "scrivan-databuild: %s\n", error.c_str());
        return 1;
    }
    // This summary appears even with --quiet. The last two figures are the horizontal and the
    // vertical pair entries.
    std::fprintf(stderr, "scrivan-databuild: %zu characters, %zu patterns, %zu codes, %zu + %zu pair entries\n",
                 report.characters, report.patterns, report.codes, report.horizontalPairs, report.verticalPairs);
    return 0;
}
