// The tool strip PICTURE3 along the top of the handwriting window: six
// buttons tracked by hand (a raised frame while the pointer rests on one, a
// pressed frame while the left button is held on it) that run their command
// of the command menu when its item is enabled, two of them through a
// submenu.
#include <array>

#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "platform/window/colour.h"
#include "shell/app.h"
#include "shell/frame_edges.h"
#include "shell/tool_strip.h"

namespace inkmoor::shell {

namespace {

constexpr int kHoverTop = 1;
constexpr int kHoverBottom = 25;
constexpr int kFrameTop = 1;
constexpr int kFrameBottom = 24;
constexpr int kFrameMargin = 3;
constexpr int kPaletteGrey = 1;
constexpr int kPaletteWhite = 15;

// The rectangle the button's frame is drawn on.
QRect FrameRect(const ToolButton& b) {
    return QRect(QPoint(b.x0 - kFrameMargin, kFrameTop), QPoint(b.x1 + kFrameMargin, kFrameBottom));
}

// Raised: white top and left, grey bottom and right; pressed: swapped. The
// lines leave out their end points as the window system draws them.
void DrawFrame(platform::Surface& s, const ToolButton& b, bool pressed) {
    const platform::ColorRef light = platform::PaletteColor(pressed ? kPaletteGrey : kPaletteWhite);
    const platform::ColorRef dark = platform::PaletteColor(pressed ? kPaletteWhite : kPaletteGrey);
    const QRect r = FrameRect(b);
    s.Line(r.left(), r.bottom(), r.left(), r.top(), light);
    s.Line(r.left(), r.top(), r.right(), r.top(), light);
    s.Line(r.left(), r.bottom(), r.right(), r.bottom(), dark);
    s.Line(r.right(), r.bottom(), r.right(), r.top(), dark);
}

}  // namespace

int ToolButtonAt(int x) {
    for (std::size_t i = 0; i < kToolButtons.size(); ++i)
        if (x >= kToolButtons[i].x0 && x <= kToolButtons[i].x1) return static_cast<int>(i);
    return -1;
}

bool App::TrackToolStrip() {
    platform::Control& strip = *shell_.pictures[3];
    const int index = ToolButtonAt(rt_.Report(strip).pos.x());
    if (index < 0) return false;
    const ToolButton& b = kToolButtons[static_cast<std::size_t>(index)];
    platform::Surface& s = strip.Canvas();
    const QRect frame = FrameRect(b);
    // The pixels under the frame, to take it away again.
    SaveFrameEdges(shell_.stripEdges, s, frame);
    DrawFrame(s, b, false);
    // Whether input was taken: a pointer left on the strip outside every
    // hover zone must let the main loop wait rather than track it again.
    bool tookInput = false;
    for (;;) {
        if (MainLoopWanted()) break;
        if (rt_.WindowUnderCursor() != strip.Handle()) break;
        const platform::PointerReport now = rt_.Report(strip);
        if (now.pos.x() < b.x0 || now.pos.x() > b.x1 || now.pos.y() < kHoverTop || now.pos.y() > kHoverBottom) break;
        if (now.left) DispatchToolButton(index);
        if (ink::PollAirpen(*ink_, *ink_env_)) {
            tookInput = true;
            break;
        }
        ink::WaitForPointer(*ink_, *ink_env_);
        tookInput = true;
    }
    RestoreFrameEdges(shell_.stripEdges, s, frame);
    return tookInput;
}

void App::DispatchToolButton(int index) {
    platform::Control& strip = *shell_.pictures[3];
    const ToolButton& b = kToolButtons[static_cast<std::size_t>(index)];
    DrawFrame(strip.Canvas(), b, true);
    // The pen is not polled while the button is held.
    while (rt_.Report(strip).left) rt_.WaitForInput();
    DrawFrame(strip.Canvas(), b, false);
    if (ink_->dataKind == kKindNothing && index != kClickDragButton) return;
    platform::Menu& menu = shell_.mainMenu;
    if (!b.always && !menu.Enabled(b.command)) return;
    if (b.submenu) {
        shell_.commandWord = menu.Popup(b.command, FormAt(kForm2), b.submenuAt);
        if (shell_.commandWord == platform::kPopupDismissed) return;
    } else {
        shell_.commandWord = b.command;
    }
    RunMenuCommand();
}

}  // namespace inkmoor::shell
