// The command strip PICTURE1 at the main window's left edge: ten icons
// tracked by hand (a highlighted square and a caption window FORM6 while the
// pointer rests on one), and the command each icon runs when clicked (copy,
// save and the full view of the ink are in export_commands.cpp).
#include <array>

#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "platform/window/cell_text.h"
#include "platform/window/message_box.h"
#include "platform/window/process.h"
#include "shell/app.h"
#include "shell/frame_edges.h"
#include "textpage/textpage.h"

namespace inkmoor::shell {

namespace {

constexpr platform::ColorRef kStripNormal = 0xD8E9EC;
constexpr platform::ColorRef kStripHighlight = 0xFEFEFE;
constexpr platform::ColorRef kStripPressed = 0xD8D8D8;
constexpr int kMenuRows = 10;
constexpr int kBitmapDeviceIcons = 34;

constexpr std::array<const char*, kMenuRows> kCaptions = {
    "アップロードファイル", "アップロード", "メモリユニットのデータ消去", "クリップボードにコピー", "保存",
    "クリアー",             "全画面表示",   "消しゴム",                   "ヘルプ",                 "終了"};
constexpr const char* kDrawCaption = "図形を描く";

// The 28 x 28 square round the icon of the row whose icon starts at `top`.
QRect IconSquare(int top) { return QRect(4, top - 4, 28, 28); }

// Recolours the pixels of one colour set inside the icon square.
void Recolour(platform::Surface& s, int top, std::initializer_list<platform::ColorRef> from, platform::ColorRef to) {
    const QRect square = IconSquare(top);
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const platform::ColorRef c = s.Pixel(x, y);
            for (platform::ColorRef f : from)
                if (c == f) s.SetPixel(x, y, to);
        }
}

}  // namespace

void App::TrackCommandMenu() {
    platform::Control& strip = *shell_.pictures[1];
    const platform::PointerReport at = rt_.Report(strip);
    const int x = at.pos.x(), y = at.pos.y();
    if (x < 8 || x > 27 || y < 8 || y > 279) return;
    shell_.menuRow = static_cast<std::int16_t>((y - 8) / 28);
    shell_.menuRowTop = static_cast<std::int16_t>(28 * shell_.menuRow + 8);
    shell_.menuRowBottom = static_cast<std::int16_t>(shell_.menuRowTop + 19);
    const int top = shell_.menuRowTop, bottom = shell_.menuRowBottom;
    if (y < top || y > bottom) return;
    platform::Surface& s = strip.Canvas();
    SaveFrameEdges(shell_.stripEdges, s, IconSquare(top));
    Recolour(s, top, {kStripNormal}, kStripHighlight);
    ShowMenuItemCaption();
    for (;;) {
        if (MainLoopWanted()) break;
        if (rt_.WindowUnderCursor() != strip.Handle()) break;
        const platform::PointerReport now = rt_.Report(strip);
        if (now.pos.x() < 8 || now.pos.x() > 27) break;
        if (now.pos.y() < top || now.pos.y() > bottom) break;
        if (now.left) ExecuteMenuCommand();
        if (ink::PollAirpen(*ink_, *ink_env_)) break;
        ink::WaitForPointer(*ink_, *ink_env_);
    }
    FormAt(kForm6).SetOuterSize(0, 0);
    Recolour(s, top, {kStripHighlight, kStripPressed}, kStripNormal);
}

void App::ShowMenuItemCaption() {
    const int row = shell_.menuRow;
    if (row < 0 || row >= kMenuRows) return;
    platform::Form& main = FormAt(kMainForm);
    shell_.menuCaption = kCaptions[static_cast<std::size_t>(row)];
    if (row == 7 && main.Cursor() == platform::CursorShape::Custom) shell_.menuCaption = kDrawCaption;
    platform::Form& caption = FormAt(kForm6);
    const int w = platform::CellFont::TextWidth(shell_.menuCaption, caption.Font()) + 10;
    const int h = caption.Font().size + 8;
    const QPoint mainAt = main.Position();
    shell_.infoPanelX = static_cast<std::int16_t>(mainAt.x() - 8 - w);
    if (shell_.infoPanelX < 0) shell_.infoPanelX = static_cast<std::int16_t>(mainAt.x() + 48);
    caption.Move(shell_.infoPanelX, mainAt.y() + 120 + 28 * row);
    caption.SetOuterSize(w, h);
    caption.Canvas().EnsureSize(w, h);
    caption.Cls();
    caption.Print(4, 4, shell_.menuCaption);
    caption.Canvas().FrameRect(0, 0, w - 1, h - 1, platform::kBlack);
    // In front, also where it lies over the main window (which the writer
    // may have clicked since); it takes no focus.
    caption.BringToFront();
}

