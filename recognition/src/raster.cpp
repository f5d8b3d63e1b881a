/*
 * Draws the current range of a pattern as 0/1 grids: one plane holds the strokes as they are, the
 * others hold them shifted by one cell. SelectRasterPart can first narrow the range to certain
 * strokes, and it recomputes the box to match. DrawRaster then scales that box to the grid, so a
 * selection has to come before the drawing. Both work on the range and box of the same
 * PatternWork, and a selection stays in force there afterwards.
 */
#include "scrivan/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scrivan {
namespace {

// Column and row shift per plane: the first is unshifted, the rest cover the eight neighbouring
// cells.
constexpr int kShift[kRasterPlanes][2] = {{0, 0}, {-1, 0}, {-1, 1}, {0, -1}, {-1, -1},
                                          {0, 1}, {1, -1}, {1, 0},  {1, 1}};

// Shifts past the border are clamped to it: cell (0, 0) moved by {-1, 1} lands in column 0, row 1.
void PlotShifted(RasterPlanes& planes, int x, int y, int width, int height) {
    for (int t = 0; t < kRasterPlanes; ++t) {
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
        // Follows the latest PenDown, so at the break it marks the start of the stroke that
        // reaches yMax.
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
    // With y from 10 to 29 the middle is 10 + 20 / 2 = 20. Leading points above it are skipped;
    // later points of the stroke stay even if they rise above it again.
    const int32_t middle = w.box.yMin + (w.box.yMax - w.box.yMin + 1) / 2;
    while (w.rangeStart < w.rangeEnd && w.points[static_cast<size_t>(w.rangeStart)].y < middle) ++w.rangeStart;
    PatternBounds(w);
    return true;
}

// Strokes count from 1 at rangeStart. The range is written once the PenUp of `last` is found, so a
// false result leaves w unchanged.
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

}  // namespace

bool SelectRasterPart(PatternWork& w, RasterPart part) {
    switch (part) {
        case RasterPart::All: return true;
        case RasterPart::LowerOfLowestStroke: return SelectLowerStrokePart(w);
        case RasterPart::FirstStroke: return SelectStrokeRange(w, 1, 1);
        case RasterPart::SecondAndThirdStrokes: return SelectStrokeRange(w, 2, 3);
        case RasterPart::LastStroke: return SelectStrokeRange(w, w.strokeClass, w.strokeClass);
    }
    return false;
}

void DrawRaster(const PatternWork& w, int width, int height, RasterPlanes& planes) {
    // Clearing comes before the checks, so an empty range yields blank planes.
    const int cells = std::clamp(width * height, 0, kRasterCells);
    for (auto& plane : planes) std::fill_n(plane.begin(), cells, int16_t{0});
    if (width < 1 || height < 1 || width * height > kRasterCells) return;
    // The smaller ratio keeps the proportions. The + 1 counts both edge units and avoids division
    // by zero for a single point: x from 0 to 99 on 20 columns gives 0.2, and 99 lands in column
    // 19.
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(w.box.xMax - w.box.xMin + 1),
                                 static_cast<float>(height) / static_cast<float>(w.box.yMax - w.box.yMin + 1));
    const int32_t end = std::min(w.rangeEnd, w.count());
    if (w.rangeStart < 0 || w.rangeStart >= end) return;
    // A selected part may begin in mid-stroke, without a PenDown; its first point then serves as
    // its own predecessor and draws a dot.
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
        // Stepping along the longer axis leaves no gaps in the line.
        const bool steep = std::abs(x0 - x1) < std::abs(y0 - y1);
        if (steep) {
            std::swap(x0, y0);
            std::swap(x1, y1);
        }
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        // x is the longer axis here, so equal ends mean a single cell, and the slope would divide
        // by zero.
        if (x0 == x1) {
            PlotShifted(planes, x0, y0, width, height);
        } else {
            const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
            float y = static_cast<float>(y0);
            for (int x = x0; x <= x1; ++x) {
                // The axes were swapped for steep lines, so they are swapped back here.
                if (steep) PlotShifted(planes, Trunc(y), x, width, height);
                else PlotShifted(planes, x, Trunc(y), width, height);
                y += slope;
            }
        }
        prev = p;
    }
}

}  // namespace scrivan
