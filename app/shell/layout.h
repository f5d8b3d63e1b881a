// The arithmetic of the window layout: the sizes and places of the main
// window and the handwriting window from the screen metrics, the splash
// window's place and the main window's outline. Pure functions, so that the
// figures can be checked for any screen.
#pragma once

#include <array>
#include <cstdint>

namespace inkmoor::shell {

struct LayoutMetrics {
    std::int16_t screenWidth = 0, screenHeight = 0;      // pixels
    std::int16_t screenWidthMm = 0, screenHeightMm = 0;  // millimetres as reported, less 15 and less 13
    std::int16_t frameCx = 0, frameCy = 0, captionCy = 0, menuCy = 0;
};

struct WindowLayout {
    std::int16_t mainWidth = 0, mainHeight = 0;  // outer size of the main window
    std::int16_t viewWidth = 0, viewHeight = 0;  // outer size of the handwriting window
    std::int16_t mainLeft = 0, mainTop = 0;
    std::int16_t viewLeft = 0, viewTop = 0;
};

// About 120 mm x 140 mm of screen for the main window, the handwriting
// window 60 pixels wider, overlapping the main window's right third and
// reaching below it. Values are rounded to the nearest integer, halves to
// the even one. A screen without a millimetre size, or a figure that does not
// fit 16 bits, raises a run-time error (division by zero, overflow).
WindowLayout ComputeWindowLayout(const LayoutMetrics& m);

// Top-left corner of a w x h window centred on the screen (halves to even).
struct Point16 {
    std::int16_t x = 0, y = 0;
};
Point16 CentredOnScreen(const LayoutMetrics& m, int w, int h);

// The main window's outline: body from x = 44 over the full height plus a
// 40-pixel tab at the left edge from y = 120 to 408 (filled even-odd).
struct PolyPoint {
    std::int32_t x = 0, y = 0;
};
std::array<PolyPoint, 12> MainWindowOutline(int mainWidth, int mainHeight);

// Rounds to the nearest int16, halves to even; raises the overflow error
// when the value does not fit.
std::int16_t RoundToInt16(double v);

}  // namespace inkmoor::shell
