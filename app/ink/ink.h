// The operations of ink input and the page store that the shell calls. Each
// works on the InkState it is given and reaches the outside world through
// the InkEnv (see env.h); none keeps state of its own.
//
// Run-time errors (a failing file operation, a missing pen-library function)
// are thrown as platform::RuntimeError and end in the shell's error trap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ink/env.h"
#include "ink/pen_library.h"
#include "ink/state.h"
#include "ink/work_file.h"
#include "platform/local_time.h"

namespace inkmoor::ink {

// ---------------------------------------------------------------- start-up
// Fills viewAngle, kindWidth and kindHeight (kinds 0..10): angle 90 for the
// TechNote kind, 0 otherwise; extents 9700 x 8100 for the airpen kinds,
// 11800 x 16500 for TechNote, the screen size for the tablet kinds.
void InitKindTables(InkState& ink, int screenWidth, int screenHeight);
// DateYY, DateMM, DateDD from the start-up date.
void SetPageDate(InkState& ink, const platform::LocalTime& today);
// The path on disk of the work file "$$tempairAtab" in the program folder.
std::string WorkFilePath(const InkEnv& env);

// ------------------------------------------------------------ stroke buffer
// One point (curCode, curX, curY, nextCode) into the buffer: the pen-state
// machine, drawing, and the work-file append of a stroke closed by its PenUp.
void AppendStrokePoint(InkState& ink, InkEnv& env);
// scaledX, scaledY as screenPoints[penPointCount].x/y; widens the page box.
void StoreScreenPoint(InkState& ink);
// Closes an open last stroke at the end of an input or a replay (a lone
// PenDown is removed, a last PenMove becomes the PenUp; a stroke of a PenDown
// and a PenUp only is dropped). Strokes closed here are appended to the work
// file as well, so that they are not lost on save: every move, then a PenUp
// that repeats the last one, so that a replay gives back every point.
void CloseOpenStroke(InkState& ink);

// ------------------------------------------------- view rotation and scaling
// curX, curY turned by viewAngle(dataKind) inside kindWidth x kindHeight;
// written to curX, curY and to penPoints[penPointCount].x/y (when that
// record exists). A result outside int16 is clamped and reported by the
// checked form below.
void RotatePoint(InkState& ink);
// scaledX, scaledY from the rotated curX, curY by the kind's factors; kind 0
// (and unknown kinds) leave them unchanged.
void ScalePoint(InkState& ink);
// The checked forms: nullopt when the result does not fit an int16.
struct Point16 {
    std::int16_t x, y;
};
std::optional<Point16> RotatedPoint(float angle, float width, float height, std::int32_t x, std::int32_t y);
std::optional<Point16> ScaledPoint(std::int16_t dataKind, float technoteAngle, std::int32_t x, std::int32_t y);
// True when (x, y) of kind `dataKind` turns at every view angle (0, 90, 180,
// 270) and scales without leaving int16: what a page must satisfy so that
// any later rotation command can replay it.
bool FitsEveryRotation(const InkState& ink, std::int16_t dataKind, std::int32_t x, std::int32_t y);

// -------------------------------------------------------------- page view
// Scroll drag on FORM2 (left button in scroll mode, right button always);
// a right click without movement opens "allmenu".
void DragPageView(InkState& ink, InkEnv& env);
// Paints the visible part of the page canvas into FORM2 below its tool strip
// and the view background into the margins.
void RepaintPageView(InkState& ink, InkEnv& env);

// ------------------------------------------------- tablet and mouse capture
// One stroke with the left button held on FORM2 (ToolMode 1).
void CaptureTabletStroke(InkState& ink, InkEnv& env);

// ------------------------------------------------------------- page names
void NextTabletPageName(InkState& ink, const InkEnv& env);
void NextAirpenTabletPageName(InkState& ink, const InkEnv& env);

// ----------------------------------------------------- replay and reload
// Empties the page canvas, FORM2, the buffer, the work file and the page
// box; view origin (-8, -8); next page names chosen again.
void ClearInputCanvas(InkState& ink, InkEnv& env);
// FORM2 to the front, then ClearInputCanvas; replay position 0.
void ClearPageCanvas(InkState& ink, InkEnv& env);
// Every record of pageWords through AppendStrokePoint.
void ReplayPageRecords(InkState& ink, InkEnv& env);
// Shows the page in pageWords again (after an open or a rotation command).
void RedrawPage(InkState& ink, InkEnv& env);
// View 16 pixels above and left of the page box.
void PositionPageView(InkState& ink, InkEnv& env);
// After an input whose strokes the work file refused (workFileError): the
// page drawn again from the work file, so that what is shown is what is
// stored, and FORM2 repainted; the error stays for ReportUnstoredStrokes.
void TakeBackUnstoredStrokes(InkState& ink, InkEnv& env);
// Live airpen input only: the work file into pageWords.
void ReloadAirpenWords(InkState& ink);
// The work file back into penPoints / screenPoints without drawing.
void ReloadTabletWorkFile(InkState& ink);
// The work file from its start as far as the stroke buffer holds it: its
// words and its record count, the records cut after the last whole stroke
// within the buffer when the file holds more (`cut`). Only those records
// are read.
struct BufferedWorkFile {
    std::vector<std::int16_t> words;
    std::int32_t records = 0;
    bool cut = false;
};
BufferedWorkFile ReadWorkFileForBuffer(const InkState& ink);

// ------------------------------------------------------- airpen polling
// One pen-library sample; a pen-down collects a whole stroke. Returns
// penCaptureActive (true when a pen-down started a stroke in this call).
bool PollAirpen(InkState& ink, InkEnv& env);

// -------------------------------------------------------------- page index
// Folder paths, browserCategory 0, IndexDeviceFolder(0..3), SizePageIndex.
void BuildPageIndex(InkState& ink, InkEnv& env);
// Rebuilds category n (0 airpen, 1 Technote, 2 Tablet, 3 airpen tablet).
void IndexDeviceFolder(InkState& ink, InkEnv& env, int n);
// browserRows: (largest file count) + 151 empty entries.
void SizePageIndex(InkState& ink);
// Device folder of category n under DataFolder (Shift-JIS).
std::string CategoryFolder(const InkState& ink, int n);

// ------------------------------------------------------ page file open
// Opens row listSelection of browserCategory: read, check, repair, replay.
void OpenPageFile(InkState& ink, InkEnv& env);

// ------------------------------------------------------- page browser
// While the pointer is over PICTURE2: the tabs (hover frame, click shows a
// category) and the page list (mark, click opens, right click deletes, drag
// scrolls). Returns when the pointer leaves, or a pen stroke was captured.
void TrackCategoryTabs(InkState& ink, InkEnv& env);
// The current category's list from its top, no row selected.
void ShowCategoryList(InkState& ink, InkEnv& env);
// Makes category tab + 1 current (tab 0..3) and shows its list.
void SwitchCategoryTab(InkState& ink, InkEnv& env, int tab);

// ------------------------------------------ two-option window, pen memory
// The two-option window FORM5 with choiceCaption, choiceText1/2 and
// choiceIcon: commandWord "sel1", "sel2" or "\x1b" (closed without a
// choice). Returns with the window still shown.
void RunTwoOptionDialog(InkState& ink, InkEnv& env);
// commandWord "sel1": upload of the pen's memory into the airpen folder;
// "sel2": import of a TechNote ink file into the Technote folder. Both end
// with the page browser showing that category.
void UploadPenData(InkState& ink, InkEnv& env);
// Erases the pen's memory unit, reporting a failure.
void EraseMemoryUnit(InkState& ink, InkEnv& env);

}  // namespace inkmoor::ink
