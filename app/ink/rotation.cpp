// View rotation and scaling: a received point turned by the view angle of its
// kind and scaled into pixels of the page canvas. Done in wide arithmetic and
// checked; the stored registers are int16.
#include <cmath>
#include <limits>

#include "ink/ink.h"

namespace inkmoor::ink {
namespace {

// The factors as single-precision constants; products are taken in double
// with these values (0.061 x 16500 = 1006.50001 rounds to 1007).
constexpr float kAirpenFactor = 0.12f;
constexpr float kTechnoteShort = 0.081f;  // the 11800-unit axis
constexpr float kTechnoteLong = 0.061f;   // the 16500-unit axis

std::optional<std::int16_t> ToInt16(double v) {
    const double r = std::nearbyint(v);  // to nearest, halves to even
    if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::int16_t Clamp16(std::int64_t v) {
    if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(v);
}

bool IsAirpenKind(std::int16_t k) {
    return k == kKindAirpenPage || k == kKindAirpenTabletPage || k == kKindLiveAirpen;
}

}  // namespace

void InitKindTables(InkState& ink, int screenWidth, int screenHeight) {
    ink.viewAngle.fill(0);
    ink.kindWidth.fill(0);
    ink.kindHeight.fill(0);
    ink.viewAngle[kKindTechnotePage] = 90;
    for (int k : {kKindAirpenPage, kKindAirpenTabletPage, kKindLiveAirpen}) {
        ink.kindWidth[k] = 9700;
        ink.kindHeight[k] = 8100;
    }
    ink.kindWidth[kKindTechnotePage] = 11800;
    ink.kindHeight[kKindTechnotePage] = 16500;
    for (int k : {kKindTabletPage, kKindLiveTablet}) {
        ink.kindWidth[k] = static_cast<float>(screenWidth);
        ink.kindHeight[k] = static_cast<float>(screenHeight);
    }
}

std::optional<Point16> RotatedPoint(float angle, float width, float height, std::int32_t x, std::int32_t y) {
    const double w = width, h = height;
    double nx = x, ny = y;
    if (angle == 90) {
        nx = h - y;
        ny = x;
    } else if (angle == 180) {
        nx = w - x;
        ny = h - y;
    } else if (angle == 270) {
        nx = y;
        ny = w - x;
    }
    const auto rx = ToInt16(nx), ry = ToInt16(ny);
    if (!rx || !ry) return std::nullopt;
    return Point16{*rx, *ry};
}

std::optional<Point16> ScaledPoint(std::int16_t dataKind, float technoteAngle, std::int32_t x, std::int32_t y) {
    double fx, fy;
    if (IsAirpenKind(dataKind)) {
        fx = fy = kAirpenFactor;
    } else if (dataKind == kKindTechnotePage) {
        const bool turned = technoteAngle == 90 || technoteAngle == 270;
        fx = turned ? kTechnoteLong : kTechnoteShort;
        fy = turned ? kTechnoteShort : kTechnoteLong;
    } else if (dataKind == kKindTabletPage || dataKind == kKindLiveTablet) {
        fx = fy = 1.0;
    } else {
        return std::nullopt;  // no scale for this kind
    }
    const auto sx = ToInt16(fx * x), sy = ToInt16(fy * y);
    if (!sx || !sy) return std::nullopt;
    return Point16{*sx, *sy};
}

bool FitsEveryRotation(const InkState& ink, std::int16_t dataKind, std::int32_t x, std::int32_t y) {
    if (dataKind < 0 || dataKind >= kKindCount) return false;
    const float w = ink.kindWidth[dataKind], h = ink.kindHeight[dataKind];
    for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
        const auto r = RotatedPoint(angle, w, h, x, y);
        if (!r) return false;
        if (dataKind == kKindTechnotePage) {
            for (float technoteAngle : {0.0f, 90.0f})
                if (!ScaledPoint(dataKind, technoteAngle, r->x, r->y)) return false;
        }
        // The other kinds scale by at most 1: a rotated point that fits scales.
    }
    return true;
}

void RotatePoint(InkState& ink) {
    const std::int16_t k = ink.dataKind;
    if (k >= 0 && k < kKindCount) {
        const auto r = RotatedPoint(ink.viewAngle[k], ink.kindWidth[k], ink.kindHeight[k], ink.curX, ink.curY);
        if (r) {
            ink.curX = r->x;
            ink.curY = r->y;
        } else {
            // Points are checked before they get here (page check, pen-down
            // check); a point that still does not fit is held at the edge.
            const std::int64_t w = static_cast<std::int64_t>(ink.kindWidth[k]);
            const std::int64_t h = static_cast<std::int64_t>(ink.kindHeight[k]);
            const float a = ink.viewAngle[k];
            const std::int64_t x = ink.curX, y = ink.curY;
            std::int64_t nx = x, ny = y;
            if (a == 90) { nx = h - y; ny = x; }
            else if (a == 180) { nx = w - x; ny = h - y; }
            else if (a == 270) { nx = y; ny = w - x; }
            ink.curX = Clamp16(nx);
            ink.curY = Clamp16(ny);
        }
    }
    if (ink.penPointCount >= 0 && ink.penPointCount < kPointCapacity) {
        ink.penPoints[ink.penPointCount].x = ink.curX;
        ink.penPoints[ink.penPointCount].y = ink.curY;
    }
}

void ScalePoint(InkState& ink) {
    const auto s = ScaledPoint(ink.dataKind, ink.viewAngle[kKindTechnotePage], ink.curX, ink.curY);
    if (s) {
        ink.scaledX = s->x;
        ink.scaledY = s->y;
    }
    // Kind 0 and unknown kinds keep the previous values. Every factor is at
    // most 1, so a point of a known kind always scales.
}

}  // namespace inkmoor::ink
