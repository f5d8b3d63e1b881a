// Re-decision of look-alike groups: the pattern (or part of it) is drawn
// into a small raster, shifted nine ways, and passed through the group's net.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "scrivan/recognition.h"

namespace scrivan {

namespace {

enum class Part { All, LowerOfLowestStroke, FirstStroke, SecondAndThirdStrokes, LastStroke };

struct NetGroupInfo {
    int width;
    int height;
    Part part;
    std::array<uint16_t, 20> codes;
    int classes;
};

const NetGroupInfo* GroupInfo(int group) {
    static const NetGroupInfo k211{12, 12, Part::LowerOfLowestStroke, {0x8294, 0x8EB5}, 2};
    static const NetGroupInfo k213{16, 16, Part::All, {0x8251, 0x8279, 0x829A, 0x89B3}, 4};
    static const NetGroupInfo k214{16, 16, Part::All, {0x8252, 0x82EB}, 2};
    static const NetGroupInfo k215{20, 20, Part::FirstStroke, {0x82C3, 0x8375, 0x8376}, 3};
    static const NetGroupInfo k216{12, 12, Part::All, {0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x818C}, 6};
    static const NetGroupInfo k217{16, 16, Part::All, {0x819B, 0x826E}, 2};
    static const NetGroupInfo k218{12, 24, Part::All, {0x8149, 0x8289}, 2};
    static const NetGroupInfo k219{16, 16, Part::All, {0x8360, 0x90E7}, 2};
    static const NetGroupInfo k220{16, 16, Part::SecondAndThirdStrokes,
                                   {0x8D52, 0x938B, 0x92F1, 0x8C40, 0x9767, 0x9084, 0x8D42, 0x9383, 0x92E7, 0x9678,
                                    0x8FEA, 0x91CD},
                                   12};
    static const NetGroupInfo k221{12, 12, Part::LastStroke,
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

constexpr int kPlanes = 9;
constexpr int kPlaneCells = 1024;
constexpr int kMaxHidden = 64;
constexpr int kMaxOutputs = 32;
constexpr int kShift[kPlanes][2] = {{0, 0}, {-1, 0}, {-1, 1}, {0, -1}, {-1, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

using Planes = std::array<std::array<int16_t, kPlaneCells>, kPlanes>;

void PlotShifted(Planes& planes, int x, int y, int width, int height) {
    for (int t = 0; t < kPlanes; ++t) {
        const int col = std::clamp(x + kShift[t][0], 0, width - 1);
        const int row = std::clamp(y + kShift[t][1], 0, height - 1);
        planes[static_cast<size_t>(t)][static_cast<size_t>(row * width + col)] = 1;
    }
}

// Float to int truncated toward zero, kept within a range that no raster
// coordinate leaves by more than a few cells.
int Trunc(float v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -4096.0f, 4096.0f)); }

bool SelectLowerStrokePart(PatternWork& w) {
    int32_t i = 0;
    bool found = false;
    for (; i < w.rangeEnd && i < w.count(); ++i) {
        const PenPoint& p = w.points[static_cast<size_t>(i)];
        if (p.code == PenDown) w.rangeStart = i;
        if (p.y >= w.box.yMax) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    while (i < w.count() && w.points[static_cast<size_t>(i)].code != PenUp) ++i;
    if (i >= w.count()) return false;
    w.rangeEnd = i + 1;
    const int32_t middle = w.box.yMin + (w.box.yMax - w.box.yMin + 1) / 2;
    while (w.rangeStart < w.rangeEnd && w.points[static_cast<size_t>(w.rangeStart)].y < middle) ++w.rangeStart;
    PatternBounds(w);
    return true;
}

bool SelectStrokeRange(PatternWork& w, int first, int last) {
    int stroke = 1;
    int32_t start = -1;
    const int32_t end = std::min(w.rangeEnd, w.count());
    int32_t strokeStart = w.rangeStart;
    for (int32_t i = w.rangeStart; i < end; ++i) {
        if (stroke == first && start < 0) start = strokeStart;
        if (w.points[static_cast<size_t>(i)].code == PenUp) {
            if (stroke == last) {
                if (start < 0) return false;
                w.rangeStart = start;
                w.rangeEnd = i + 1;
                PatternBounds(w);
                return true;
            }
            ++stroke;
            strokeStart = i + 1;
        }
    }
    return false;
}

void DrawRange(const PatternWork& w, Planes& planes, int width, int height) {
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(w.box.xMax - w.box.xMin + 1),
                                 static_cast<float>(height) / static_cast<float>(w.box.yMax - w.box.yMin + 1));
    const int32_t end = std::min(w.rangeEnd, w.count());
    if (w.rangeStart >= end) return;
    PenPoint prev = w.points[static_cast<size_t>(w.rangeStart)];
    for (int32_t i = w.rangeStart; i < end; ++i) {
        const PenPoint& p = w.points[static_cast<size_t>(i)];
        if (p.code == PenDown) {
            prev = p;
            continue;
        }
        int x0 = Trunc(static_cast<float>(prev.x - w.box.xMin) * scale);
        int y0 = Trunc(static_cast<float>(prev.y - w.box.yMin) * scale);
        int x1 = Trunc(static_cast<float>(p.x - w.box.xMin) * scale);
        int y1 = Trunc(static_cast<float>(p.y - w.box.yMin) * scale);
        const bool steep = std::abs(x0 - x1) < std::abs(y0 - y1);
        if (steep) {
            std::swap(x0, y0);
            std::swap(x1, y1);
        }
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        if (x0 == x1) {
            PlotShifted(planes, x0, y0, width, height);
        } else {
            const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
            float y = static_cast<float>(y0);
            for (int x = x0; x <= x1; ++x) {
                if (steep) PlotShifted(planes, Trunc(y), x, width, height);
                else PlotShifted(planes, x, Trunc(y), width, height);
                y += slope;
            }
        }
        prev = p;
    }
}

double Sigmoid(double threshold, double net) {
    const double a = std::clamp(threshold - net, -700.0, 700.0);
    return 1.0 / (std::exp(a) + 1.0);
}

}  // namespace

uint16_t DiscriminateGroup(ModuleState& st, int group, uint16_t code) {
    const NetGroupInfo* info = GroupInfo(group);
    if (info == nullptr) return code;
    const NetData& net = st.tables.nets[static_cast<size_t>(group - 209)];
    const int cells = info->width * info->height;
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
    bool ranged = true;
    switch (info->part) {
        case Part::All: break;
        case Part::LowerOfLowestStroke: ranged = SelectLowerStrokePart(w); break;
        case Part::FirstStroke: ranged = SelectStrokeRange(w, 1, 1); break;
        case Part::SecondAndThirdStrokes: ranged = SelectStrokeRange(w, 2, 3); break;
        case Part::LastStroke: ranged = SelectStrokeRange(w, w.strokeClass, w.strokeClass); break;
    }
    if (!ranged) return code;

    static Planes planes;
    for (auto& plane : planes) std::fill_n(plane.begin(), cells, int16_t{0});
    DrawRange(w, planes, info->width, info->height);

    std::array<double, kMaxHidden> hidden{};
    std::array<double, kMaxOutputs> sums{};
    const float* weights = net.weights.data() + 2;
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

    if (group == 220 || group == 221) {
        const int half = info->classes / 2;
        const int base = position < half ? position : position - half;
        return info->codes[static_cast<size_t>(winner == 0 ? base : base + half)];
    }
    return info->codes[static_cast<size_t>(winner)];
}

}  // namespace scrivan
