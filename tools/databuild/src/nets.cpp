/*
 * Trains and runs the small nets that decide between look-alike characters, each with one hidden
 * layer. Pen points are drawn into raster planes, each plane serves as one training row, and the
 * weights end up in one flat list. EvaluateNet draws its input the same way, walks the same weight
 * order and adds up the outputs over the planes. NetTarget and NetOutputs have to agree on how the
 * outputs are numbered.
 */
#include "databuild/nets.h"

#include <algorithm>
#include <cmath>

#include "scrivan/raster.h"
#include "variants/rng.h"

namespace databuild {
namespace {

// Picks the strokes in which a group's characters differ. In 221 that is the last one, where ば
// ends with a dash and ぱ with a ring.
scrivan::RasterPart Part(const NetGroup& g) {
    switch (g.group) {
        case 211: return scrivan::RasterPart::LowerOfLowestStroke;
        case 215: return scrivan::RasterPart::FirstStroke;
        case 220: return scrivan::RasterPart::SecondAndThirdStrokes;
        case 221: return scrivan::RasterPart::LastStroke;
        default: return scrivan::RasterPart::All;
    }
}

// Gives 0.5 when net equals threshold. The clamp keeps exp within the range of a double, which
// ends near 709.
double Sigmoid(double threshold, double net) {
    const double a = std::clamp(threshold - net, -700.0, 700.0);
    return 1.0 / (std::exp(a) + 1.0);
}

}  // namespace

// Gives nothing for an empty pattern, a raster larger than kRasterCells or strokes that cannot be
// selected. TrainNet then drops the example and EvaluateNet returns -1.
std::optional<NetPlanes> DrawNetInput(const std::vector<PenPoint>& p, const NetGroup& g) {
    if (p.empty() || g.width * g.height > scrivan::kRasterCells) return std::nullopt;
    // Drawn exactly as recognition draws the pattern before the net decides.
    scrivan::PatternWork work;
    scrivan::CopyPattern(work, p.data(), static_cast<int>(p.size()));
    if (!scrivan::SelectRasterPart(work, Part(g))) return std::nullopt;
    // Nets are trained on several threads at once, so each thread draws into its own buffer. The
    // used cells are copied out before the next drawing.
    static thread_local scrivan::RasterPlanes raster;
    scrivan::DrawRaster(work, g.width, g.height, raster);
    const size_t cells = static_cast<size_t>(g.width * g.height);
    NetPlanes planes;
    for (size_t t = 0; t < planes.size(); ++t) planes[t].assign(raster[t].begin(), raster[t].begin() + cells);
    return planes;
}

// Returns the output a code should switch on, or -1 if it is not in the group. Groups 220 and 221
// only tell two halves apart: of twelve classes, positions 0 to 5 give 0 and 6 to 11 give 1.
int NetTarget(const NetGroup& g, std::uint16_t code) {
    const auto it = std::find(g.classes.begin(), g.classes.end(), code);
    if (it == g.classes.end()) return -1;
    const int pos = static_cast<int>(it - g.classes.begin());
    if (g.group == 220 || g.group == 221) return pos < static_cast<int>(g.classes.size()) / 2 ? 0 : 1;
    return pos;
}

int NetOutputs(const NetGroup& g) { return g.group == 220 || g.group == 221 ? 2 : static_cast<int>(g.classes.size()); }

// Gradient descent, one row at a time. All random choices come from the one generator, so the same
// seed and examples give the same net.
scrivan::NetFile TrainNet(const NetGroup& g, const std::vector<NetExample>& examples, int hidden, int epochs,
                          std::uint64_t seed) {
    const int in = g.width * g.height, out = NetOutputs(g);
    // Rows point into drawn, so drawn must not change once they are filled.
    struct Row {
        const std::vector<std::uint8_t>* cells;
        int target;
    };
    std::vector<NetPlanes> drawn;
    drawn.reserve(examples.size());
    std::vector<int> targets;
    for (const auto& e : examples) {
        // Planes and targets are added together, so an example that cannot be drawn does not shift
        // the targets after it.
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
    // Random starting weights make the hidden units differ; with equal weights they would all
    // learn the same.
    for (auto& v : w1) v = rng.uniform(-0.1, 0.1);
    for (auto& v : w2) v = rng.uniform(-0.3, 0.3);
    std::vector<double> h(hidden), o(out), dh(hidden);
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int epoch = 0; epoch < epochs; ++epoch) {
        // The step shrinks slowly: 0.2 in epoch 0, 0.1 in epoch 10.
        const double rate = 0.2 / (1.0 + 0.1 * epoch);
        // Shuffles the rows anew for each epoch, so the classes do not come in blocks.
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
        for (size_t idx : order) {
            const auto& x = *rows[idx].cells;
            for (int j = 0; j < hidden; ++j) {
                const double* u = &w1[static_cast<size_t>(j * (in + 1))];
                double s = u[in];
                // A cell that is not zero counts as 1 here, while EvaluateNet multiplies by its
                // value. The two agree for planes of zeros and ones.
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
                    // The error passed back has to use the weight before it is changed in the next
                    // line.
                    dh[j] += delta * u[j];
                    u[j] -= rate * delta * h[j];
                }
                u[hidden] -= rate * delta;
            }
            for (int j = 0; j < hidden; ++j) {
                const double delta = dh[j] * h[j] * (1 - h[j]);
                double* u = &w1[static_cast<size_t>(j * (in + 1))];
                // An empty cell has no gradient, so its weight stays as it is.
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
    // Hidden units come first, then outputs, each unit's weights followed by its threshold. With
    // 144 inputs, 24 hidden units and 2 outputs that makes 24 × 145 + 2 × 25 = 3530 numbers.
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

// Returns the number of the winning output, numbered as in NetTarget, not a character code.
int EvaluateNet(const scrivan::NetFile& net, const NetGroup& g, const std::vector<PenPoint>& points) {
    auto planes = DrawNetInput(points, g);
    if (!planes) return -1;
    std::vector<double> sums(net.outputs, 0.0), h(net.hidden);
    // Skips the hidden units' weights: 24 units with 144 inputs put the first output unit at 3480.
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
    // Each sum is above 0, so an output always beats the start value. On a tie the lower number
    // wins.
    int winner = 0;
    double best = 0.0;
    for (int k = 0; k < net.outputs; ++k)
        if (sums[k] > best) best = sums[k], winner = k;
    return winner;
}

// With all weights zero each output is 0.5, so EvaluateNet would choose output 0.
scrivan::NetFile PlaceholderNet() {
    scrivan::NetFile net;
    net.inputs = 144;
    net.hidden = 1;
    net.outputs = 2;
    net.weights.assign(scrivan::NetWeightCount(144, 1, 2), 0.0f);
    return net;
}

}  // namespace databuild
