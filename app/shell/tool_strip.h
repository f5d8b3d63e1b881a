// The buttons of the tool strip PICTURE3 (client pixels, x ranges
// inclusive) and the command each runs.
#pragma once

#include <QPoint>
#include <array>

namespace inkmoor::shell {

struct ToolButton {
    int x0, x1;
    const char* command;  // the command menu item: run, or opened as a submenu
    bool submenu;
    QPoint submenuAt;     // FORM2 client point of the submenu
    bool always;          // runs without looking at its item's enabled mark
};

enum ToolButtonIndex : int {
    kRecogniseButton,
    kCopyButton,
    kRotateButton,
    kClickDragButton,
    kClearButton,
    kSaveButton,
};

inline constexpr std::array<ToolButton, 6> kToolButtons = {{
    {4, 49, "recog", false, {}, false},
    {60, 111, "copy", false, {}, false},
    {118, 165, "rotate", true, {55, 30}, false},
    {176, 282, "clickadrag", true, {113, 30}, true},
    {293, 355, "clear", false, {}, false},
    {366, 411, "save", false, {}, false},
}};

// The button whose range holds x; -1 between and beside the buttons.
int ToolButtonAt(int x);

}  // namespace inkmoor::shell
