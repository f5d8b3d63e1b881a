// The small rasters of the look-alike nets: the part of a pattern that a
// net looks at, drawn as line segments into a grid of 0/1 cells, once for
// each of nine one-cell shifts. Recognition draws the current pattern this
// way before a net re-decides it; the data builder draws its training
// patterns the same way, so that a net is trained on what it will see.
#pragma once

#include <array>
#include <cstdint>

#include "scrivan/features.h"

namespace scrivan {

inline constexpr int kRasterPlanes = 9;
inline constexpr int kRasterCells = 1024;  // the largest raster, width * height

// Plane t holds the drawing shifted by RasterShift(t); cell (x, y) of a
// width-wide raster is cell y * width + x. Only width * height cells are used.
using RasterPlanes = std::array<std::array<int16_t, kRasterCells>, kRasterPlanes>;

// The part of the pattern a net is drawn from.
enum class RasterPart {
    All,                  // the current range as it is
    LowerOfLowestStroke,  // the stroke that reaches lowest, from where it enters the lower half
    FirstStroke,
    SecondAndThirdStrokes,
    LastStroke,           // stroke strokeClass of the range
};

// Narrows the range of `w` to `part` and measures its box anew. False,
// with the range undefined, when the pattern lacks that part.
bool SelectRasterPart(PatternWork& w, RasterPart part);

// Clears the first width * height cells of every plane and draws the
// current range of `w`, scaled by the smaller of width / box width and
// height / box height. width * height must be at most kRasterCells.
void DrawRaster(const PatternWork& w, int width, int height, RasterPlanes& planes);

}  // namespace scrivan
