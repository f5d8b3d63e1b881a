// Drawing into the page canvas and FORM2, and the small reports shared by
// the input routines (internal to the ink room).
#pragma once

#include <cstdint>

#include "ink/env.h"
#include "ink/state.h"

namespace inkmoor::ink {

// FORM2 shows the page canvas below its 28-pixel tool strip.
inline constexpr int kToolStripHeight = 28;

platform::Surface& PageCanvas(InkEnv& env);

// A stroke segment between two page-canvas points (a line as the window
// system draws it, its end point left out), on the canvas and, when
// `onForm2`, at the matching FORM2 client points.
void DrawStrokeSegment(const InkState& ink, InkEnv& env, int x1, int y1, int x2, int y2, bool onForm2);

// The tablet capture's segment from (mouseStartX, mouseStartY) to (mouseX,
// mouseY), FORM2 client pixels: each pixel whose canvas point lies inside
// the canvas is set on FORM2 and on the canvas.
void DrawCaptureSegment(const InkState& ink, InkEnv& env);

// A pointer coordinate in an int16 register.
std::int16_t Clip16(std::int64_t v);
// The pointer position FORM2 reports, into mouseX, mouseY (and, at the
// press, mouseStartX, mouseStartY).
void ReadPointer(InkState& ink, const platform::PointerReport& report);
void ReadPointerStart(InkState& ink, const platform::PointerReport& report);

// Waits for the next pointer input of a polling loop that also polls the
// pen: never longer than a pen-polling interval while the pen is ready.
void WaitForPointer(const InkState& ink, InkEnv& env);
// Whether a tracking loop is to give way to the main loop now (a close or
// a key waits; never without the shell's hook).
bool MainLoopWanted(const InkEnv& env);

// True when `records` more records fit into the point buffer; otherwise
// marks the page full.
bool RoomForRecords(InkState& ink, std::int32_t records);

// Shows the "page full" box once after an input that ran out of room.
void ReportPageFull(InkState& ink);
// Shows once, after an input, that the work file refused strokes (a full
// disk) and that they were taken off the page.
void ReportUnstoredStrokes(InkState& ink, InkEnv& env);

// Sets FORM2's pointer to the normal arrow, the size-all arrow or the wait cursor.
enum class ViewPointer { Arrow, SizeAll, Wait };
void SetViewPointer(InkEnv& env, ViewPointer p);

// A page came into the view (opened, or begun by the pen): tablet input
// gives way to scrolling, the page commands are offered, and save with its
// icon on the tool strip only when `saveable` (a live page).
void OfferPageCommands(InkState& ink, InkEnv& env, bool saveable);

// A message box with an OK button and the stop icon; the answer goes to msgAnswer.
void StopBox(InkEnv& env, const char* title, const std::string& text);

}  // namespace inkmoor::ink
