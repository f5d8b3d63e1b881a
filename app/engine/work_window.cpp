#include "engine/work_window.h"

#include "platform/sjis.h"
#include "platform/window/colour.h"

namespace inkmoor::engine {

void WorkWindow::OwnBy(platform::Form& work, const platform::Form& main) {
    work.SetKind(platform::Form::Kind::Tool, &main, true);
}

void WorkWindow::Show() {
    // Shown in front of the program's other windows, as a trace must be
    // seen (showing alone leaves a window that is up already where it
    // lies), but without the focus: what the writer types goes on into the
    // window the writer works in. A click gives WORK the keyboard.
    work_.ShowWithoutActivating();
    work_.BringToFront();
}

void WorkWindow::Clear() {
    work_.Cls();
    nextLine_ = 0;
}

void WorkWindow::Print(const std::string& sjisLine) {
    work_.Print(0, nextLine_ * kLineHeight, platform::SjisToUtf8(sjisLine).value_or("?"));
    ++nextLine_;
}

void WorkWindow::Draw(const Strokes& strokes) {
    const platform::ColorRef ink = platform::PaletteColor(0);
    for (const auto& stroke : strokes)
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            const auto& from = stroke[i == 0 ? 0 : i - 1];
            const auto& to = stroke[i];
            work_.Canvas().Line(from.first, from.second, to.first, to.second, ink);
            work_.Canvas().SetPixel(to.first, to.second, ink);
        }
}

std::string WorkWindow::WaitKey() {
    if (ended_) return "";
    // A close of the window ends the trace and takes the window away; a
    // close of the main window ends it too, so that the program can end.
    platform::AnswerWait wait(runtime_, work_);
    // Only a key pressed while the question is up answers it, and WORK takes
    // the keyboard for it.
    runtime_.DoEvents();
    work_.Keys().Clear();
    work_.BringToFront();
    work_.SetFocus();
    while (work_.Keys().Empty()) {
        if (wait.Cancelled()) work_.Hide();
        if (runtime_.Ended() || wait.Cancelled() || (mainClosing_ && mainClosing_())) {
            ended_ = true;
            return "";
        }
        runtime_.WaitForInput();
    }
    return work_.Keys().Read();
}

}  // namespace inkmoor::engine
