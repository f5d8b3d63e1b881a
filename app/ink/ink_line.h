// The pixels of one ink segment, stepped along its longer axis with a
// single-precision running value, both ends included; shared by the page
// view's ink and the text page's ink.
#pragma once

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/window/colour.h"

namespace inkmoor::ink {

inline constexpr platform::ColorRef kPageInkColour = platform::Rgb(255, 255, 0);  // yellow

// Calls plot(x, y) for every pixel of the segment (x1, y1)-(x2, y2).
template <class Plot>
void ForEachInkPixel(int x1, int y1, int x2, int y2, Plot&& plot) {
    const bool steep = std::abs(y1 - y2) > std::abs(x1 - x2);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 == x2) {
        steep ? plot(y1, x1) : plot(x1, y1);
        return;
    }
    const float slope = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
    float acc = static_cast<float>(y1);
    for (int i = x1; i <= x2; ++i) {
        const int j = static_cast<int>(std::lround(acc));  // halves away from zero
        steep ? plot(j, i) : plot(i, j);
        acc = acc + slope;
    }
}

}  // namespace inkmoor::ink
