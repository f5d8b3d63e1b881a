// The selection frame of the registration tools: a left press on the
// handwriting window (FORM2) starts a rubber-band frame that follows the
// pointer while a button is held; at the release the frame is erased, the
// strokes it meets are selected and, when there are any, registered as a
// pattern (or traced, in the Debug tool).
#pragma once

#include "ink/state.h"
#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

// The page view's tool strip above the page canvas, in client pixels.
inline constexpr int kViewStripHeight = 28;

// Called while the left button is down on FORM2 in the entry or Debug tool;
// returns once neither button is down. A press released without moving
// does nothing. Otherwise text.frameX1..frameY2 hold the frame in
// page-canvas pixels, the information panel is hidden, the selection is
// made (text.selectionFound, selFirst, selEnd) and RegisterSelectedPattern
// runs when it found strokes. The frame is drawn straight onto FORM2's
// picture and what lay under its edges is put back at every step. A close
// request of FORM2 during the drag drops the frame and selects nothing.
void DragSelectionFrame(TextPageState& text, TextEnv& env, ink::InkState& ink);

}  // namespace inkmoor::textpage
