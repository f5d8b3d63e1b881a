// The state of ink input and the page store: the stroke buffer of the page
// shown in the handwriting window (FORM2), the view's rotation, scale and
// scroll position, the pen's polling state, the page being replayed, the
// next page names and the page index of the four device folders.
//
// Names follow the routines' shared words in camelCase (penPoints,
// penPointCount, viewScrollX ...). Folders and the page names built in
// them are paths on disk (UTF-8, '/' separators); the names listed from a
// folder are Shift-JIS, as the program spells them, and become paths on disk
// only through NameInFolder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ScrivanEx.h"  // PenPoint: the 6-byte {code, x, y} record of pages and libraries
#include "ink/work_file.h"

namespace inkmoor {

using PenPoint = ::PenPoint;

// Point codes of a PenPoint record.
enum PointCode : std::int16_t { kPenDown = 1, kPenMove = 2, kPenUp = 3 };

// DataKind: what the handwriting window shows.
enum DataKindValue : std::int16_t {
    kKindNothing = 0,
    kKindAirpenPage = 1,
    kKindTechnotePage = 2,
    kKindTabletPage = 3,
    kKindAirpenTabletPage = 4,
    kKindLiveTablet = 5,
    kKindLiveAirpen = 6,
};

// ToolMode: what a left drag on the handwriting window does.
enum ToolModeValue : std::int16_t { kToolScroll = 0, kToolTablet = 1, kToolEntry = 2, kToolDebug = 3 };

// PenState: the pen library's state for the run (set by the shell's pen opening).
enum PenStateValue : std::uint8_t { kPenUnknown = 0, kPenReady = 1, kPenNotConnected = 2, kPenNotInstalled = 3 };

}  // namespace inkmoor

namespace inkmoor::ink {

// Fixed sizes of the page model.
inline constexpr std::int32_t kPointCapacity = 500001;    // records of penPoints / screenPoints
inline constexpr std::int32_t kPageWordCapacity = 3 * kPointCapacity;  // words of a page that can be replayed
inline constexpr std::int32_t kCanvasSize = 1200;
inline constexpr std::int32_t kEmptyBox = 70000;           // pageMinX/Y of an empty page box
inline constexpr int kKindCount = 11;                      // DataKind indices 0..10
inline constexpr int kCategoryCount = 4;                   // device categories 0..3
inline constexpr std::int32_t kNoSelection = 0x7FFFFFFF;   // listSelection: no row selected

struct InkState {
    // --- Stroke buffer ---
    std::vector<PenPoint> penPoints = std::vector<PenPoint>(kPointCapacity);     // device units after rotation
    std::vector<PenPoint> screenPoints = std::vector<PenPoint>(kPointCapacity);  // page-canvas pixels
    std::int32_t penPointCount = 0;
    std::int32_t committedPointCount = 0;
    std::int32_t savedPointCount = 0;  // tablet capture: index of the stroke's PenDown

    // The stroke being built.
    std::int32_t strokeStart = 0;  // penPointCount at its PenDown
    std::int16_t strokePointCount = 0;
    // The stroke as received (before rotation), (code, x, y) triplets from its
    // PenDown; as long as the page allows (the page, not the stroke, is bounded).
    std::vector<std::int16_t> inputWords;
    std::int32_t inputWordCount = 0;
    std::int16_t lastPointX = 0, lastPointY = 0;
    std::int16_t lastRawX = 0, lastRawY = 0;
    std::int16_t lastDrawnX = 0, lastDrawnY = 0;
    std::int16_t pointSkipCounter = 0;
    std::int16_t nextCode = 0;
    bool strokeOpen = false;  // a PenDown was stored and its stroke is not closed yet
    bool pageFull = false;    // a point was refused because the buffer is full (reported once per input)
    // A stroke that the work file refused (its errno), taken off the page
    // again; reported once per input. No later stroke of the same input is
    // written, so that the file holds the page up to that stroke.
    int workFileError = 0;
    bool redrawingWorkFile = false;  // the page drawn again from the work file: nothing is written

