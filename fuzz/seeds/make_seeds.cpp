// scrivan-fuzz-seeds: writes the seed corpus of every fuzz target.
//   scrivan-fuzz-seeds FOLDER [TARGET...]
//   scrivan-fuzz-seeds --list      (each target's name and longest input)
// Each target gets FOLDER/TARGET/seed-NN files; the inputs are made from the
// project's own samples, nothing is read from elsewhere.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_entries.h"
#include "scratch.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scrivan-fuzz-seeds FOLDER [TARGET...]\n");
        return 2;
    }
    if (std::string(argv[1]) == "--list") {
        for (const auto& t : scrivan_fuzz::Targets()) std::printf("%s %zu\n", t.name, t.maxLen);
        return 0;
    }
    std::vector<std::string> wanted(argv + 2, argv + argc);
    if (wanted.empty())
        for (const auto& t : scrivan_fuzz::Targets()) wanted.push_back(t.name);
    for (const auto& name : wanted) {
        if (!scrivan_fuzz::FindTarget(name)) {
            std::fprintf(stderr, "scrivan-fuzz-seeds: no target %s\n", name.c_str());
            return 2;
        }
        const std::string folder = std::string(argv[1]) + "/" + name;
        std::filesystem::create_directories(folder);
        int n = 0;
        for (const auto& seed : scrivan_fuzz::SeedsFor(name)) {
            char file[32];
            std::snprintf(file, sizeof file, "/seed-%02d", n++);
            if (!scrivan_fuzz::WriteFile(folder + file, seed)) {
                std::fprintf(stderr, "scrivan-fuzz-seeds: cannot write %s%s\n", folder.c_str(), file);
                return 1;
            }
        }
    }
    return 0;
}
