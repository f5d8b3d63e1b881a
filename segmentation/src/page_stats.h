// The page statistics: the character size and every threshold derived from it.
#pragma once

#include "geometry.h"
#include "policy.h"

namespace sorvan {

struct PageStats {
    int strokeCount = 0;
    int midSize = 1;        // MIDSTRSZ: mean size of the large strokes
    int markSize = 0;       // DAKU_SIKI = trunc(0.5 c)
    int size03 = 0;         // trunc(0.3 c)
    int size04 = 0;         // trunc(0.4 c)
    int size06 = 0;         // trunc(0.6 c)
    int size08 = 0;         // trunc(0.8 c)
    int runWidthLimit = 0;  // trunc(5.5 c), or trunc(30 c) on an even page
    int runHeightLimit = 0; // trunc(6.3 c), or trunc(30 c)
    int backJumpLimit = 0;  // trunc(4.5 c)
    int inkMinX = 0, inkMaxX = 0, inkMinY = 0, inkMaxY = 0;
};

// trunc(factor × c), the product formed in double precision.
int Scaled(double factor, int c);

// The thresholds of a page whose character size is c (run limits not yet
// widened for an even page; ink box empty).
PageStats ThresholdsFor(int c);

// Measures every stroke of a non-empty validated page (the even-page share
// as the policy takes it).
PageStats MeasurePage(const PointList& points, const Policy& policy = Policy::Library());

// Whether a page of `count` strokes whose largest stroke is `largest` and
// whose character size is c is even: its runs are then not cut by extent.
bool EvenPage(int count, int largest, int c, const Policy& policy);

}  // namespace sorvan
