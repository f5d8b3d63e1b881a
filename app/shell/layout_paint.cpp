// The last stretch of start-up: the command menu, the first values of the
// command state, the sizes and places of the two main windows, the canvases
// and background bitmaps, the strip images, the main window's outline, the
// caret, the first paint and the windows shown.
#include <vector>

#include "inkmoor/forms.h"
#include "ink/ink.h"
#include "platform/window/bmp_file.h"
#include "shell/app.h"
#include "shell/errors.h"
#include "textpage/textpage.h"

namespace inkmoor::shell {

void App::LayOutWindows() {
    platform::Form& main = FormAt(kMainForm);
    platform::Form& form2 = FormAt(kForm2);
    auto& b = shell_.bitmaps;

    // 1-3: the command menu and the command state.
    shell_.mainMenu = platform::Menu(MenuResource("MENU"));
    ink_->dataKind = kKindNothing;
    ink_->toolMode = kToolScroll;
    shell_.debugTrace = 0;
    text_.focusState = 2;
    shell_.mainMenu.SetEnabled("rotate", false);
    shell_.mainMenu.SetEnabled("Debug", false);

    // 4-6: the text page empty, no result, the page box empty.
    textpage::ResetTextPage(text_);
    text_.recogArg4 = text_.rangeStrokeCount = 0;
    ink_->pageMinX = ink_->pageMinY = ink::kEmptyBox;
    ink_->pageMaxX = ink_->pageMaxY = -ink::kEmptyBox;
    text_.resultCharsPerLine = text_.resultLineCount = 0;
    text_.resultText.assign(textpage::kResultTextSize, ' ');

    // 7: window sizes; the client sizes as they come out.
    shell_.layout = ComputeWindowLayout(shell_.metrics);
    const WindowLayout& l = shell_.layout;
    main.SetOuterSize(l.mainWidth, l.mainHeight);
    form2.SetOuterSize(l.viewWidth, l.viewHeight);
    shell_.mainClientWidth = main.ClientSize().width();
    shell_.mainClientHeight = main.ClientSize().height();
    ink_->viewClientWidth = form2.ClientSize().width();
    ink_->viewClientHeight = form2.ClientSize().height();
    main.Canvas().EnsureSize(shell_.mainClientWidth, shell_.mainClientHeight);
    form2.Canvas().EnsureSize(ink_->viewClientWidth, ink_->viewClientHeight);

    // 8-9: coordinate extents (filled with the angles) and the canvas size.
    ink_->airpenOriginX = -4850.0f;
    ink_->canvasWidth = ink_->canvasHeight = ink::kCanvasSize;
    const int cw = ink_->canvasWidth, ch = ink_->canvasHeight;

    // 10: the canvases and swatches from what the two windows show now,
    // their background colours.
    b[1] = platform::Surface(cw, ch);
    b[1].StretchBlit(main.Canvas(), 0, 0, 80, 80, 0, 0, cw, ch);
    b[9] = main.Canvas().Copy(0, 0, 32, 32);
    b[2] = platform::Surface(cw, ch);
    b[2].StretchBlit(form2.Canvas(), 0, 0, 80, 80, 0, 0, cw, ch);
    b[8] = form2.Canvas().Copy(0, 0, 80, 80);

    // 11: both windows white; the margin bitmap from the main window.
    main.SetBackColor(platform::kWhite);
    main.Cls();
    form2.SetBackColor(platform::kWhite);
    form2.Cls();
    b[7] = main.Canvas().Copy(textpage::kStripWidth, 0, shell_.mainClientWidth - textpage::kStripWidth,
                              shell_.mainClientHeight);

    // 12: the command strip's place, the strip images.
    platform::Control& strip = *shell_.pictures[1];
    strip.Move(0, 120 - shell_.metrics.frameCy - shell_.metrics.captionCy);
    strip.Resize(40, 288);
    strip.Canvas().Blit(b[26], 0, 0);
    shell_.pictures[3]->Canvas().Blit(b[38], 0, 0);

    // 13: the splash becomes the hidden glyph surface.
    platform::Form& splash = FormAt(kForm4);
    splash.Hide();
    splash.SetBackColor(shell_.paperColour);
    splash.Cls();

    // 14: the main window's outline.
    shell_.framePoints = MainWindowOutline(l.mainWidth, l.mainHeight);
    std::vector<QPoint> polygon;
    for (const PolyPoint& p : shell_.framePoints) polygon.emplace_back(p.x, p.y);
    main.SetRegion(polygon);

    // 15: the caret from "caret.bmp" in the program folder; a solid block
    // of the border size when the file cannot be read.
    try {
        main.CreateCaret(platform::LoadBmpFile(folders_.program + "caret.bmp", kPictureFileLimit));
    } catch (const platform::RuntimeError&) {
        main.CreateCaret(1, 1);
    }

    // 16: the text canvas's frame, the text cursor, the first paint of the
    // text page.
    b[1].FrameRect(0, 0, cw - 1, ch - 1, platform::kBlack);
    textpage::RepaintTextPage(text_, *text_env_);

    // 17: the page view.
    ink_->viewScrollX = ink_->viewScrollY = -8;
    ink::RepaintPageView(*ink_, *ink_env_);

    // 18: focus and caret.
    main.SetFocus();
    main.SetCaretPos(text_.caretX, text_.caretY);
    main.ShowCaret();
    main.SetFocus();

    // 19-20: windows in place and shown; the handwriting window's caption.
    main.Move(l.mainLeft, l.mainTop);
    form2.Move(l.viewLeft, l.viewTop);
    form2.Show();
    main.Show();
    FormAt(kForm6).Show();
    ink_->viewCaption = kViewCaption;
    form2.SetCaption(ink_->viewCaption);
    // Focus once more now that the main window is shown.
    main.SetFocus();
}

}  // namespace inkmoor::shell
