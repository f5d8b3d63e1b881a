// Seed data trees for tests: a small, complete set of recognition data
// files written into a temporary folder. Patterns are added from pen points
// and get the features that recognition computes for them.
#pragma once

#include <ScrivanEx.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scrivan/format.h"

namespace scrivan::testing {

// Pen points of a few strokes: each stroke is PenDown, PenMove..., and a
// PenUp record carrying the stroke's last point.
class Ink {
public:
    Ink& Stroke(const std::vector<std::pair<int, int>>& points);
    Ink& Line(int x0, int y0, int x1, int y1) { return Stroke({{x0, y0}, {x1, y1}}); }
    // `count` short parallel strokes, 20 units apart.
    Ink& Bars(int count, int length = 40);
    const std::vector<PenPoint>& points() const { return points_; }
    const PenPoint* data() const { return points_.data(); }
    int count() const { return static_cast<int>(points_.size()); }
    int strokes() const;

private:
    std::vector<PenPoint> points_;
};

// A small linear congruential generator: the same seeded data on every
// platform.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    // Uniform in [0, n).
    int below(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state_;
};

// Features of a pattern as a fresh library computes them (no size scaling).
std::vector<int16_t> FeaturesOf(const std::vector<PenPoint>& points);
int StrokesOf(const std::vector<PenPoint>& points);

class SeedTree {
public:
    // Characters: the index of the code in the code table, and its rule group.
    int AddCharacter(uint16_t code, uint8_t ruleGroup = 0);
    int IndexOf(uint16_t code) const;
    // Adds filler characters until the tables hold `count` characters.
    void PadCharacters(int count);
    void SetRuleGroup(int index, uint8_t group) { ruleGroups.at(static_cast<size_t>(index)) = group; }

    // A pattern of one character (added to the code table when missing);
    // it opens a centroid of its own while the class has fewer than 70.
    void AddPattern(const std::vector<PenPoint>& points, uint16_t code);
    void AddTwoCharPattern(const std::vector<PenPoint>& points, uint16_t first, uint16_t second);
    void AddRecord(int strokes, PatternRecord record);
    // A radical record for rule group `group` (110..127, or 170) made from
    // the points of the strokes that remain without the radical.
    void AddRadical(int group, const std::vector<PenPoint>& remaining, uint16_t code);

    void SetNet(int number, NetFile net) { nets[number] = std::move(net); }
    void AddPair(int direction, PairEntry pair) { pairs[direction == 0 ? 0 : 1].push_back(pair); }

    // Writes every file of the tree under `rootUtf8` (a folder ending in
    // '/'). Empty radical files and dictionaries get one placeholder record
    // (an empty file cannot be loaded): radical records of 33 strokes and code
    // 0, the pair (0, 0, 0).
    bool Write(const std::string& rootUtf8) const;

    std::vector<uint8_t> ruleGroups;
    std::vector<uint16_t> codes;
    std::vector<int16_t> segmentLengths = StandardSegmentLengths();
    int classRecords = kMaxFeatureStrokes;  // records of the class-count file
    std::map<int, std::vector<std::vector<int16_t>>> centroids;
    std::map<int, std::vector<PatternRecord>> patterns;
    std::array<std::vector<RadicalRecord>, kRadicalFiles> radicals;
    std::map<int, NetFile> nets;
    std::array<std::vector<PairEntry>, 2> pairs;
    bool writeHandwritingFolder = true;
};

// A temporary folder, removed with everything in it at destruction. The
// folder name holds Japanese text, so that paths go through Shift-JIS.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }  // UTF-8, ends in '/'
    std::string sjisBase() const;                       // Shift-JIS, ends in '\'
    // The path on disk of a data file given by its Shift-JIS relative name.
    std::string file(const std::string& relSjis) const;

private:
    std::string top_;
    std::string root_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Every regular file under `root` with its contents, by relative path.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& root);

}  // namespace scrivan::testing
