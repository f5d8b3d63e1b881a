// Random patterns and damaged files: every call answers with a result code.
#include <random>

#include "fixture.h"

namespace scrivan::testing {
namespace {

class RobustnessTest : public LibraryTest {
protected:
    // A tree where every special group has a member, a radical table and a net.
    void SeedEverything() {
        // The padding takes the low indexes, among them 55, 109 and 207, which have rules of their
        // own. The characters of the special groups follow after it.
        seed.PadCharacters(210);
        std::mt19937 rng(7);
        const int groups[] = {2, 3, 8, 14, 16, 110, 113, 117, 127, 170, 198, 207, 210, 211, 212,
                              213, 214, 215, 216, 217, 218, 219, 220, 221};
        uint16_t code = 0x8A40;
        for (int group : groups) {
            for (int i = 0; i < 3; ++i) {
                const Ink ink = RandomInk(rng, 1 + static_cast<int>(rng() % 12));
                seed.AddCharacter(code, static_cast<uint8_t>(group));
                seed.AddPattern(ink.points(), code);
                // Only groups 110 to 127 and 170 have radical tables. The record is drawn
                // separately from the full pattern, so the two need not fit each other.
                if ((group >= 110 && group <= 127) || group == 170) seed.AddRadical(group, RandomInk(rng, 1 + static_cast<int>(rng() % 4)).points(), code);
                ++code;
            }
        }
        for (int n = 1; n <= kNetCount; ++n) {
            NetFile net;
            net.inputs = 144;
            net.hidden = 8;
            net.outputs = 20;
            net.weights.resize(static_cast<size_t>(NetWeightCount(144, 8, 20)));
            // Yields weights from -10.0 to 10.0 in steps of 0.01. The cast to int must come before
            // the subtraction, because the generator's values are unsigned and would wrap below
            // 1000.
            for (auto& w : net.weights) w = static_cast<float>(static_cast<int>(rng() % 2001) - 1000) / 100.0f;
            seed.SetNet(n, net);
        }
        // Puts Ｚ at the index with its own rule for far readings, so that this path is reached
        // too.
        seed.codes[109] = 0x8279;
    }

    static Ink RandomInk(std::mt19937& rng, int strokes, int range = 200) {
        Ink ink;
        for (int s = 0; s < strokes; ++s) {
            std::vector<std::pair<int, int>> points;
            const int n = 1 + static_cast<int>(rng() % 8);
            // Braces evaluate their parts from left to right, so x is drawn before y and a fixed
            // seed gives the same ink with any compiler.
            for (int i = 0; i < n; ++i)
                points.push_back({static_cast<int>(rng() % static_cast<unsigned>(range)), static_cast<int>(rng() % static_cast<unsigned>(range))});
            // A lone point is doubled, so that the stroke has a pen-down and a pen-up record.
            if (points.size() == 1) points.push_back(points[0]);
            ink.Stroke(points);
        }
        return ink;
    }
};

TEST_F(RobustnessTest, RandomPatternsInEveryModeAnswerWithACode) {
    SeedEverything();
    ASSERT_EQ(Open(), 1);
    std::mt19937 rng(11);
    // Not blanked between calls on purpose of coverage: codes left by one reading go into the
    // next.
    Candidates out{};
    for (int i = 0; i < 300; ++i) {
        // Every tenth pattern spreads its coordinates from 0 to 65534 and so strains the
        // arithmetic for distances and scaling.
        const int range = i % 10 == 0 ? 65535 : 200;
        const Ink ink = RandomInk(rng, 1 + static_cast<int>(rng() % 14), range);
        for (auto* call : {Scrivan_Pattern_Recognition, Daze_Pat_Recoh, Daze_Pat_Recoi}) {
            const int r = call(ink.count(), ink.data(), out.data());
            EXPECT_TRUE(r == 0 || r == 1 || r == 2) << r;
        }
    }
}

TEST_F(RobustnessTest, RandomlyDamagedFilesOpenOrFailWithTheirCode) {
    SeedEverything();
    ASSERT_TRUE(seed.Write(tree.root()));
    const std::string files[] = {names::RuleGroupTable(), names::CodeTable(), names::SegmentLengthTable(),
                                 names::ClassCounts(),    names::CentroidFile(3), names::PatternFile(3),
                                 names::RadicalFile(8),   names::RadicalFile(0), names::NetFile(4),
                                 names::PairFile(1)};
    std::mt19937 rng(5);
    Candidates out{};
    for (const auto& name : files) {
        const std::string path = File(name);
        const auto bytes = ReadBytes(path);
        for (int trial = 0; trial < 20; ++trial) {
            auto damaged = bytes;
            // Even trials cut the file to a random length, from nothing up to its full size, and
            // odd ones keep the length. Both then have up to four bytes overwritten, unless
            // nothing is left.
            if (trial % 2 == 0) damaged.resize(rng() % (bytes.size() + 1));
            for (int flips = 0; flips < 4 && !damaged.empty(); ++flips) damaged[rng() % damaged.size()] = static_cast<uint8_t>(rng());
            ASSERT_TRUE(WriteBytes(path, damaged));
            const int r = Scrivan_Library_Open(tree.sjisBase().c_str());
            // Damage may be tolerated or refused with -12. If the open succeeds, a reading must
            // still work on what was loaded.
            EXPECT_TRUE(r == 1 || r == -12) << r;
            if (r == 1) {
                const Ink ink = RandomInk(rng, 1 + static_cast<int>(rng() % 5));
                const int got = Scrivan_Pattern_Recognition(ink.count(), ink.data(), out.data());
                EXPECT_TRUE(got >= 0 && got <= 2) << got;
                Scrivan_Library_Close();
            }
        }
        // Restores the file, so that only one file is damaged at a time and a failure points to
        // it.
        ASSERT_TRUE(WriteBytes(path, bytes));
    }
}

}  // namespace
}  // namespace scrivan::testing
