// Re-decision of look-alike groups: the pattern (or part of it) is drawn
// into a small raster, shifted nine ways, and passed through the group's net.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "scrivan/raster.h"
#include "scrivan/recognition.h"

namespace scrivan {

namespace {

// The order of codes is the order of the net's outputs, so it cannot be changed without retraining
// the net. Only the first classes entries count; the rest of the array is zero.
struct NetGroupInfo {
    int width;
    int height;
    RasterPart part;
    std::array<uint16_t, 20> codes;
    int classes;
};

const NetGroupInfo* GroupInfo(int group) {
    static const NetGroupInfo k211{12, 12, RasterPart::LowerOfLowestStroke, {0x8294, 0x8EB5}, 2};
    static const NetGroupInfo k213{16, 16, RasterPart::All, {0x8251, 0x8279, 0x829A, 0x89B3}, 4};
    static const NetGroupInfo k214{16, 16, RasterPart::All, {0x8252, 0x82EB}, 2};
    static const NetGroupInfo k215{20, 20, RasterPart::FirstStroke, {0x82C3, 0x8375, 0x8376}, 3};
    static const NetGroupInfo k216{12, 12, RasterPart::All, {0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x818C}, 6};
    static const NetGroupInfo k217{16, 16, RasterPart::All, {0x819B, 0x826E}, 2};
    static const NetGroupInfo k218{12, 24, RasterPart::All, {0x8149, 0x8289}, 2};
    static const NetGroupInfo k219{16, 16, RasterPart::All, {0x8360, 0x90E7}, 2};
    // Groups 220 and 221 list their characters in two halves in the same order, so entry i belongs
    // with entry i + classes / 2: 0x82CE at 0 with 0x82CF at 10. DiscriminateGroup relies on this
    // pairing.
    static const NetGroupInfo k220{16, 16, RasterPart::SecondAndThirdStrokes,
                                   {0x8D52, 0x938B, 0x92F1, 0x8C40, 0x9767, 0x9084, 0x8D42, 0x9383, 0x92E7, 0x9678,
                                    0x8FEA, 0x91CD},
                                   12};
    static const NetGroupInfo k221{12, 12, RasterPart::LastStroke,
                                   {0x82CE, 0x82D1, 0x82D4, 0x82D7, 0x82DA, 0x836F, 0x8372, 0x8375, 0x8378, 0x837B,
                                    0x82CF, 0x82D2, 0x82D5, 0x82D8, 0x82DB, 0x8370, 0x8373, 0x8376, 0x8379, 0x837C},
                                   20};
    switch (group) {
        case 211: return &k211;
        case 213: return &k213;
        case 214: return &k214;
        case 215: return &k215;
        case 216: return &k216;
        case 217: return &k217;
        case 218: return &k218;
        case 219: return &k219;
        case 220: return &k220;
        case 221: return &k221;
        default: return nullptr;
    }
}

// These two limits size the fixed arrays in DiscriminateGroup, which leaves a larger net unused.
constexpr int kMaxHidden = 64;
constexpr int kMaxOutputs = 32;

// Gives 0.5 when net equals the threshold and rises with net. The clamp keeps std::exp finite,
// since a double overflows a little above 709.
double Sigmoid(double threshold, double net) {
    const double a = std::clamp(threshold - net, -700.0, 700.0);
    return 1.0 / (std::exp(a) + 1.0);
}

}  // namespace

// Returns the code unchanged whenever the net cannot decide: unknown group, unusable or oversized
// net, or no raster part. Otherwise the outputs are summed over all planes and the largest sum
// wins, so one badly placed shift does not settle the result.
uint16_t DiscriminateGroup(ModuleState& st, int group, uint16_t code) {
    const NetGroupInfo* info = GroupInfo(group);
    if (info == nullptr) return code;
    const NetData& net = st.tables.nets[static_cast<size_t>(group - 209)];
    const int cells = info->width * info->height;
    // Fewer inputs than cells are accepted, but more would read cells that the raster of this
    // group does not have.
    if (!net.usable || net.hidden > kMaxHidden || net.outputs > kMaxOutputs || net.inputs > cells) return code;

    // The input code chooses the character of groups 220 and 221.
    int position = -1;
    if (group == 220 || group == 221) {
        const auto* row = info->codes.data();
        const auto* at = std::find(row, row + info->classes, code);
        if (at == row + info->classes) return code;
        position = static_cast<int>(at - row);
    }

    PatternWork& w = st.work;
    if (!SelectRasterPart(w, info->part)) return code;
    static RasterPlanes planes;
    DrawRaster(w, info->width, info->height, planes);

    std::array<double, kMaxHidden> hidden{};
    std::array<double, kMaxOutputs> sums{};
    // Skips two floats, the same eight bytes that the four header words take in EncodeNet.
    const float* weights = net.weights.data() + 2;
    // The hidden units come first, each with its input weights and then its threshold; the output
    // units follow in the same form.
    const size_t outputBase = static_cast<size_t>(net.hidden) * static_cast<size_t>(net.inputs + 1);
    for (const auto& plane : planes) {
        for (int j = 0; j < net.hidden; ++j) {
            const float* unit = weights + static_cast<size_t>(j) * static_cast<size_t>(net.inputs + 1);
            double sum = 0.0;
            for (int i = 0; i < net.inputs; ++i) sum += plane[static_cast<size_t>(i)] * static_cast<double>(unit[i]);
            hidden[static_cast<size_t>(j)] = Sigmoid(unit[net.inputs], sum);
        }
        for (int k = 0; k < net.outputs; ++k) {
            const float* unit = weights + outputBase + static_cast<size_t>(k) * static_cast<size_t>(net.hidden + 1);
            double sum = 0.0;
            for (int j = 0; j < net.hidden; ++j) sum += hidden[static_cast<size_t>(j)] * static_cast<double>(unit[j]);
            // Outputs beyond the group's classes have no character and are left out.
            if (k < info->classes) sums[static_cast<size_t>(k)] += Sigmoid(unit[net.hidden], sum);
        }
    }
    int winner = 0;
    double best = 0.0;
    for (int k = 0; k < info->classes; ++k)
        if (sums[static_cast<size_t>(k)] > best) {
            best = sums[static_cast<size_t>(k)];
            winner = k;
        }

    // Here the net chooses only the half, and the input code keeps its place in it. For 0x82D2 in
    // group 221, position 11 gives base 1: winner 0 returns 0x82D1, any other winner returns
    // 0x82D2.
    if (group == 220 || group == 221) {
        const int half = info->classes / 2;
        const int base = position < half ? position : position - half;
        return info->codes[static_cast<size_t>(winner == 0 ? base : base + half)];
    }
    return info->codes[static_cast<size_t>(winner)];
}

}  // namespace scrivan
