// The page browser's list half (internal to the ink room): the 160 x 270
// window at (40, 150) of PICTURE2 onto the current category's index bitmap.
#pragma once

#include "ink/env.h"
#include "ink/state.h"

namespace inkmoor::ink {

// The pointer at (x, y) of PICTURE2, outside the tab band: hover mark,
// press, drag and click of the list.
void TrackFileList(InkState& ink, InkEnv& env, int x, int y);
// Inverts (or restores) row listSelection in the current index bitmap.
void HighlightListItem(InkState& ink, InkEnv& env);
// The row of a page that could not be opened: its selection is taken off
// again (the list redrawn), so that it does not look like the page shown.
void DropRefusedSelection(InkState& ink, InkEnv& env);
// Deletes the page file of row listSelection after asking; rebuilds the index.
void DeletePageFile(InkState& ink, InkEnv& env);

}  // namespace inkmoor::ink
