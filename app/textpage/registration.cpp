#include "textpage/registration.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/page_engine.h"
#include "engine/work_trace.h"
#include "engine/work_window.h"
#include "platform/sjis.h"
#include "platform/window/message_box.h"
#include "textpage/char_dialog.h"
#include "textpage/recognise.h"

namespace inkmoor::textpage {
namespace {

constexpr int kPreviewMargin = 12;
constexpr int kDialogHeight = 140;  // the character dialog below the preview
constexpr platform::ColorRef kInkYellow = platform::Rgb(255, 255, 0);

int Half(int n) { return static_cast<int>(std::nearbyint(n / 2.0)); }

// The Debug tool: the built-in engine decides the selected characters one
// by one with its trace in WORK, keeping nothing.
void TraceSelection(TextPageState& text, TextEnv& env, ink::InkState& ink) {
    if (!env.builtInEngine) return;  // the tool belongs to the built-in engine
    engine::PageEngine& engine = env.builtInEngine();
    engine::WorkWindow screen(env.runtime, env.runtime.FormNamed("WORK"), env.mainClosing);
    // Device units to pixels: tablet pages are drawn one to one.
    const bool tablet = ink.dataKind == kKindTabletPage || ink.dataKind == kKindLiveTablet;
    engine::WorkTrace trace(screen, tablet ? 1.0 : 0.15);
    const int result = engine.TraceSelection(std::span<const PenPoint>(ink.penPoints), text.selFirst, text.selEnd, trace);
    if (result < 1) {
        // A failed recognition ends the trace; the page stays as it is.
        ReportRecognitionFailure(env, EngineFailureText(result, engine.LastChar()), kEngineErrorTitle);
    }
}

// The entry tool: the character is asked for and confirmed, then learned.
void RegisterPattern(TextPageState& text, TextEnv& env, ink::InkState& ink) {
    const CharDialogAnswer answer = AskPatternCharacter(env);
    text.typedText = answer.typedText;
    if (answer.eventCode != 30 || text.typedText.empty()) return;
    env.msgTitle = kRegistrationTitle;
    env.msgText = platform::SjisToUtf8(RegistrationQuestion(text.typedText)).value_or("");
    env.msgAnswer = static_cast<std::uint8_t>(platform::ShowMessageBox(
        {env.msgText, env.msgTitle, platform::MsgButtons::YesNo, platform::MsgIcon::Question}));
    if (env.msgAnswer != static_cast<std::uint8_t>(platform::MsgAnswer::Yes)) return;

    text.recogPointCount = text.selEnd - text.selFirst;
    text.recogResult = env.registerPattern
                           ? env.registerPattern(text.recogPointCount,
                                                 ink.penPoints.data() + text.selFirst, text.typedText.c_str())
                           : -1;
    if (text.recogResult >= 1) return;
    // A refused registration is said as such: the writer would otherwise
    // take the pattern for learned.
    env.msgTitle = kRegistrationTitle;
    env.msgText = RegistrationFailureText(text.recogResult);
    env.msgAnswer = static_cast<std::uint8_t>(platform::ShowMessageBox(
        {env.msgText, env.msgTitle, platform::MsgButtons::Ok, platform::MsgIcon::None}));
}

}  // namespace

std::string RegistrationQuestion(const std::string& typedSjis) {
    // 上記の文字パターンを  ゛…゛  として辞書及びライブラリに登録しますか ？
    return platform::Utf8ToSjis("上記の文字パターンを  ゛").value() + typedSjis +
           platform::Utf8ToSjis("゛  として辞書及びライブラリに登録しますか ？").value();
}

std::string RegistrationFailureText(int result) {
    std::string why;
    switch (result) {
        case 0: why = "この文字パターンは登録できません。"; break;
        case -1: why = "認識ライブラリーが開かれていません。"; break;
        case -4:
        case -5: why = "文字パターンの点列が正しくありません。"; break;
        case -20: why = "辞書ファイルが開けません。"; break;
        case -21: why = "辞書ファイルに書き込めません。"; break;
        default: why = "文字パターンの登録に失敗しました。"; break;
    }
    return why + "(エラーコード＝" + std::to_string(result) + ")\n文字パターンは登録されていません。";
}

void DrawSelectionPreview(platform::Form& form3, QSize screen, const PenPoint* points, std::int32_t first,
                          std::int32_t end) {
    std::int32_t minX = 32767, minY = 32767, maxX = -32767, maxY = -32767;
    for (std::int32_t r = first; r < end; ++r) {
        minX = std::min<std::int32_t>(minX, points[r].x);
        minY = std::min<std::int32_t>(minY, points[r].y);
        maxX = std::max<std::int32_t>(maxX, points[r].x);
        maxY = std::max<std::int32_t>(maxY, points[r].y);
    }
    const int w = maxX - minX + 2 * kPreviewMargin + 1;
    const int h = maxY - minY + 2 * kPreviewMargin + 1;
    const QSize frame = form3.FrameExtra();
    form3.SetOuterSize(w + frame.width(), h + frame.height());
    form3.Canvas().EnsureSize(w, h);
    form3.SetBackColor(platform::kBlack);
    form3.Cls();
    int penX = 0, penY = 0;
    for (std::int32_t r = first; r < end; ++r) {
        const int x = points[r].x - minX + kPreviewMargin, y = points[r].y - minY + kPreviewMargin;
        if (points[r].code != kPenDown) {
            form3.Canvas().Line(penX, penY, x, y, kInkYellow);
            form3.Canvas().SetPixel(x, y, kInkYellow);  // the line's end point too
        }
        penX = x, penY = y;
    }
    const QSize outer = form3.OuterSize();
    form3.Move(Half(screen.width() - outer.width()),
               Half(screen.height() - kDialogHeight) - outer.height() - 50);
}

void RegisterSelectedPattern(TextPageState& text, TextEnv& env, ink::InkState& ink) {
    if (text.selFirst < 0 || text.selFirst >= text.selEnd || text.selEnd > ink::kPointCapacity) return;
    platform::Form& preview = env.runtime.FormNamed("FORM3");
    // On every way out, a failure and the program's end included: no
    // preview left on the screen, no trace flag left set.
    struct Restore {
        platform::Form& preview;
        std::uint8_t& debugTrace;
        ~Restore() {
            debugTrace = 0;
            preview.Hide();
        }
    } restore{preview, env.debugTrace};

    DrawSelectionPreview(preview, env.runtime.ScreenSize(), ink.screenPoints.data(), text.selFirst, text.selEnd);
    preview.Show();
    if (ink.toolMode == kToolDebug) {
        env.debugTrace = 1;
        TraceSelection(text, env, ink);
    } else if (ink.toolMode == kToolEntry) {
        RegisterPattern(text, env, ink);
    }
}

}  // namespace inkmoor::textpage
