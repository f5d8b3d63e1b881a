// The text page: a sheet of 16 x 16-pixel character cells on a 1200 x 1200
// canvas shown in the main window right of the command strip, with its
// scroll position, text cursor, caret, ink box and focus rule.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace inkmoor::textpage {

constexpr int kGridSide = 103;                  // cells 0..102 on both axes
constexpr std::uint16_t kEmptyCell = 0x8140;    // the full-width blank
constexpr std::int32_t kEmptyBoxMin = 70000;
constexpr std::int32_t kEmptyBoxMax = -70000;
constexpr int kResultTextSize = 2500;           // the page-text buffer of the recognise command

struct TextPageState {
    // textGrid[column][row], Shift-JIS codes.
    std::array<std::array<std::uint16_t, kGridSide>, kGridSide> textGrid{};
    std::int32_t textScrollX = -8, textScrollY = -8;
    std::int32_t textCursorX = 16, textCursorY = 16;
    std::int32_t caretX = 64, caretY = 24;
    std::int32_t inkMinX = kEmptyBoxMin, inkMinY = kEmptyBoxMin;
    std::int32_t inkMaxX = kEmptyBoxMax, inkMaxY = kEmptyBoxMax;
    // 0 focus lost, 1 focus just regained, 2 normal.
    std::int32_t focusState = 2;
    std::int16_t bypassFocusCheck = 0;
    // Pointer state of the text page's press and pan loops (client pixels).
    std::int32_t mouseStartX = 0, mouseStartY = 0, mouseX = 0, mouseY = 0;
    std::uint8_t dragState = 0;
    // The glyph drawn last: its size in the glyph surface, its cell on the
    // canvas and in MAINFORM's client area.
    std::int16_t glyphWidth = 0, glyphHeight = 0;
    std::int32_t glyphCellX = 0, glyphCellY = 0;
    std::int32_t glyphScreenX = 0, glyphScreenY = 0;
    // Recognition results (filled by the recognise command).
    std::int32_t recogArg4 = 0, rangeStrokeCount = 0;
    std::int32_t resultCharsPerLine = 0, resultLineCount = 0;
    std::string resultText = std::string(kResultTextSize, ' ');
    // Column of the last character of the last line of a placed result.
    std::int16_t lastLineEndCol = -1;

    // Pattern registration: the released selection frame in page-canvas
    // pixels (x1 <= x2, y1 <= y2), the strokes it selected (records
    // selFirst .. selEnd - 1; 32767 and 0 for none), the character typed for
    // them (Shift-JIS, full width, at most two) and the learning call's
    // record count and result.
    std::int32_t frameX1 = 0, frameY1 = 0, frameX2 = 0, frameY2 = 0;
    std::uint8_t selectionFound = 0;
    std::int32_t selFirst = 32767, selEnd = 0;
    std::string typedText;
    std::int32_t recogPointCount = 0, recogResult = 0;
};

}  // namespace inkmoor::textpage
