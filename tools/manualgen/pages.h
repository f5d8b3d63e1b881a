// The six pages of the online manual.
#pragma once

#include <string>

#include "page_canvas.h"

namespace manualgen {

constexpr int kPageCount = 6;

// Draws page 0..5 on a cleared canvas; throws RuntimeError when a picture
// is missing or a text does not fit its lines.
void DrawPage(PageCanvas& canvas, int page);
// "SVRES0.bmp" .. "SVRES5.bmp".
std::string PageFileName(int page);

}  // namespace manualgen