void App::ExecuteMenuCommand() {
    platform::Control& strip = *shell_.pictures[1];
    platform::Surface& s = strip.Canvas();
    const int top = shell_.menuRowTop;
    const QRect square = IconSquare(top);
    Recolour(s, top, {kStripHighlight}, kStripPressed);
    s.Line(square.left(), square.bottom(), square.left(), square.top(), platform::kBlack);
    s.Line(square.left(), square.top(), square.right(), square.top(), platform::kBlack);
    s.Line(square.left(), square.bottom(), square.right(), square.bottom(), platform::kWhite);
    s.Line(square.right(), square.bottom(), square.right(), square.top(), platform::kWhite);
    while (rt_.Report(strip).left) ink::WaitForPointer(*ink_, *ink_env_);
    RestoreFrameEdges(shell_.stripEdges, s, square);

    switch (shell_.menuRow) {
        case 0: shell_.pictures[2]->Show(); break;
        case 1:
            ink_->choiceCaption = "UpLoad Device の選択";
            ink_->choiceText1 = "ａｉｒｐｅｎ";
            ink_->choiceText2 = "Ｔｅｃｈｎｏｔｅ";
            ink_->choiceIcon = kBitmapDeviceIcons;
            ChooseOneOfTwo();
            if (shell_.commandWord != platform::kPopupDismissed) ink::UploadPenData(*ink_, *ink_env_);
            break;
        case 2: {
            const platform::MsgAnswer answer = platform::ShowMessageBox(
                {"メモリユニットの全てのページを消去しますか？", "Uploader", platform::MsgButtons::YesNo,
                 platform::MsgIcon::Question});
            shell_.msgAnswer = static_cast<std::uint8_t>(answer);
            if (answer == platform::MsgAnswer::Yes) ink::EraseMemoryUnit(*ink_, *ink_env_);
            break;
        }
        case 3: CopyToClipboard(); break;
        case 4: SaveToFile(); break;
        case 5: ClearTextPage(); break;
        case 6: ShowAllInk(); break;
        case 7: ToggleEraser(); break;
        case 8: StartManualViewer(); break;
        case 9: Shutdown();
        default: break;
    }
}

void App::ChooseOneOfTwo() {
    shell_.pictures[2]->Hide();
    ink::RunTwoOptionDialog(*ink_, *ink_env_);
    platform::Form& form5 = FormAt(kForm5);
    while (rt_.Report(form5).left) ink::WaitForPointer(*ink_, *ink_env_);
    form5.Hide();
}

void App::ClearTextPage() {
    platform::Surface& canvas = shell_.bitmaps[textpage::kBitmapTextCanvas];
    const platform::Surface& paper = shell_.bitmaps[textpage::kBitmapPaperSwatch];
    canvas.StretchBlit(paper, 0, 0, paper.Width(), paper.Height(), 0, 0, canvas.Width(), canvas.Height());
    canvas.FrameRect(0, 0, canvas.Width() - 1, canvas.Height() - 1, platform::kBlack);
    textpage::ResetTextPage(text_);
    textpage::RepaintTextPage(text_, *text_env_);
    textpage::UpdateCaret(text_, *text_env_);
}

void App::ToggleEraser() {
    textpage::SetEraserMode(*text_env_, FormAt(kMainForm).Cursor() != platform::CursorShape::Custom);
    text_.bypassFocusCheck = 1;
}

void App::StartManualViewer() {
    // Started by its path, without a shell, and left running on its own;
    // its window comes up without taking the focus from ours.
    const std::string path = folders_.program + "inkmoormanual";
    std::string reason;
    if (platform::StartProgram(path, platform::ShowState::NoActivate, &reason)) return;
    // Said in a box, and the program goes on: the text page and the
    // handwriting are still there to be saved.
    shell_.msgAnswer = static_cast<std::uint8_t>(platform::ShowMessageBox(
        {std::string(kManualStartFailedText) + "\n" + path + "\n" + reason, kManualStartFailedTitle,
         platform::MsgButtons::Ok, platform::MsgIcon::Critical}));
}

}  // namespace inkmoor::shell
