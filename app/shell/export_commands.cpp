// The export commands of the command strip: the text page to the clipboard
// as text or as a picture, to a text file or an image file, and all of its
// ink shown in a window of its own (FORM9).
//
// A file that cannot be written is reported in a box and the program goes
// on, so that the page can still be saved elsewhere; a picture saved under
// an extension that names no format is reported likewise.
#include <optional>
#include <string>
#include <vector>

#include "platform/window/bmp_file.h"
#include "platform/window/clipboard.h"
#include "platform/window/message_box.h"
#include "platform/window/save_dialog.h"
#include "shell/app.h"
#include "shell/export_file.h"
#include "shell/grid_text.h"
#include "shell/image_export.h"
#include "textpage/env.h"

namespace inkmoor::shell {

namespace {

constexpr int kBitmapTextPictureIcons = 36;  // the text and picture icons of the two-option window
constexpr int kForm9Margin = 16;

constexpr const char* kNoDataTitle = "データ空";
constexpr const char* kNothingToCopy = "クリップボードにコピーするデータはありません。";
constexpr const char* kNothingToSave = "保存するデータはありません。";
constexpr const char* kSaveDialogTitle = "名前を付けて保存";
const std::vector<std::string> kTextFileTypes = {"テキスト文書(*.txt)", "すべてのファイル(*.*)"};
const std::vector<std::string> kImageFileTypes = {"ビットマップ ファイル(*.BMP,*.DIB)", "ＪＰＥＧ     ファイル(*.JPG,*.JPEG)",
                                                  "ＰＮＧ       ファイル(*.PNG)", "ＧＩＦ       ファイル(*.GIF)"};
constexpr const char* kWriteFailedTitle = "ファイル書き込みエラー";
constexpr const char* kNoFormatText =
    "拡張子から画像の形式がわかりません。何も保存されていません。\n"
    ".bmp .dib .jpg .jpeg .png .gif のいずれかを付けて保存して下さい。";

// The two-option window with the text and picture icons; false when it was
// left without a choice.
bool ChooseTextOrPicture(App& app, const char* caption, const char* text, const char* picture) {
    ink::InkState& ink = app.Ink();
    ink.choiceCaption = caption;
    ink.choiceText1 = text;
    ink.choiceText2 = picture;
    ink.choiceIcon = kBitmapTextPictureIcons;
    app.ChooseOneOfTwo();
    return app.Shell().commandWord != platform::kPopupDismissed;
}

void ShowNoDataBox(const ShellState& shell) {
    platform::ShowMessageBox({shell.msgText, kNoDataTitle, platform::MsgButtons::Ok, platform::MsgIcon::Critical});
}

void ReportWriteFailure(ShellState& shell, const ExportWriteError& e) {
    shell.msgAnswer = static_cast<std::uint8_t>(platform::ShowMessageBox(
        {"ファイルに書き込めませんでした。\n" + e.Path() + "\n" + e.Reason(), kWriteFailedTitle, platform::MsgButtons::Ok,
         platform::MsgIcon::Critical}));
}

// The used rectangle of the text grid into the shell's words; false when
// the grid holds no character.
bool MeasureGrid(ShellState& shell, const textpage::TextPageState& text) {
    shell.gridRange = MeasureTextGrid(text.textGrid);
    return !shell.gridRange.Empty();
}

void BuildGrid(ShellState& shell, const textpage::TextPageState& text) {
    shell.gridText = BuildGridText(text.textGrid, shell.gridRange);
    shell.gridTextLength = static_cast<std::int32_t>(shell.gridText.size());
}

}  // namespace

void App::CopyToClipboard() {
    if (!ChooseTextOrPicture(*this, "Copy モードの選択", "テキストモードでCopy", "グラフィックモードでCopy")) return;
    shell_.msgText = kNothingToCopy;
    if (shell_.commandWord == "sel1") {
        if (!MeasureGrid(shell_, text_)) return ShowNoDataBox(shell_);
        BuildGrid(shell_, text_);
        platform::PutTextOnClipboard(shell_.gridText, GridTextUtf8(text_.textGrid, shell_.gridRange));
        return;
    }
    const platform::Surface& canvas = shell_.bitmaps[textpage::kBitmapTextCanvas];
    const QRect box = InkBoxOnCanvas(text_, canvas);
    if (box.isEmpty()) return ShowNoDataBox(shell_);
    // The picture goes through the work folder's bitmap file, as it does
    // for the image save.
    const std::string file = WorkPath(shell_.exportBitmapFile);
    try {
        WriteWholeFile(file, platform::EncodeBmp(SaveInkBitmap(canvas, shell_.paperColour, box)));
        platform::PutPictureOnClipboard(platform::LoadBmpFile(file));
    } catch (const ExportWriteError& e) {
        ReportWriteFailure(shell_, e);
    }
}

void App::SaveToFile() {
    if (!ChooseTextOrPicture(*this, "保存 モードの選択", "テキストモードで保存", "グラフィックモードで保存")) return;
    shell_.msgText = kNothingToSave;
    const bool asText = shell_.commandWord == "sel1";
    const platform::Surface& canvas = shell_.bitmaps[textpage::kBitmapTextCanvas];
    QRect box;
    if (asText) {
        if (!MeasureGrid(shell_, text_)) return ShowNoDataBox(shell_);
    } else {
        box = InkBoxOnCanvas(text_, canvas);
        if (box.isEmpty()) return ShowNoDataBox(shell_);
    }
    const std::optional<std::string> chosen = platform::ShowSaveFileDialog(
        FormAt(kMainForm), {kSaveDialogTitle, asText ? kTextFileTypes : kImageFileTypes, shell_.savePath});
    if (!chosen) return;
    shell_.savePath = *chosen;
    try {
        std::optional<platform::WriteOutcome> written;
        if (asText) {
            BuildGrid(shell_, text_);
            written = WriteWholeFile(shell_.savePath, shell_.gridText);
        } else {
            written = ExportImage(SaveInkBitmap(canvas, shell_.paperColour, box), shell_.savePath,
                                  WorkPath(shell_.exportBitmapFile));
        }
        if (!written) {
            platform::ShowMessageBox({kNoFormatText, kSaveDialogTitle, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
            return;
        }
        ShowWriteNote(shell_.savePath, *written);
    } catch (const ExportWriteError& e) {
        ReportWriteFailure(shell_, e);
    }
}

void App::ShowAllInk() {
    const platform::Surface& canvas = shell_.bitmaps[textpage::kBitmapTextCanvas];
    const QRect box = InkBoxOnCanvas(text_, canvas);
    if (box.isEmpty()) return;
    // A form the writer closed opens again with Show.
    platform::Form& form9 = FormAt(kForm9);
    const QSize client = box.size() + QSize(2 * kForm9Margin, 2 * kForm9Margin);
    form9.SetOuterSize(client.width() + form9.FrameExtra().width(), client.height() + form9.FrameExtra().height());
    form9.Cls();
    form9.Canvas().Blit(canvas, box.x(), box.y(), box.width(), box.height(), kForm9Margin, kForm9Margin);
    form9.Show();
}

}  // namespace inkmoor::shell
