#include "textpage/char_dialog.h"

#include <QString>
#include <cmath>

#include "platform/sjis.h"
#include "platform/window/full_width.h"

namespace inkmoor::textpage {
namespace {

constexpr int kDialogWidth = 420;
constexpr int kDialogHeight = 140;
constexpr std::int16_t kEventOk = 30;
constexpr std::int16_t kEventCancel = 31;
constexpr int kIconBitmap = 4;  // "icon3", 40 x 40

// Half a pixel goes to the even neighbour, as the placement of every
// centred window rounds.
int Half(int n) { return static_cast<int>(std::nearbyint(n / 2.0)); }

}  // namespace

std::string PatternCharacterText(const std::string& utf8) {
    std::string sjis;
    for (const char32_t c : QString::fromStdString(utf8).toUcs4()) {
        const auto one = platform::Utf8ToSjis(QString::fromUcs4(&c, 1).toStdString());
        sjis += one ? *one : std::string("\x81\xA1");  // ■
    }
    return platform::LeftChars(platform::ToFullWidth(sjis), 2);
}

CharDialogAnswer AskPatternCharacter(TextEnv& env) {
    CharDialogAnswer answer;
    if (!env.eventCode) {
        answer.eventCode = kEventCancel;
        return answer;
    }
    platform::Form& panel = env.mesBox;
    platform::Control& edit = panel.ControlNamed("EDIT1");
    panel.SetCaption(kCharDialogTitle);
    panel.Cls();
    panel.SetOuterSize(kDialogWidth, kDialogHeight);
    const QSize screen = env.runtime.ScreenSize();
    panel.Move(Half(screen.width() - kDialogWidth), Half(screen.height() - kDialogHeight));
    panel.ControlNamed("BUTTON1").Show();
    panel.ControlNamed("BUTTON2").Show();
    edit.Show();
    panel.ControlNamed("CHECK1").Hide();
    if (env.infoLine1) *env.infoLine1 = kCharDialogPrompt;
    panel.Font().color = platform::kBlack;
    panel.Print(60, 26, kCharDialogPrompt);
    edit.SetText("");
    if (static_cast<int>(env.bitmaps.size()) > kIconBitmap) panel.Canvas().Blit(env.bitmaps[kIconBitmap], 10, 17);
    // A close of the dialog is its cancel button; a close request of the
    // main window waits until the dialog is answered.
    platform::AnswerWait wait(env.runtime, panel);
    panel.SetTakesFocus(true);  // as the information panel it took none
    panel.Show();
    // The field takes the keys and the input method's text itself.
    edit.SetFocus();

    // Waits for a button. Only the number left by a delivery of the queued
    // events counts.
    std::int16_t& eventCode = *env.eventCode;
    for (;;) {
        if (wait.Cancelled()) {
            eventCode = kEventCancel;
            break;
        }
        if (!env.runtime.EventsPending()) {
            env.runtime.WaitForInput();
            continue;
        }
        eventCode = 0;
        while (env.runtime.EventsPending()) env.runtime.Yield();
        if (eventCode == kEventOk || eventCode == kEventCancel) break;
    }
    answer.eventCode = eventCode;
    answer.typedText = PatternCharacterText(edit.Text());
    panel.Hide();
    return answer;
}

}  // namespace inkmoor::textpage
