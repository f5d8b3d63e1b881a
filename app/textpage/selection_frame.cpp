#include "textpage/selection_frame.h"

#include <algorithm>
#include <span>
#include <utility>

#include "textpage/registration.h"
#include "textpage/stroke_selection.h"

namespace inkmoor::textpage {
namespace {

// The frame's outline and what it covers on the window's picture: the four
// one-pixel edges as they were before the frame was drawn over them.
class FrameEdges {
public:
    explicit FrameEdges(platform::Surface& window) : window_(window) {}

    // Saves the pixels under the outline of (x1, y1)..(x2, y2) and draws it.
    void Show(int x1, int y1, int x2, int y2) {
        x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
        const int w = x2 - x1 + 1, h = y2 - y1 + 1;
        top_ = window_.Copy(x1, y1, w, 1);
        right_ = window_.Copy(x2, y1, 1, h);
        bottom_ = window_.Copy(x1, y2, w, 1);
        left_ = window_.Copy(x1, y1, 1, h);
        shown_ = true;
        // A white dash-dot pen whose gaps the window fills with its white
        // background colour: a plain white outline.
        window_.FrameRect(x1, y1, x2, y2, platform::kWhite);
    }
    // Puts the saved pixels back (nothing when no frame is shown).
    void Erase() {
        if (!shown_) return;
        window_.Blit(top_, x1_, y1_);
        window_.Blit(right_, x2_, y1_);
        window_.Blit(bottom_, x1_, y2_);
        window_.Blit(left_, x1_, y1_);
        shown_ = false;
    }

private:
    platform::Surface& window_;
    platform::Surface top_, right_, bottom_, left_;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool shown_ = false;
};

bool AnyButton(const platform::PointerReport& r) { return r.left || r.right; }

}  // namespace

void DragSelectionFrame(TextPageState& text, TextEnv& env, ink::InkState& ink) {
    platform::Runtime& rt = env.runtime;
    platform::Form& view = env.form2;
    // A close of the window during the drag drops the frame; a close of the
    // main window waits until the registration that follows is answered.
    platform::AnswerWait wait(rt, view);
    // The press point, in FORM2's client pixels, is the frame's fixed corner.
    const QPoint start = rt.Report(view).pos;
    QPoint previous = start;
    QPoint corner = start;
    text.dragState = 0;
    text.frameX1 = text.frameX2 = start.x();
    text.frameY1 = text.frameY2 = start.y();
    FrameEdges edges(view.Canvas());
    // Whatever ends the drag (the program's end, too), the frame goes.
    struct EraseOnExit {
        FrameEdges& edges;
        ~EraseOnExit() { edges.Erase(); }
    } eraseOnExit{edges};

    // Follows the pointer while either button is held anywhere; the pointer
    // stays captured by FORM2, so its position keeps coming in FORM2's
    // client pixels also outside the window.
    while (AnyButton(rt.Pointer().AsyncButtons())) {
        if (wait.Cancelled()) break;
        const QPoint now = rt.Report(view).pos;
        if (now != previous) {
            corner += now - previous;
            text.dragState = 1;
            edges.Erase();
            text.frameX1 = std::min(start.x(), corner.x());
            text.frameX2 = std::max(start.x(), corner.x());
            text.frameY1 = std::min(start.y(), corner.y());
            text.frameY2 = std::max(start.y(), corner.y());
            edges.Show(text.frameX1, text.frameY1, text.frameX2, text.frameY2);
            previous = now;
        }
        rt.WaitForInput();
    }
    if (wait.Cancelled()) {
        // Nothing is selected; the rest of the press is used up here, so
        // that it starts no new frame.
        edges.Erase();
        text.dragState = 0;
        while (AnyButton(rt.Pointer().AsyncButtons())) rt.WaitForInput();
    }
    // The window's own record of the buttons may lag behind the system's.
    while (AnyButton(rt.Report(view))) rt.WaitForInput();
    if (text.dragState == 0) return;
    edges.Erase();

    // Into page-canvas pixels, below the window's tool strip.
    text.frameX1 += ink.viewScrollX;
    text.frameX2 += ink.viewScrollX;
    text.frameY1 += ink.viewScrollY - kViewStripHeight;
    text.frameY2 += ink.viewScrollY - kViewStripHeight;
    env.mesBox.Hide();
    const StrokeSelection sel =
        FindSelectedStrokes(std::span<const PenPoint>(ink.screenPoints), ink.committedPointCount,
                            {text.frameX1, text.frameY1, text.frameX2, text.frameY2});
    text.selectionFound = sel.found ? 1 : 0;
    text.selFirst = sel.first;
    text.selEnd = sel.end;
    if (text.selectionFound == 1) RegisterSelectedPattern(text, env, ink);
}

}  // namespace inkmoor::textpage
