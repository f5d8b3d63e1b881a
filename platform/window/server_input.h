// Internals of the window layer: the input state that the window server
// itself holds, where Qt runs on X (and the xcb headers were there at the
// build); elsewhere nothing is known to be held.
#pragma once

#include <QtGlobal>
#include <Qt>

namespace platform {

// The buttons held anywhere on the screen (a press on the desktop or in
// another program's window included).
Qt::MouseButtons ServerButtons();

// Whether the key of the native scan code (an X key code) is down now.
bool ServerKeyDown(quint32 nativeScanCode);

}  // namespace platform
