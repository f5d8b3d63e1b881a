// What the text-page routines need from outside: the runtime, the main
// window and the controls on it that a press hides, the glyph surface, the
// text canvas and the margin bitmap, the main window's client size as
// start-up measured it, the shell's shared words of messages and library
// results, and what the recognise command reads a page with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ScrivanEx.h"  // PenPoint
#include "platform/window/forms.h"
#include "platform/window/surface.h"

namespace inkmoor::engine {
class PageEngine;
}

namespace inkmoor::textpage {

// Bitmap objects (the shell's Bitmaps array) that the text page uses.
enum BitmapIndex : int {
    kBitmapTextCanvas = 1,      // 1200 x 1200
    kBitmapViewBackground = 7,  // (mainClientWidth - 40) x mainClientHeight, white
    kBitmapPaperSwatch = 9,     // 32 x 32 of the paper colour
    kBitmapEraserIcon = 27,     // the command strip's row 7 offering the eraser
    kBitmapDrawIcon = 28,       // and offering drawing
};

inline constexpr int kStripWidth = 40;  // the command strip at the main window's left edge
inline constexpr platform::ColorRef kPaperColour = 0xE5FFFC;  // the text page's paper

// The segmentation library's page call (Sorvan_Exe): points in, the page's
// text grid out; `out` holds kResultTextSize bytes and a final 0 byte.
using SegmentPageCall = std::function<int(int nPoints, const PenPoint* points, int* charsPerLine, int* lineCount,
                                          char* out)>;

struct TextEnv {
    platform::Runtime& runtime;
    platform::Form& mainForm;     // MAINFORM
    platform::Form& form2;        // FORM2, where the selection frame is drawn
    platform::Control& picture2;  // the page browser, hidden by a press on the text page
    platform::Control& commandStrip;  // PICTURE1, whose row 7 names the draw/eraser mode
    platform::Form& mesBox;       // the information panel, likewise
    std::vector<platform::Surface>& bitmaps;
    const std::int32_t& mainClientWidth;
    const std::int32_t& mainClientHeight;
    platform::Form& glyphForm;    // FORM4, the hidden glyph surface
    const platform::IconCursor& eraserCursor;  // MAINFORM's pointer in eraser mode

    // Shared words of the shell.
    std::string& msgTitle;      // UTF-8
    std::string& msgText;       // UTF-8
    std::uint8_t& msgAnswer;    // answer of the last message box (OK 0)
    std::int32_t& libResult;    // result word of library calls
    const float& engineSwitch;  // 0: the built-in engine recognises
    std::uint8_t& debugTrace;  // 1 while the Debug tool traces a selection

    // Engine switch non-zero: the segmentation library's page call.
    SegmentPageCall segmentPage;
    // Engine switch 0: the run's built-in engine (made at its first use).
    std::function<engine::PageEngine&()> builtInEngine;

    // Pattern registration: the learning call (the segmentation library's
    // Sorvan_Entry, or Scrivan_Pattern_Entry with the engine switch at 0),
    // the event word that the information panel's buttons set, and the
    // panel's first line.
    std::function<int(int nPoints, const PenPoint* points, const char* code)> registerPattern = {};
    std::int16_t* eventCode = nullptr;
    std::string* infoLine1 = nullptr;
    // Whether a close of the main window waits (stored, or held by a wait
    // for another window's answer): the Debug tool's trace then ends.
    std::function<bool()> mainClosing = {};
};

}  // namespace inkmoor::textpage
