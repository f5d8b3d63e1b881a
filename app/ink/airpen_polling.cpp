// Airpen polling: one pen-library sample per call; a pen-down collects the
// whole stroke into the stroke buffer. The first stroke of a new live page
// switches the page view to live airpen input.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "platform/window/message_box.h"

namespace inkmoor::ink {
namespace {

constexpr std::int16_t kStatusBatteryLow = 16;
constexpr std::int16_t kStatusUsbLost = 19;
// A pen that stops reporting in the middle of a stroke is taken as lifted
// after this long without a sample.
constexpr auto kSilentPenTimeout = std::chrono::seconds(2);

// A raw sample converted to page units: x - AirpenOriginX, y - 900, floored,
// in wide arithmetic.
struct Converted {
    std::int64_t x, y;
};
Converted Convert(const InkState& ink, std::int16_t x, std::int16_t y) {
    return {static_cast<std::int64_t>(std::floor(static_cast<double>(ink.penScale) * (x - static_cast<double>(ink.airpenOriginX)))),
            static_cast<std::int64_t>(std::floor(static_cast<double>(ink.penScale) * (y - 900.0)))};
}

void ReportPenStatus(InkState& ink, InkEnv& env) {
    const char* text = nullptr;
    const char* title = nullptr;
    if (ink.curCode == kStatusUsbLost) {
        text = "ＵＳＢ接続が切断されました。";
        title = "ＵＳＢ接続エラー";
    } else if (ink.curCode == kStatusBatteryLow && ink.curX != 15) {
        text = "ペンの電池が少なくなっています。";
        title = "ペンの電池切れ";
    }
    if (text) StopBox(env, title, text);
}

void EnableCommandsAfterInput(InkState& ink, InkEnv& env) {
    if (ink.airpenPageStarted == 0) return;
    OfferPageCommands(ink, env, true);
    ink.viewCaption = "手書き文字 airpen Tablet 入力 データ";
    env.form2.SetCaption(ink.viewCaption);
}

// The first pen-down of a new live page: clear the page and move the view
// to where the pen came down.
void StartLivePage(InkState& ink, InkEnv& env) {
    ink.dataKind = kKindLiveAirpen;
    ink.airpenPageStarted = 1;
    const std::int16_t x = ink.curX, y = ink.curY;
    ClearPageCanvas(ink, env);
    ink.nextCode = 0;
    RotatePoint(ink);  // a copy: the sample keeps its own coordinates
    const float f = 0.12f;
    ink.viewScrollX = std::max<std::int32_t>(-8, static_cast<std::int32_t>(std::nearbyint(static_cast<double>(f) * ink.curX - 60)));
    ink.viewScrollY = std::max<std::int32_t>(-8, static_cast<std::int32_t>(std::nearbyint(static_cast<double>(f) * ink.curY - 60)));
    RepaintPageView(ink, env);
    ink.curX = x;
    ink.curY = y;
}

}  // namespace

bool PollAirpen(InkState& ink, InkEnv& env) {
    ink.penCaptureActive = 0;
    if (ink.penState != kPenReady) return false;
    ink.penPollResult = env.pen.GetData(&ink.curCode, &ink.curX, &ink.curY);
    if (ink.penPollResult == 0) return false;
    if (ink.curCode != kPenDown) {
        ReportPenStatus(ink, env);
        return false;
    }
    const Converted down = Convert(ink, ink.curX, ink.curY);
    // The pen-down is not range-checked, but it must turn and scale at every
    // view angle; a sample beyond that is not a pen-down at all.
    if (!FitsEveryRotation(ink, kKindLiveAirpen, static_cast<std::int32_t>(std::clamp<std::int64_t>(down.x, INT32_MIN, INT32_MAX)),
                           static_cast<std::int32_t>(std::clamp<std::int64_t>(down.y, INT32_MIN, INT32_MAX))))
        return false;
    ink.curX = static_cast<std::int16_t>(down.x);
    ink.curY = static_cast<std::int16_t>(down.y);
    ink.lastSampleX = ink.curX;
    ink.lastSampleY = ink.curY;
    ink.airpenPageStarted = 0;
    if (ink.dataKind != kKindLiveAirpen) StartLivePage(ink, env);
    ink.penCaptureActive = 1;
    AppendStrokePoint(ink, env);

    // Collect until the pen is lifted.
    auto lastSample = std::chrono::steady_clock::now();
    std::uint32_t emptyPolls = 0;
    for (;;) {
        ink.penPollResult = env.pen.GetData(&ink.curCode, &ink.curX, &ink.curY);
        if (ink.penPollResult != 1) {
            ink.curCode = 0;
            if ((++emptyPolls & 0xFF) == 0) {
                env.runtime.DoEvents();
                if (std::chrono::steady_clock::now() - lastSample > kSilentPenTimeout) {
                    ink.curCode = kPenUp;  // the pen went silent: lifted where it was
                } else {
                    continue;
                }
            } else {
                continue;
            }
        } else {
            emptyPolls = 0;
            lastSample = std::chrono::steady_clock::now();
        }
        bool inRange;
        if (ink.curCode == kPenUp) {
            ink.curX = ink.lastSampleX;
            ink.curY = ink.lastSampleY;
            inRange = ink.curX >= 0 && ink.curX <= 9700 && ink.curY >= 0 && ink.curY <= 7200;
        } else {
            const Converted c = Convert(ink, ink.curX, ink.curY);
            inRange = c.x >= 0 && c.x <= 9700 && c.y >= 0 && c.y <= 7200;
            // Out of range also means it may not fit an int16: keep the last
            // in-range position for a later pen-up.
            if (inRange) {
                ink.curX = static_cast<std::int16_t>(c.x);
                ink.curY = static_cast<std::int16_t>(c.y);
            }
            ink.lastSampleX = inRange ? ink.curX : static_cast<std::int16_t>(std::clamp<std::int64_t>(c.x, -1, 9701));
            ink.lastSampleY = inRange ? ink.curY : static_cast<std::int16_t>(std::clamp<std::int64_t>(c.y, -1, 7201));
        }
        if (inRange) {
            AppendStrokePoint(ink, env);
            env.runtime.DoEvents();
        }
        if (ink.curCode == kPenUp) break;
    }

    if (ink.penPointCount < 2) {
        ink.penPointCount = 0;
        ink.strokeOpen = false;
    } else {
        CloseOpenStroke(ink);
    }
    TakeBackUnstoredStrokes(ink, env);
    EnableCommandsAfterInput(ink, env);
    ink.committedPointCount = ink.penPointCount;
    ReportPageFull(ink);
    ReportUnstoredStrokes(ink, env);
    return true;
}

}  // namespace inkmoor::ink
