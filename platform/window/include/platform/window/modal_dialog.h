// Dialogs of the window system (message boxes, file dialogs) as modal boxes
// of the program.
#pragma once

#include <functional>

class QDialog;

namespace platform {

// Shows `dialog` and waits until it is answered; returns its result code.
// While it is open the program's own windows take no pointer or key input,
// as under the window system's modality, but their close requests still
// reach them (Form::OnQueryClose): the window system's modality would drop
// a close request of a window that a box blocks, and with it the user's
// wish to end the program.
int RunModalDialog(QDialog& dialog);

// Puts the program's shown pop-ups (windows outside the window manager's
// care, such as the command strip's caption, which stack above every other
// window) behind the other windows, so that a window the program now waits
// on is not covered by one; showing a pop-up again brings it forward.
void LowerPopups();

// What RunModalDialog does first, as a box comes up (the forms runtime
// sets it: the program's windows take the input that waits and lose the
// keys typed behind the click that opened the box); an empty function for
// nothing.
void SetModalDialogOpening(std::function<void()> act);

// True while RunModalDialog has a dialog open.
bool ModalDialogOpen();

// Brings the innermost open dialog in front again and gives it the focus,
// as the window system does for a modal box when one of the program's other
// windows is activated; nothing when none is open.
void BringModalDialogForward();

}  // namespace platform