    // Registers through which one point is handed to the buffer, rotation and scaling.
    std::int16_t curCode = 0, curX = 0, curY = 0;
    std::int16_t scaledX = 0, scaledY = 0;

    // Page box: smallest (and largest) screen x, y since the last clear.
    std::int32_t pageMinX = kEmptyBox, pageMinY = kEmptyBox;
    std::int32_t pageMaxX = -kEmptyBox, pageMaxY = -kEmptyBox;

    // The stroke work file "$$tempairAtab" of the current page (file 100).
    WorkFile workFile;

    // --- View: kind, rotation, scale ---
    std::int16_t dataKind = kKindNothing;
    std::int16_t toolMode = kToolScroll;
    std::array<float, kKindCount> viewAngle{};
    std::array<float, kKindCount> kindWidth{};
    std::array<float, kKindCount> kindHeight{};
    float airpenOriginX = -4850.0f;
    float penScale = 1.0f;

    // --- Page view (FORM2) ---
    std::int32_t viewScrollX = -8, viewScrollY = -8;
    std::int32_t viewClientWidth = 0, viewClientHeight = 0;  // FORM2's client size; the shell keeps it current
    std::int32_t canvasWidth = kCanvasSize, canvasHeight = kCanvasSize;
    std::int16_t mouseStartX = 0, mouseStartY = 0, mouseX = 0, mouseY = 0;
    std::uint8_t dragState = 0;
    std::uint8_t viewRightButton = 0;
    std::string viewCaption;  // FORM2's caption, UTF-8

    // --- Airpen ---
    std::uint8_t penState = kPenUnknown;
    std::int32_t penPollResult = 0;
    std::int16_t lastSampleX = 0, lastSampleY = 0;
    std::int16_t penCaptureActive = 0;
    std::int16_t airpenPageStarted = 0;

    // --- Page being shown: flat (code, x, y) words ---
    std::vector<std::int16_t> pageWords;
    std::int32_t pageWordCount = 0;
    std::int32_t replayPosition = 0;

    // --- Page names ---
    std::string dateYY, dateMM, dateDD;  // two digits each, from the start-up date
    std::string pageNameBase;
    std::string nextTabletPage;        // path on disk of the next tablet page
    std::string nextAirpenTabletPage;  // path on disk of the next airpen-tablet page
    std::string deviceFolder;

    // --- Page index (categories 0 airpen, 1 Technote, 2 Tablet, 3 airpen tablet) ---
    std::string airpenFolder, technoteFolder, tabletFolder, airpenTabletFolder;
    // Counts, rows and bitmap heights grow with the folders: 32-bit, not
    // bounded by a 16-bit height or a fixed number of spare rows.
    std::array<std::int32_t, 6> categoryFileCount{};
    std::array<std::int32_t, kCategoryCount> categoryRowCount{};
    std::array<std::int32_t, kCategoryCount> indexBitmapHeight{};
    // Row lists (AirpenFiles, TechnoteFiles, TabletFiles, AirpenTabletFiles):
    // every row, then at least 151 empty entries; a 6-character entry is a
    // date row, a 19-character one a page row. Empty while the category's
    // count is 0.
    std::array<std::vector<std::string>, kCategoryCount> categoryRows;
    std::vector<std::string> browserRows;
    std::int16_t browserCategory = 0;  // 1..4, 0 before a category is shown
    std::int16_t browserTab = 0;
    std::int32_t listSelection = kNoSelection;  // the selected row of the list
    std::int32_t listScrollY = 0;

    // --- Two-option window (FORM5): inputs set by the shell before RunTwoOptionDialog ---
    std::string choiceCaption, choiceText1, choiceText2;  // UTF-8
    std::int16_t choiceIcon = 34;                         // Bitmaps index of the first option's icon

    // --- Ink-file import ---
    std::string lastInkFile;  // path on disk of the ink file imported last; seeds the next dialog
};

}  // namespace inkmoor::ink
