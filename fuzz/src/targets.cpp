/*
 * Maps target names to their run functions in a fixed table, finds the data tree's folder and
 * turns a non-empty finding into a message and an abort.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_entries.h"

#ifndef SCRIVAN_FUZZ_DEFAULT_TREE
// Used when the build defines no folder. DataTreeFolder then returns an empty string unless the
// environment names one.
#define SCRIVAN_FUZZ_DEFAULT_TREE ""
#endif

namespace scrivan_fuzz {

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"data_code_tables", RunCodeTables, 4096},
        {"data_class_counts", RunClassCounts, 4096},
        {"data_class_patterns", RunClassPatterns, 4096},
        {"data_radicals", RunRadicals, 4096},
        {"data_nets", RunNets, 16384},
        {"data_pairs", RunPairs, 4096},
        {"data_reload_list", RunReloadList, 1024},
        {"recognition", RunRecognition, 8192},
        {"page", RunPage, 16384},
        {"svg", RunSvg, 4096},
        {"zip", RunZip, 8192},
        {"page_text", RunPageText, 2048},
    };
    return targets;
}

// The pointer leads into the static table, so it stays valid and the caller must not free it.
const Target* FindTarget(std::string_view name) {
    for (const auto& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

std::string DataTreeFolder() {
    std::string folder;
    if (const char* env = std::getenv("SCRIVAN_FUZZ_TREE"); env && *env) folder = env;
    else folder = SCRIVAN_FUZZ_DEFAULT_TREE;
    // An empty folder stays empty: a slash added to it would name the file system's root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

int ReportOrAbort(const Finding& finding, std::string_view target) {
    if (finding.empty()) return 0;
    std::fprintf(stderr, "\n==== %.*s: %s\n", static_cast<int>(target.size()), target.data(), finding.c_str());
    std::fflush(stderr);
    // Aborting makes the failure visible to whatever runs the process.
    std::abort();
}

}  // namespace scrivan_fuzz
