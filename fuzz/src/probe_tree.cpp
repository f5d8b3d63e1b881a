#include "probe_tree.h"

#include <cmath>

#include "scrivan/recognition.h"

namespace scrivan_fuzz {

using scrivan::testing::Ink;
using scrivan::testing::SeedTree;

namespace {

// The first code of each net group's list, by class (group 209 + k); the
// groups 210 and 212 have no net of their own.
constexpr std::uint16_t kNetCodes[kNetClasses + 1] = {0,      0x829F, 0x8294, 0x834E, 0x8251, 0x8252, 0x82C3,
                                                      0x8141, 0x819B, 0x8149, 0x8360, 0x8D52, 0x82CE};

// Raster and class count of each net's group, by net number.
struct NetShape {
    int cells;
    int classes;
};
constexpr NetShape kNetShapes[kNetClasses + 1] = {{0, 0},     {256, 2}, {144, 2},  {256, 2}, {256, 4},
                                                  {256, 2},   {400, 3}, {144, 6},  {256, 2}, {288, 2},
                                                  {256, 2},   {256, 12}, {144, 20}};

// k parallel bars; `bend` moves each bar's middle point sideways.
Points Bars(int k, int bend) {
    Ink ink;
    for (int i = 0; i < k; ++i) ink.Stroke({{20 * i, 0}, {20 * i + 5 + bend, 20}, {20 * i + 10, 40}});
    return ink.points();
}

// k stacked lines, each sloping a little.
Points Steps(int k, int bend) {
    Ink ink;
    for (int i = 0; i < k; ++i) ink.Stroke({{0, 15 * i}, {20, 15 * i + bend}, {40, 15 * i + 3}});
    return ink.points();
}

// s strokes out from a centre, each in its own direction, the first at
// `turn` radians.
Points Fan(int s, double turn, int bend, int skip = 0) {
    Ink ink;
    for (int i = skip; i < s; ++i) {
        const double a = turn + 6.283185307179586 * i / s;
        const int r = 60 + (i % 3) * 10;
        const int x = 100 + static_cast<int>(std::lround(r * std::cos(a)));
        const int y = 100 + static_cast<int>(std::lround(r * std::sin(a)));
        ink.Stroke({{100, 100}, {(100 + x) / 2 + bend, (100 + y) / 2}, {x, y}});
    }
    return ink.points();
}

// The radical characters differ by where their fan starts (the stroke
// order makes every turn another pattern).
double Turn(int file) { return 0.33 * file; }

int RadicalGroup(int file) { return file == 0 ? 170 : 109 + file; }

SeedTree MakeProbeTree() {
    SeedTree tree;
    for (int k = 1; k <= kNetClasses; ++k) {
        tree.AddCharacter(kNetCodes[k], static_cast<std::uint8_t>(209 + k));
        tree.AddPattern(Bars(k, 0), kNetCodes[k]);
        tree.AddPattern(Steps(k, 0), static_cast<std::uint16_t>(0x8A40 + k));
    }
    for (int file = 0; file < scrivan::kRadicalFiles; ++file) {
        const int group = RadicalGroup(file);
        tree.AddCharacter(RadicalCode(file), static_cast<std::uint8_t>(group));
        tree.AddPattern(Fan(kRadicalClass, Turn(file), 0), RadicalCode(file));
        tree.AddRadical(group, Fan(kRadicalClass, Turn(file), 0, scrivan::RadicalStrokes(group)), RadicalCode(file));
    }
    // Room for the character indexes that the ranking rules name (55, 109, 207).
    tree.PadCharacters(220);
    std::uint32_t state = 12345;
    for (int n = 1; n <= kNetClasses; ++n) {
        scrivan::NetFile net;
        net.inputs = static_cast<std::uint16_t>(kNetShapes[n].cells);
        net.hidden = 6;
        net.outputs = static_cast<std::uint16_t>(kNetShapes[n].classes);
        net.weights.resize(static_cast<size_t>(scrivan::NetWeightCount(net.inputs, net.hidden, net.outputs)));
        for (auto& w : net.weights) {
            state = state * 1103515245u + 12345u;
            w = static_cast<float>(static_cast<int>(state >> 16 & 0x7FF) - 1024) / 256.0f;
        }
        tree.SetNet(n, std::move(net));
    }
    tree.AddPair(0, {0x8A41, 0x8A42, 0x8A43});
    tree.AddPair(0, {0x82A0, 0x8141, 0x82A1});
    tree.AddPair(1, {0x8A41, 0x8A42, 0x8A44});
    return tree;
}

}  // namespace

const SeedTree& ProbeTree() {
    static const SeedTree tree = MakeProbeTree();
    return tree;
}

Points NetProbe(int k) { return Bars(k, 6); }
Points PlainProbe(int k) { return Steps(k, 5); }
Points RadicalProbe(int file) { return Fan(kRadicalClass, Turn(file), 5); }
std::uint16_t NetCode(int k) { return kNetCodes[k]; }
std::uint16_t RadicalCode(int file) { return static_cast<std::uint16_t>(0x8B40 + file); }

std::string CodeText(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace scrivan_fuzz
