#include "shell/layout.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "shell/errors.h"

namespace inkmoor::shell {

std::int16_t RoundToInt16(double v) {
    // nearbyint rounds in the current mode, to nearest with halves to even.
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0)) RaiseError(kErrOverflow, "value does not fit 16 bits");
    return static_cast<std::int16_t>(r);
}

WindowLayout ComputeWindowLayout(const LayoutMetrics& m) {
    if (m.screenWidthMm == 0 || m.screenHeightMm == 0) RaiseError(kErrDivisionByZero, "screen without a size in mm");
    WindowLayout l;
    l.mainWidth = RoundToInt16(120.0 * m.screenWidth / m.screenWidthMm + 2.0 * m.frameCx);
    l.mainHeight = RoundToInt16(140.0 * m.screenHeight / m.screenHeightMm + 2.0 * m.frameCy + m.captionCy + m.menuCy);
    l.viewWidth = RoundToInt16(l.mainWidth + 60.0);
    l.viewHeight = l.mainHeight;
    l.mainLeft = RoundToInt16((m.screenWidth - l.mainWidth - 2.0 * l.mainWidth / 3.0) / 2.0);
    l.mainTop = RoundToInt16((m.screenHeight - 5.0 - 5.0 * l.mainHeight / 4.0) / 2.0);
    // On a screen too small for the figures the window would begin above or
    // left of it, its caption cut off: it begins at the screen's edge.
    l.mainLeft = std::max<std::int16_t>(l.mainLeft, 0);
    l.mainTop = std::max<std::int16_t>(l.mainTop, 0);
    l.viewLeft = RoundToInt16(l.mainLeft + 2.0 * l.mainWidth / 3.0);
    l.viewTop = RoundToInt16(l.mainTop + l.mainHeight / 6.0);
    return l;
}

Point16 CentredOnScreen(const LayoutMetrics& m, int w, int h) {
    return {RoundToInt16((m.screenWidth - w) / 2.0), RoundToInt16((m.screenHeight - h) / 2.0)};
}

std::array<PolyPoint, 12> MainWindowOutline(int mainWidth, int mainHeight) {
    return {{{44, 0},
             {44, 264},
             {40, 264},
             {40, 120},
             {0, 120},
             {0, 408},
             {40, 408},
             {40, 264},
             {44, 264},
             {44, mainHeight - 1},
             {mainWidth - 1, mainHeight - 1},
             {mainWidth - 1, 0}}};
}

}  // namespace inkmoor::shell
