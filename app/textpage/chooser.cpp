#include "textpage/chooser.h"

#include <algorithm>

#include "tables.h"  // the small and large forms of the segmentation rules
#include "textpage/recognise.h"
#include "textpage/textpage.h"

namespace inkmoor::textpage {

namespace {

constexpr const char* kChooserFormName = "FORM12";
// Bitmaps of the popup made at start-up: the grey strip behind the
// candidates, the white highlight square and the save of what it covers.
constexpr int kBitmapChooserStrip = 42;
constexpr int kBitmapHighlight = 43;
constexpr int kBitmapUnderHighlight = 44;
constexpr platform::ColorRef kCandidateColour = 0x808080;  // grey

constexpr std::uint16_t kSeven = 0x8256, kKu = 0x834E;                       // ７, ク
constexpr std::uint16_t kZero = 0x824F, kSmallO = 0x828F, kLargeO = 0x826E;  // ０, ｏ, Ｏ
constexpr std::uint16_t kSmallA = 0x829F;                                   // ぁ: the kana pairs start here
constexpr std::uint16_t kTableLow = 0x81AB, kTableHigh = 0x889F;             // ↓ and 亜, both excluded

int CellLeft(int k) { return 24 + 24 * k; }

struct Popup {
    TextEnv& env;
    platform::Form& form;
    const std::vector<std::uint16_t>& alternatives;
    int menuCy;
    int highlighted = kNoAlternative;

    QPoint Square(int k) const { return {CellLeft(k) - 2, menuCy + 6}; }
    void DrawCandidate(int k) {
        form.Font().color = kCandidateColour;
        form.Print(CellLeft(k), menuCy + 8, CodeText(alternatives[static_cast<std::size_t>(k)]));
    }
    void Restore(int h) {
        const QPoint at = Square(h);
        form.Canvas().Blit(env.bitmaps.at(kBitmapUnderHighlight), at.x(), at.y());
    }
    void Mark(int k) {
        const QPoint at = Square(k);
        env.bitmaps.at(kBitmapUnderHighlight) = form.Canvas().Copy(at.x(), at.y(), 20, 20);
        form.Canvas().Blit(env.bitmaps.at(kBitmapHighlight), at.x(), at.y());
        DrawCandidate(k);
    }
    // The highlight follows the candidate under the pointer.
    void Highlight(int chosen) {
        if (chosen == highlighted) return;
        if (highlighted != kNoAlternative) Restore(highlighted);
        if (chosen != kNoAlternative) Mark(chosen);
        highlighted = chosen;
    }
};

// The popup's top-left corner on the screen for a glyph at main window
// client (x, y): inside the main window right of the command strip, one
// cell below the glyph's top, and on the screen.
QPoint PlacePopup(TextEnv& env, const platform::Form& popup, int x, int y) {
    const platform::ScreenMetrics m = env.runtime.Metrics();
    const QSize main = env.mainForm.OuterSize(), own = popup.OuterSize();
    const QSize screen = env.runtime.ScreenSize();
    if (x < kStripWidth) x = kStripWidth;
    if (x > main.width() - own.width()) x = main.width() - own.width();
    if (y < 0) y = 0;
    if (y > main.height() - own.height()) y = main.height() - own.height();
    x += env.mainForm.Position().x();
    y += env.mainForm.Position().y() + m.frameCy + m.captionCy + kCellSize;
    if (x < 0) x = 0;
    if (x > screen.width() - own.width()) x = screen.width() - own.width();
    if (y < 0) y = 0;
    if (y > screen.height() - own.height()) y = screen.height() - own.height() - 32;
    return {x, y};
}

}  // namespace

std::vector<std::uint16_t> AlternativesOf(std::uint16_t code) {
    if (code == kSevenOrKuCode) return {kSeven, kKu};
    if (code <= kTableLow || code >= kTableHigh) return {};
    if (code == kZero || code == kSmallO || code == kLargeO) return {kZero, kSmallO, kLargeO};
    for (const sorvan::CodePair& pair : sorvan::SmallFormTable()) {
        if (pair.from != code && pair.to != code) continue;
        if (pair.from < kSmallA) return {pair.from, pair.to};
        return {};  // a kana pair: placed as it is
    }
    return {};
}

int AlternativeAt(int x, int y, int popupWidth, int menuCy, int count) {
    if (x < CellLeft(0) || x > popupWidth) return kNoAlternative;
    if (y < menuCy + 8 || y > menuCy + 23) return kNoAlternative;
    const int k = (x - CellLeft(0)) / 24;
    if (k >= count) return kNoAlternative;
    if (x > CellLeft(k) + 15) return kNoAlternative;  // the gap between two cells
    return k;
}

int ChooseAlternative(TextPageState& text, TextEnv& env, const std::vector<std::uint16_t>& alternatives) {
    platform::Form& form = env.runtime.FormNamed(kChooserFormName);
    const int menuCy = env.runtime.Metrics().menuCy;
    const int count = static_cast<int>(std::min<std::size_t>(alternatives.size(), 3));
    if (count == 0) return kNoAlternative;
    Popup popup{env, form, alternatives, menuCy};
    form.Canvas().Blit(env.bitmaps.at(kBitmapChooserStrip), 16, menuCy + 4);

    // A close of the popup (the window manager's) ends the question.
    platform::AnswerWait wait(env.runtime, form);
    const QPoint at = PlacePopup(env, form, text.glyphScreenX, text.glyphScreenY);
    text.glyphScreenX = at.x();
    text.glyphScreenY = at.y();
    form.Move(at.x(), at.y());
    const QPoint corner = form.Position();
    const int width = form.OuterSize().width();
    form.SetTopmost(true);
    form.Show();
    form.SetCursor(platform::CursorShape::Arrow);
    for (int k = 0; k < count; ++k) popup.DrawCandidate(k);

    // Until a press on a candidate; every pass waits for input.
    int chosen = kNoAlternative;
    for (;;) {
        const QPoint p = env.runtime.Pointer().CursorPos() - corner;
        chosen = AlternativeAt(p.x(), p.y(), width, menuCy, count);
        popup.Highlight(chosen);
        if (chosen != kNoAlternative && env.runtime.Report(form).left) break;
        if (wait.Cancelled()) {
            chosen = kNoAlternative;
            break;
        }
        env.runtime.WaitForInput();
    }
    if (chosen != kNoAlternative)
        while (env.runtime.Report(form).left) env.runtime.WaitForInput();
    form.SetTopmost(false);
    form.Hide();
    return chosen;
}

}  // namespace inkmoor::textpage
