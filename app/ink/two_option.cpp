// The two-option window FORM5: a small modal window with two options, each
// an icon and a text; the option under the pointer is underlined and a left
// press on it answers "sel1" or "sel2" in the command word. A press on the
// close button of the frame picture, any press outside the window, or a
// close of the window by the window manager answers the escape character.
// The keyboard is not read.
#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "platform/window/cell_text.h"

namespace inkmoor::ink {
namespace {

// Text sizes in points, taken as the cell font's character height in
// pixels as everywhere in the program's forms: 12 for the caption and the
// prompt, 15 for the upload's options, 13 for the others.
constexpr int kCaptionSize = 12, kUploadOptionSize = 15, kOtherOptionSize = 13;

constexpr int kAirpenIcons = kBitmapOptionIcon0;  // "airpenm", "Technotm": the upload's options

struct Area {
    int x0, y0, x1, y1;  // strict bounds: x0 < x < x1, y0 < y < y1
    bool Contains(QPoint p) const { return p.x() > x0 && p.x() < x1 && p.y() > y0 && p.y() < y1; }
};

struct Option {
    Area area;
    int underlineY, width;
    const char* answer;
};

void Underline(platform::Surface& s, const Option& o, platform::ColorRef c) {
    s.Line(64, o.underlineY, 64 + o.width, o.underlineY, c);  // x 64 to 63 + width
}

void DrawFace(const InkState& ink, InkEnv& env, int optionPixels) {
    platform::Form& form = env.form5;
    platform::Surface& s = form.Canvas();
    const auto& frame = env.bitmaps[kBitmapDialogFrame];
    if (!frame.Empty()) s.Blit(frame, 0, 0, 213, 135, 0, 0);
    form.Font().color = platform::kBlack;
    form.SetFontSize(kCaptionSize);
    form.Print(8, 2, ink.choiceCaption);
    // The group frame, its top edge open for the prompt.
    s.FrameRect(10, 25, 198, 96, platform::kBlack);
    s.Line(10, 25, 198, 25, platform::kWhite);
    s.Line(10, 25, 28, 25, platform::kBlack);
    s.Line(162, 25, 198, 25, platform::kBlack);
    form.Print(32, 20, "いずれかを選択してください。");
    form.SetFontSize(optionPixels);
    for (int k = 0; k < 2; ++k) {
        const int icon = ink.choiceIcon + k;
        if (icon >= 0 && icon < static_cast<int>(env.bitmaps.size()) && !env.bitmaps[icon].Empty())
            s.Blit(env.bitmaps[icon], 0, 0, 20, 20, 40, 40 + 28 * k);
        form.Print(64, 42 + 28 * k, k == 0 ? ink.choiceText1 : ink.choiceText2);
    }
}

}  // namespace

void RunTwoOptionDialog(InkState& ink, InkEnv& env) {
    platform::Form& form = env.form5;
    platform::AnswerWait wait(env.runtime, form);
    const int optionPixels = ink.choiceIcon == kAirpenIcons ? kUploadOptionSize : kOtherOptionSize;
    DrawFace(ink, env, optionPixels);
    form.Show();
    form.BringToFront();
    env.commandWord.assign(1, kEscape);

    platform::TextStyle style = form.Font();
    style.size = optionPixels;
    const int w1 = platform::CellFont::TextWidth(ink.choiceText1, style);
    const int w2 = platform::CellFont::TextWidth(ink.choiceText2, style);
    const int h = optionPixels;  // the height of a line of text in the option font
    const Option options[2] = {
        {{63, 41, 64 + w1, 43 + h}, 43 + h, w1, "sel1"},
        {{63, 69, 64 + w2, 71 + h}, 71 + h, w2, "sel2"},
    };
    const Area closeArea{130, 111, 203, 126};
    platform::Surface& s = form.Canvas();
    auto overWindow = [&] { return env.runtime.WindowUnderCursor() == form.Handle(); };

    for (;;) {
        if (wait.Cancelled()) return;
        if (overWindow()) {
            bool optionLeft = false;  // an option was left: look at the pointer again at once
            for (const Option& o : options) {
                if (optionLeft || !o.area.Contains(env.runtime.Report(form).pos)) continue;
                Underline(s, o, platform::kBlack);
                // Leaving the window counts as leaving the option: the
                // window's last pointer position is not updated outside it.
                for (;;) {
                    if (wait.Cancelled()) return;
                    const auto report = env.runtime.Report(form);
                    if (!overWindow() || !o.area.Contains(report.pos)) break;
                    if (report.left) {
                        env.commandWord = o.answer;
                        return;
                    }
                    env.runtime.WaitForInput();
                }
                Underline(s, o, platform::kWhite);
                optionLeft = true;
            }
            if (optionLeft) continue;
            const auto report = env.runtime.Report(form);
            if (closeArea.Contains(report.pos) && report.left) return;
        } else {
            const auto buttons = env.runtime.Pointer().AsyncButtons();
            if (buttons.left || buttons.right) return;
        }
        env.runtime.WaitForInput();
    }
}

}  // namespace inkmoor::ink
