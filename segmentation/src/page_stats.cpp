/*
 * Measures a page's character size from its strokes and derives the cutting thresholds from it.
 * MeasurePage reads the strokes twice, first for a plain mean, then for the mean of the larger
 * ones, which ThresholdsFor scales. EvenPage then decides whether the run limits are widened.
 */
#include "page_stats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace sorvan {

// Cuts the fraction off rather than rounding: 0.5 of 25 gives 12.
int Scaled(double factor, int c) { return static_cast<int>(std::trunc(factor * c)); }

PageStats ThresholdsFor(int c) {
    PageStats st;
    st.midSize = c;
    st.markSize = Scaled(0.5, c);
    st.size03 = Scaled(0.3, c);
    st.size04 = Scaled(0.4, c);
    st.size06 = Scaled(0.6, c);
    st.size08 = Scaled(0.8, c);
    st.runWidthLimit = Scaled(5.5, c);
    st.runHeightLimit = Scaled(6.3, c);
    st.backJumpLimit = Scaled(4.5, c);
    return st;
}

bool EvenPage(int count, int largest, int c, const Policy& policy) {
    if (count < 4 || largest - c < 2) return true;
    // The largest stroke's excess over c as a share of itself: 100 against 90 gives 0.1, even;
    // against 80 it gives 0.2, uneven. The policy decides whether the bound itself counts as even.
    const double share = static_cast<double>(largest - c) / largest;
    if (policy.evenPageShare == EvenPageShare::AtMost) return share <= policy.Constant(0.17);
    return share < 0.17;
}

PageStats MeasurePage(const PointList& points, const Policy& policy) {
    const int n = points.size();

    std::int64_t sum = 0;
    int count = 0;
    for (int pos = 0; pos < n;) {
        StrokeReading s = points.NextStroke(pos);
        sum += std::max(s.box.width, s.box.height);
        ++count;
        pos = s.end;
    }
    // Needs at least one stroke, as count divides here. Strokes sized 10, 40, 50 and 60 have mean
    // 40 and half 20, so the 10 drops out below and c is 150 / 3 = 50.
    const std::int64_t mean = sum / count;
    const std::int64_t half = static_cast<std::int64_t>(std::trunc(0.5 * static_cast<double>(mean)));

    std::int64_t largeSum = 0;
    int largeCount = 0, largest = 0;
    int inkMinX = INT_MAX, inkMinY = INT_MAX, inkMaxX = INT_MIN, inkMaxY = INT_MIN;
    for (int pos = 0; pos < n;) {
        StrokeReading s = points.NextStroke(pos);
        const int size = std::max(s.box.width, s.box.height);
        if (size > half) {
            largeSum += size;
            ++largeCount;
        }
        largest = std::max(largest, size);
        inkMinX = std::min(inkMinX, s.box.xMin);
        inkMaxX = std::max(inkMaxX, s.box.xMax);
        inkMinY = std::min(inkMinY, s.box.yMin);
        inkMaxY = std::max(inkMaxY, s.box.yMax);
        pos = s.end;
    }
    const int c = static_cast<int>(largeSum / largeCount);  // the largest stroke is always large
    PageStats st = ThresholdsFor(c);
    st.strokeCount = count;
    st.inkMinX = inkMinX;
    st.inkMaxX = inkMaxX;
    st.inkMinY = inkMinY;
    st.inkMaxY = inkMaxY;
    // A page of few or evenly sized strokes is not cut into runs by extent.
    if (EvenPage(count, largest, c, policy)) {
        // Replaces the limits ThresholdsFor set: with c = 50 the width limit goes from 275 to
        // 1500.
        st.runWidthLimit = Scaled(30.0, c);
        st.runHeightLimit = Scaled(30.0, c);
    }
    return st;
}

}  // namespace sorvan
