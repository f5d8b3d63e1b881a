// Replays the inputs kept from fuzz findings, and the seed inputs, through
// the same entries that the libFuzzer programs run: each must run clean
// (no finding, and no report of the sanitizers in a sanitizer build).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz_entries.h"
#include "scratch.h"

namespace scrivan_fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs(const std::string& target) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(SCRIVAN_FUZZ_REGRESSIONS) / target, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, KeptInputsRunClean) {
    const Target* target = FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    for (const auto& file : KeptInputs(target->name)) {
        const auto bytes = ReadFile(file.string());
        EXPECT_EQ(target->run(bytes), "") << file.filename().string();
    }
}

TEST_P(ReplayTest, SeedsRunClean) {
    const Target* target = FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const auto seeds = SeedsFor(target->name);
    ASSERT_FALSE(seeds.empty());
    for (size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_LE(seeds[i].size(), target->maxLen) << "seed " << i;
        EXPECT_EQ(target->run(seeds[i]), "") << "seed " << i;
    }
}

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& t : Targets()) names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, ReplayTest, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace scrivan_fuzz
