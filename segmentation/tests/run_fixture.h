// A run of strokes cut into elements by hand, with a scripted recogniser.
#pragma once

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "choice.h"
#include "policy.h"
#include "readings.h"
#include "rules.h"
#include "scripted_recognizer.h"
#include "test_stats.h"

namespace sorvan::test {

// Elements holding the given numbers of consecutive strokes, measured from
// the points, with gaps from their boxes.
inline ElementTable MakeElements(const PointList& pts, const std::vector<int>& strokesPerElement) {
    ElementTable el;
    int pos = 0;
    for (int count : strokesPerElement) {
        Element e;
        e.firstPoint = pos;
        for (int s = 0; s < count; ++s) pos = pts.NextStroke(pos).end;
        e.endPoint = pos;
        RangeReading r = pts.MeasureRange(e.firstPoint, e.endPoint);
        e.strokes = r.strokes;
        e.xMin = r.box.xMin;
        e.yMin = r.box.yMin;
        e.xMax = r.box.xMax;
        e.yMax = r.box.yMax;
        e.width = r.box.width;
        e.height = r.box.height;
        e.gap = el.count() == 0 ? 0 : e.xMin - el.at(el.count() - 1).xMax - 1;
        el.push_back(e);
    }
    return el;
}

struct RunFixture {
    explicit RunFixture(int c) : stats(StatsFor(c)) {}

    // Builds the context once the page and the element split are set.
    RunContext& Context(const std::vector<int>& strokesPerElement) {
        pts = PointList(page.points);
        elements = MakeElements(pts, strokesPerElement);
        reader = std::make_unique<Reader>(pts, rec, policy);
        ctx = std::make_unique<RunContext>(RunContext {pts, stats, elements, *reader, Decision {}, {}});
        return *ctx;
    }
    int CallsWith(Mode mode, int strokes) const {
        return static_cast<int>(std::count_if(rec.calls.begin(), rec.calls.end(),
                                              [&](const Call& c) { return c.mode == mode && c.strokes == strokes; }));
    }

    PageStats stats;
    Policy policy;
    PageBuilder page;
    PointList pts;
    ElementTable elements;
    ScriptedRecognizer rec;
    std::unique_ptr<Reader> reader;
    std::unique_ptr<RunContext> ctx;
};

// Single-stroke elements 51 wide and 100 high, at the given left edges.
struct Ladder : RunFixture {
    explicit Ladder(std::vector<int> lefts, int c = 100) : RunFixture(c), xs(std::move(lefts)) {
        for (int x : xs) page.Line(x, 0, x + 50, 99);
    }
    void Group(int k, Answer a) { rec.Script(Mode::Normal, xs[0], 0, k, a); }
    void Extension(int from, int strokes, Answer a) { rec.Script(Mode::Normal, xs[from], 0, strokes, a); }
    std::uint16_t Choose() {
        RunContext& ctx = Context(std::vector<int>(xs.size(), 1));
        return ChooseByRecognition(ctx);
    }
    const Decision& decision() const { return ctx->decision; }
    std::vector<int> xs;
};

}  // namespace sorvan::test
