// A seed data tree in a temporary folder, opened as the library's data.
#pragma once

#include <gtest/gtest.h>

#include <ScrivanEx.h>

#include <array>
#include <string>

#include "scrivan/library.h"
#include "scrivan/state.h"
#include "seed_tree.h"

namespace scrivan::testing {

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recognition depends on the call history (mode flags, features a
        // stroke without movement keeps): every test starts from a fresh one.
        ModuleState& st = State();
        st.modeH = false;
        st.modeI = false;
        st.work = PatternWork{};
    }
    void TearDown() override { Scrivan_Library_Close(); }

    int Open() {
        if (!seed.Write(tree.root())) return -100;
        return Scrivan_Library_Open(tree.sjisBase().c_str());
    }
    std::string File(const std::string& relSjis) const { return tree.file(relSjis); }

    TempTree tree;
    SeedTree seed;
};

using Candidates = std::array<Candidate, 10>;

inline Candidates Blank() {
    Candidates out{};
    for (auto& c : out) {
        c.text[0] = 'x';
        c.measure = -1.0;
    }
    return out;
}

inline uint16_t Code(const Candidate& c) {
    return static_cast<uint16_t>(static_cast<uint8_t>(c.text[0]) << 8 | static_cast<uint8_t>(c.text[1]));
}

inline std::string Sjis(uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace scrivan::testing
