// Free ink and the eraser on the text page: the pointer's segments drawn in
// black on the main window and the text canvas at once (the ink box grows
// with every pixel), and the eraser's small square painted back in the
// paper colour along the pointer's path. Only canvas pixels 16..1183 on
// both axes are ever changed.
#pragma once

#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

// The ink area of the canvas, on both axes: first < x < last.
inline constexpr int kInkAreaFirst = 15;
inline constexpr int kInkAreaLast = 1184;

// The segment from (mouseStartX, mouseStartY) to (mouseX, mouseY), main
// window client pixels, every pixel through PlotInkPoint.
void DrawInkLine(TextPageState& text, TextEnv& env);
// One ink pixel at main window client (x, y): drawn on the window and the
// canvas and counted in the ink box when its canvas point lies in the ink
// area; otherwise nothing.
void PlotInkPoint(TextPageState& text, TextEnv& env, int x, int y);
// The eraser's 5 x 5 square 14..18 pixels right of and below the pointer,
// swept along the step from (mouseStartX, mouseStartY) to (mouseX, mouseY)
// pixel by pixel: in the paper colour, on the window and the canvas, inside
// the ink area only. The text grid and the ink box stay as they are.
void EraseAlongPointer(const TextPageState& text, TextEnv& env);

}  // namespace inkmoor::textpage
