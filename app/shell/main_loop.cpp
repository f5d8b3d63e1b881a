// The main loop: the close request, the information panel, one queued
// event per pass (the handwriting window's resize), then the pen, the
// pointer by the window under it and the keyboard. A pass that finds
// nothing to do sleeps until input arrives, or briefly while the pen or the
// information panel wants looking at.
#include <algorithm>
#include <chrono>

#include "ink/ink.h"
#include "shell/app.h"
#include "textpage/textpage.h"
#include "textpage/selection_frame.h"

namespace inkmoor::shell {

namespace {
constexpr int kToolStripHeight = 28;
// While the information panel is shown the loop looks at the buttons this
// often (milliseconds): a press outside the program's windows hides the
// panel too, and such a press wakes no wait.
constexpr int kPanelPollMs = 20;

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void App::MainLoopPass() {
    // The periodic dispatch of window messages: repaints, pointer state,
    // queued events, close requests answered at once.
    rt_.DoEvents();
    bool busy = false;
    if (shell_.eventCode == kEventMainClose) Shutdown();
    platform::Form& mesBox = FormAt(kMesBox);
    if (mesBox.Visible()) {
        const platform::PointerReport buttons = rt_.Pointer().AsyncButtons();
        if (buttons.left || buttons.right) mesBox.Hide();
    }
    if (rt_.EventsPending()) {
        shell_.eventCode = 0;
        rt_.Yield();
        busy = true;
        if (shell_.eventCode == kEventForm2Resize) ResizeView();
    }
    if (ink::PollAirpen(*ink_, *ink_env_)) busy = true;
    const long long now = NowMs();
    if (ink_->penPollResult != 0) last_pen_sample_ms_ = now;
    if (DispatchPointer()) busy = true;
    if (textpage::TypeIntoTextPage(text_, *text_env_)) busy = true;
    if (!busy && shell_.eventCode != kEventMainClose) {
        // The pen is polled, it never wakes the loop: while it is ready the
        // wait has a timeout, a longer one once the pen has been quiet for a
        // second.
        int timeout = -1;
        if (ink_->penState == kPenReady)
            timeout = now - last_pen_sample_ms_ < 1000 ? options_.penPollMs : options_.penQuietPollMs;
        if (mesBox.Visible()) timeout = timeout < 0 ? kPanelPollMs : std::min(timeout, kPanelPollMs);
        rt_.WaitForInput(timeout);
    }
}

void App::ResizeView() {
    platform::Form& form2 = FormAt(kForm2);
    const int w = form2.ClientSize().width();
    const int h = form2.ClientSize().height();
    ink::InkState& ink = *ink_;
    if (w > ink.canvasWidth - ink.viewScrollX) {
        ink.viewScrollX -= w - ink.viewClientWidth;
        if (ink.viewScrollX < 0) ink.viewScrollX = 0;
    }
    if (h - kToolStripHeight > ink.canvasHeight - ink.viewScrollY) {
        ink.viewScrollY -= h - ink.viewClientHeight;
        if (ink.viewScrollY < 0) ink.viewScrollY = 0;
    }
    ink.viewClientWidth = w;
    ink.viewClientHeight = h;
    form2.Canvas().EnsureSize(w, h);
    form2.Canvas().Blit(shell_.bitmaps[ink::kBitmapPageCanvas], ink.viewScrollX, ink.viewScrollY, w,
                        h - kToolStripHeight, 0, kToolStripHeight);
}

bool App::DispatchPointer() {
    platform::PointerInput& pointer = rt_.Pointer();
    shell_.cursorPoint = pointer.CursorPos();
    shell_.windowUnderCursor = pointer.WindowAt(shell_.cursorPoint);
    const platform::WindowHandle w = shell_.windowUnderCursor;
    if (w == 0) return false;
    if (w == shell_.formHandles[kMainForm]) return textpage::TextPagePointer(text_, *text_env_);
    if (w == shell_.formHandles[kForm2]) return Form2Pointer();
    if (w == shell_.pictureHandles[1]) {
        TrackCommandMenu();
        return false;
    }
    if (w == shell_.pictureHandles[2]) {
        ink::TrackCategoryTabs(*ink_, *ink_env_);
        return false;
    }
    if (w == shell_.pictureHandles[3]) return TrackToolStrip();
    return false;
}

bool App::MainLoopWanted() { return MainClosing() || !FormAt(kMainForm).Keys().Empty(); }

bool App::MainClosing() { return shell_.eventCode == kEventMainClose || rt_.CloseHeld(FormAt(kMainForm)); }

bool App::Form2Pointer() {
    platform::Form& form2 = FormAt(kForm2);
    const platform::PointerReport r = rt_.Report(form2);
    if (!r.left && !r.right) return false;
    FormAt(kMesBox).Hide();
    if (r.left) {
        shell_.pictures[2]->Hide();
        ink_->viewRightButton = 0;
        switch (ink_->toolMode) {
            case kToolScroll: ink::DragPageView(*ink_, *ink_env_); break;
            case kToolTablet: ink::CaptureTabletStroke(*ink_, *ink_env_); break;
            case kToolEntry:
            case kToolDebug: textpage::DragSelectionFrame(text_, *text_env_, *ink_); break;
            default: break;
        }
    } else {
        ink_->viewRightButton = 1;
        ink::DragPageView(*ink_, *ink_env_);
    }
    return true;
}

void App::ResetToolMenuChecks() {
    for (const char* item : {"idou", "tablet", "entry", "debug"}) shell_.mainMenu.SetChecked(item, false);
    FormAt(kMesBox).Hide();
}

}  // namespace inkmoor::shell
