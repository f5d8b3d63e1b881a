// Validation and repair of a page's pen points.
#pragma once

#include <vector>

#include "ScrivanEx.h"

namespace sorvan {

// Checks the caller's records and copies them into `out`: repeated points
// and single-point strokes are dropped, every stroke ends with exactly one
// PenUp record carrying its last point. 1 success; -3 the last stroke has a
// single point; -4 inconsistent codes; -5 fewer than 4 records. `out` is
// left empty on failure. Throws std::bad_alloc when memory runs out.
int NormalizeStrokes(int nPoints, const PenPoint* points, std::vector<PenPoint>& out);

}  // namespace sorvan
