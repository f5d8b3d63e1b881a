#include "databuild/nets.h"

#include <algorithm>
#include <cmath>

#include "variants/rng.h"

namespace databuild {
namespace {

struct Range {
    int start, end;  // records [start, end)
    int xMin = 32767, xMax = -32767, yMin = 32767, yMax = -32767;
};

void Bounds(const std::vector<PenPoint>& p, Range& r) {
    r.xMin = 32767, r.xMax = -32767, r.yMin = 32767, r.yMax = -32767;
    for (int i = r.start; i < r.end; ++i) {
        r.xMin = std::min<int>(r.xMin, p[i].x);
        r.xMax = std::max<int>(r.xMax, p[i].x);
        r.yMin = std::min<int>(r.yMin, p[i].y);
        r.yMax = std::max<int>(r.yMax, p[i].y);
    }
}

// Strokes first..last (from 1) of the whole pattern.
bool StrokeRange(const std::vector<PenPoint>& p, int first, int last, Range& r) {
    int stroke = 1, start = -1;
    for (int i = 0; i < static_cast<int>(p.size()); ++i) {
        if (stroke == first && start < 0) start = i;
        if (p[i].code == PenUp) {
            if (stroke == last) {
                r.start = start;
                r.end = i + 1;
                Bounds(p, r);
                return true;
            }
            ++stroke;
        }
    }
    return false;
}

// The lower half of the stroke that reaches lowest.
bool LowerStrokePart(const std::vector<PenPoint>& p, Range& r) {
    const int n = static_cast<int>(p.size());
    int i = 0;
    for (; i < r.end; ++i) {
        if (p[i].code == PenDown) r.start = i;
        if (p[i].y >= r.yMax) break;
    }
    while (i < n && p[i].code != PenUp) ++i;
    if (i >= n) return false;
    r.end = i + 1;
    const int half = r.yMin + (r.yMax - r.yMin + 1) / 2;
    while (r.start < r.end && p[r.start].y < half) ++r.start;
    Bounds(p, r);
    return r.start < r.end;
}

int Part(const NetGroup& g) {
    switch (g.group) {
        case 211: return 1;
        case 215: return 2;
        case 220: return 3;
        case 221: return 4;
        default: return 0;
    }
}

int StrokeCount(const std::vector<PenPoint>& p) {
    return static_cast<int>(std::count_if(p.begin(), p.end(), [](const PenPoint& q) { return q.code == PenUp; }));
}

double Sigmoid(double threshold, double net) {
    const double a = std::clamp(threshold - net, -700.0, 700.0);
    return 1.0 / (std::exp(a) + 1.0);
}

constexpr int kShift[9][2] = {{0, 0}, {-1, 0}, {-1, 1}, {0, -1}, {-1, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

}  // namespace

std::optional<NetPlanes> DrawNetInput(const std::vector<PenPoint>& p, const NetGroup& g) {
    if (p.empty()) return std::nullopt;
    Range r{0, static_cast<int>(p.size())};
    Bounds(p, r);
    switch (Part(g)) {
        case 1:
            if (!LowerStrokePart(p, r)) return std::nullopt;
            break;
        case 2:
            if (!StrokeRange(p, 1, 1, r)) return std::nullopt;
            break;
        case 3:
            if (!StrokeRange(p, 2, 3, r)) return std::nullopt;
            break;
        case 4: {
            const int k = StrokeCount(p);
            if (k < 1 || !StrokeRange(p, k, k, r)) return std::nullopt;
            break;
        }
        default:
            break;
    }
    const int w = g.width, h = g.height;
    NetPlanes planes;
    for (auto& plane : planes) plane.assign(static_cast<size_t>(w * h), 0);
    auto plot = [&](int x, int y) {
        for (int t = 0; t < 9; ++t) {
            const int cx = std::clamp(x + kShift[t][0], 0, w - 1), cy = std::clamp(y + kShift[t][1], 0, h - 1);
            planes[t][static_cast<size_t>(cy * w + cx)] = 1;
        }
    };
    const float sx = static_cast<float>(w) / static_cast<float>(r.xMax - r.xMin + 1);
    const float sy = static_cast<float>(h) / static_cast<float>(r.yMax - r.yMin + 1);
    const float scale = std::min(sx, sy);
    int px = p[r.start].x - r.xMin, py = p[r.start].y - r.yMin;
    for (int i = r.start; i < r.end; ++i) {
        const int qx = p[i].x - r.xMin, qy = p[i].y - r.yMin;
        if (p[i].code == PenDown) {
            px = qx, py = qy;
            continue;
        }
        int x0 = static_cast<int>(static_cast<float>(px) * scale), y0 = static_cast<int>(static_cast<float>(py) * scale);
        int x1 = static_cast<int>(static_cast<float>(qx) * scale), y1 = static_cast<int>(static_cast<float>(qy) * scale);
        const bool steep = std::abs(x0 - x1) < std::abs(y0 - y1);
        if (steep) std::swap(x0, y0), std::swap(x1, y1);
        if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
        if (x0 == x1) {
            plot(x0, y0);
        } else {
            const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
            float y = static_cast<float>(y0);
            for (int x = x0; x <= x1; ++x) {
                if (steep) plot(static_cast<int>(y), x);
                else plot(x, static_cast<int>(y));
                y += slope;
            }
        }
        px = qx, py = qy;
    }
    return planes;
}

int NetTarget(const NetGroup& g, std::uint16_t code) {
    const auto it = std::find(g.classes.begin(), g.classes.end(), code);
    if (it == g.classes.end()) return -1;
    const int pos = static_cast<int>(it - g.classes.begin());
    if (g.group == 220 || g.group == 221) return pos < static_cast<int>(g.classes.size()) / 2 ? 0 : 1;
    return pos;
}

int NetOutputs(const NetGroup& g) { return g.group == 220 || g.group == 221 ? 2 : static_cast<int>(g.classes.size()); }

scrivan::NetFile TrainNet(const NetGroup& g, const std::vector<NetExample>& examples, int hidden, int epochs,
                          std::uint64_t seed) {
    const int in = g.width * g.height, out = NetOutputs(g);
    struct Row {
        const std::vector<std::uint8_t>* cells;
        int target;
    };
    std::vector<NetPlanes> drawn;
    drawn.reserve(examples.size());
    std::vector<int> targets;
    for (const auto& e : examples) {
        if (auto planes = DrawNetInput(e.points, g)) {
            drawn.push_back(std::move(*planes));
            targets.push_back(e.target);
        }
    }
    std::vector<Row> rows;
    for (size_t i = 0; i < drawn.size(); ++i)
        for (const auto& plane : drawn[i]) rows.push_back({&plane, targets[i]});

    variants::Rng rng(seed);
    // Weights with the bias as the last entry of each unit; the library
    // subtracts a threshold, so the stored threshold is the negated bias.
    std::vector<double> w1(static_cast<size_t>(hidden * (in + 1))), w2(static_cast<size_t>(out * (hidden + 1)));
    for (auto& v : w1) v = rng.uniform(-0.1, 0.1);
    for (auto& v : w2) v = rng.uniform(-0.3, 0.3);
    std::vector<double> h(hidden), o(out), dh(hidden);
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int epoch = 0; epoch < epochs; ++epoch) {
        const double rate = 0.2 / (1.0 + 0.1 * epoch);
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
        for (size_t idx : order) {
            const auto& x = *rows[idx].cells;
            for (int j = 0; j < hidden; ++j) {
                const double* u = &w1[static_cast<size_t>(j * (in + 1))];
                double s = u[in];
                for (int i = 0; i < in; ++i)
                    if (x[i]) s += u[i];
                h[j] = 1.0 / (1.0 + std::exp(-std::clamp(s, -700.0, 700.0)));
            }
            for (int k = 0; k < out; ++k) {
                const double* u = &w2[static_cast<size_t>(k * (hidden + 1))];
                double s = u[hidden];
                for (int j = 0; j < hidden; ++j) s += u[j] * h[j];
                o[k] = 1.0 / (1.0 + std::exp(-std::clamp(s, -700.0, 700.0)));
            }
            std::fill(dh.begin(), dh.end(), 0.0);
            for (int k = 0; k < out; ++k) {
                const double delta = o[k] - (k == rows[idx].target ? 1.0 : 0.0);  // cross-entropy gradient
                double* u = &w2[static_cast<size_t>(k * (hidden + 1))];
                for (int j = 0; j < hidden; ++j) {
                    dh[j] += delta * u[j];
                    u[j] -= rate * delta * h[j];
                }
                u[hidden] -= rate * delta;
            }
            for (int j = 0; j < hidden; ++j) {
                const double delta = dh[j] * h[j] * (1 - h[j]);
                double* u = &w1[static_cast<size_t>(j * (in + 1))];
                for (int i = 0; i < in; ++i)
                    if (x[i]) u[i] -= rate * delta;
                u[in] -= rate * delta;
            }
        }
    }
    scrivan::NetFile net;
    net.inputs = static_cast<std::uint16_t>(in);
    net.hidden = static_cast<std::uint16_t>(hidden);
    net.outputs = static_cast<std::uint16_t>(out);
    for (int j = 0; j < hidden; ++j) {
        for (int i = 0; i < in; ++i) net.weights.push_back(static_cast<float>(w1[static_cast<size_t>(j * (in + 1) + i)]));
        net.weights.push_back(static_cast<float>(-w1[static_cast<size_t>(j * (in + 1) + in)]));
    }
    for (int k = 0; k < out; ++k) {
        for (int j = 0; j < hidden; ++j)
            net.weights.push_back(static_cast<float>(w2[static_cast<size_t>(k * (hidden + 1) + j)]));
        net.weights.push_back(static_cast<float>(-w2[static_cast<size_t>(k * (hidden + 1) + hidden)]));
    }
    return net;
}

int EvaluateNet(const scrivan::NetFile& net, const NetGroup& g, const std::vector<PenPoint>& points) {
    auto planes = DrawNetInput(points, g);
    if (!planes) return -1;
    std::vector<double> sums(net.outputs, 0.0), h(net.hidden);
    const size_t outBase = static_cast<size_t>(net.hidden) * (net.inputs + 1u);
    for (const auto& plane : *planes) {
        for (int j = 0; j < net.hidden; ++j) {
            const float* u = &net.weights[static_cast<size_t>(j) * (net.inputs + 1u)];
            double s = 0;
            for (int i = 0; i < net.inputs; ++i) s += plane[static_cast<size_t>(i)] * static_cast<double>(u[i]);
            h[j] = Sigmoid(u[net.inputs], s);
        }
        for (int k = 0; k < net.outputs; ++k) {
            const float* u = &net.weights[outBase + static_cast<size_t>(k) * (net.hidden + 1u)];
            double s = 0;
            for (int j = 0; j < net.hidden; ++j) s += h[j] * static_cast<double>(u[j]);
            sums[k] += Sigmoid(u[net.hidden], s);
        }
    }
    int winner = 0;
    double best = 0.0;
    for (int k = 0; k < net.outputs; ++k)
        if (sums[k] > best) best = sums[k], winner = k;
    return winner;
}

scrivan::NetFile PlaceholderNet() {
    scrivan::NetFile net;
    net.inputs = 144;
    net.hidden = 1;
    net.outputs = 2;
    net.weights.assign(scrivan::NetWeightCount(144, 1, 2), 0.0f);
    return net;
}

}  // namespace databuild
