// The neural nets that re-decide look-alike groups: their input rasters,
// drawn as recognition draws them, and their training.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ScrivanEx.h"
#include "databuild/layout.h"
#include "scrivan/format.h"

namespace databuild {

// Nine rasters of the pattern, each shifted by one cell (row-major,
// width x height cells of 0 or 1).
using NetPlanes = std::array<std::vector<std::uint8_t>, 9>;

// Draws the part of the pattern that the group's net looks at; nullopt
// when the pattern lacks that part (too few strokes).
std::optional<NetPlanes> DrawNetInput(const std::vector<PenPoint>& points, const NetGroup& group);

// The output class a training pattern of `code` teaches the group's net:
// the position in the class row, except for the groups whose row holds two
// forms of several characters (hand or earth radical, voiced or
// semi-voiced mark), whose nets tell only the form: 0 or 1.
int NetTarget(const NetGroup& group, std::uint16_t code);
int NetOutputs(const NetGroup& group);

struct NetExample {
    std::vector<PenPoint> points;
    int target;
};

// Trains a three-layer net (sigmoid units, thresholds as the library
// applies them) on the rasters of the examples. Deterministic.
scrivan::NetFile TrainNet(const NetGroup& group, const std::vector<NetExample>& examples, int hidden, int epochs,
                          std::uint64_t seed);

// The class the net prefers for a pattern, as recognition decides it (sum
// of the outputs over the nine rasters, first maximum); -1 when the pattern
// cannot be drawn.
int EvaluateNet(const scrivan::NetFile& net, const NetGroup& group, const std::vector<PenPoint>& points);

// A valid net that nothing uses (the file numbers without a group).
scrivan::NetFile PlaceholderNet();

}  // namespace databuild
