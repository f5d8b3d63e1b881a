// The commands of the handwriting window, named by a menu item in the
// command word: recognition into the text page, the mouse tools, tablet
// input, clear, save, the view rotations and the copy of the page's ink
// onto the text page.
#include <fstream>
#include <iterator>

#include "ink/ink.h"
#include "ink/page_store.h"
#include "platform/window/message_box.h"
#include "shell/app.h"
#include "shell/errors.h"
#include "shell/export_file.h"
#include "shell/page_save.h"
#include "textpage/ink_copy.h"
#include "textpage/recognise.h"

namespace inkmoor::shell {

namespace {

// Where on picture 3's surface the saveIcon helper below draws the save icon.
constexpr int kSaveButtonX = 366;
constexpr int kSaveButtonY = 3;
constexpr const char* kSaveErrorTitle = "保存エラー";
constexpr const char* kNoFreePageText = "本日のページ番号 0001～9999 が全て使われています。";
// Added to the box only when a write failed; the box for used-up page numbers does without it.
constexpr const char* kPageKeptText = "書いたページは画面に残っています。保存し直すことができます。";

}  // namespace

// Runs the one branch whose word matches exactly, case included; an unknown word does nothing. A
// branch that changes the tool sets ink.toolMode and the menu ticks together, so keep the two in
// step when adding one. The recog, copy, rotation and save branches assign neither.
void App::RunMenuCommand() {
    const std::string word = shell_.commandWord;
    ink::InkState& ink = *ink_;
    ink::InkEnv& env = *ink_env_;
    platform::Menu& menu = shell_.mainMenu;
    platform::Form& form2 = FormAt(kForm2);
    auto saveIcon = [&](int bitmap) { shell_.pictures[3]->Canvas().Blit(shell_.bitmaps[static_cast<std::size_t>(bitmap)], kSaveButtonX, kSaveButtonY); };
    auto enable = [&](std::initializer_list<const char*> items, bool on) {
        for (const char* item : items) menu.SetEnabled(item, on);
    };
    // The Debug item is enabled only while the engine switch is exactly zero; both the tablet and
    // the clear branch apply this.
    const bool builtInEngine = shell_.engineSwitch == 0.0f;

    if (word == "recog") {
        textpage::RecognisePage(text_, *text_env_, ink);
    } else if (word == "copy") {
        textpage::CopyPageInkToTextPage(text_, *text_env_, ink);
    } else if (word == "r90" || word == "r180" || word == "r270") {
        // The angle adds up from one command to the next, kept per data kind: 270 plus a step of
        // 180 gives 450, which the wrap below turns into 90, and 360 becomes 0.
        const float step = word == "r90" ? 90.0f : (word == "r180" ? 180.0f : 270.0f);
        const auto kind = static_cast<std::size_t>(ink.dataKind);
        // Guards the array index. A negative kind becomes a huge unsigned number and fails the
        // test too; the angle then stays as it is, but the page is still reloaded and redrawn.
        if (kind < ink.viewAngle.size()) {
            ink.viewAngle[kind] += step;
            if (ink.viewAngle[kind] > 359.0f) ink.viewAngle[kind] -= 360.0f;
        }
        ink::ReloadAirpenWords(ink);
        ink::RedrawPage(ink, env);
    } else if (word == "idou") {
        ResetToolMenuChecks();
        ink.toolMode = kToolScroll;
        menu.SetChecked("idou", true);
    } else if (word == "tablet") {
        // Choosing the tablet again during live input keeps what has been written; coming from
        // another kind starts on an empty canvas. The test has to come before dataKind is
        // overwritten below.
        if (ink.dataKind != kKindLiveTablet) {
            ink::ClearInputCanvas(ink, env);
            ink.committedPointCount = 0;
        }
        ResetToolMenuChecks();
        menu.SetChecked("tablet", true);
        menu.SetEnabled("save", true);
        saveIcon(ink::kBitmapSaveAvailable);
        ink.dataKind = kKindLiveTablet;
        ink.toolMode = kToolTablet;
        ink.viewCaption = kTabletCaption;
        form2.SetCaption(ink.viewCaption);
        menu.SetEnabled("rotate", false);
        enable({"entry", "recog", "copy", "clear"}, true);
        menu.SetEnabled("Debug", builtInEngine);
    } else if (word == "entry") {
        ResetToolMenuChecks();
        ink.toolMode = kToolEntry;
        menu.SetChecked("entry", true);
        // Only kinds above kKindAirpenTabletPage have their work file reloaded here; the Debug
        // branch uses the same limit.
        if (ink.dataKind > kKindAirpenTabletPage) ink::ReloadTabletWorkFile(ink);
        // The prompt for the frame round the characters to register.
        shell_.msgTitle = "登録文字の指定";
        shell_.infoLine1 = "クリック＆ドラッグにより登録文字領域 （１文字又は２文字） ";
        shell_.infoLine2 = "を指定して下さい。";
        // The panel is placed for a size of 370 x 100, and its position must be stored before
        // ShowInfoPanel is called.
        const Point16 at = CentredOnScreen(shell_.metrics, 370, 100);
        shell_.infoPanelX = at.x;
        shell_.infoPanelY = at.y;
        ShowInfoPanel();
    } else if (word == "Debug") {
        ResetToolMenuChecks();
        ink.toolMode = kToolDebug;
        menu.SetChecked("Debug", true);
        // Recognition needs at least four pen points and runs before the work file is reloaded.
        if (ink.penPointCount > 3) textpage::RecognisePage(text_, *text_env_, ink);
        if (ink.dataKind > kKindAirpenTabletPage) ink::ReloadTabletWorkFile(ink);
    } else if (word == "clear") {
        ink::ClearInputCanvas(ink, env);
        ink.committedPointCount = 0;
        ink.dataKind = kKindNothing;
        ink.toolMode = kToolScroll;
        // Everything is switched off first; the tablet case below switches its own items on again,
        // leaving rotate off as the tablet branch does.
        enable({"entry", "rotate", "recog", "copy", "clear", "save", "Debug"}, false);
        menu.SetChecked("entry", false);
        menu.SetChecked("debug", false);
        // If entry was the ticked tool, its tick has just gone and neither of these two is set, so
        // the tick falls back to idou, matching the scroll mode set above.
        if (!menu.Checked("idou") && !menu.Checked("tablet")) menu.SetChecked("idou", true);
        // With the tablet still ticked, clearing only empties the page: live input goes on with
        // the tablet tool and kind instead of the scroll tool.
        if (menu.Checked("tablet")) {
            ink.toolMode = kToolTablet;
            ink.dataKind = kKindLiveTablet;
            enable({"recog", "copy", "clear", "save", "entry"}, true);
            menu.SetEnabled("Debug", builtInEngine);
        }
        saveIcon(ink::kBitmapSaveUnavailable);
        ink.viewCaption = kViewCaption;
        form2.SetCaption(ink.viewCaption);
    } else if (word == "save") {
        // Without a live page or any bytes in the work file, the command ends without a message.
        if (ink.dataKind < kKindLiveTablet || ink.workFile.Size() == 0) return;
        // Indexes into the device folders: 2 for live tablet input, 3 for every higher kind. The
        // same number picks the next page name and the list refreshed at the end.
        const int device = ink.dataKind == kKindLiveTablet ? 2 : 3;
        std::string& target = device == 2 ? ink.nextTabletPage : ink.nextAirpenTabletPage;
        std::ifstream in(ink.workFile.Path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that could not be opened reads as an empty string, so this check must come before
        // SaveLivePage, which would otherwise be handed an empty page.
        if (!in.is_open() || in.bad()) RaiseError(kErrPathAccess, "cannot read the work file " + ink.workFile.Path());
        const PageSaveResult saved = SaveLivePage(target, bytes, shell_.lastSave);
        if (saved.status != PageSaveStatus::Saved) {
            // The page stays on screen and in the work file, to be saved again.
            const std::string text = saved.status == PageSaveStatus::NoFreeNumber
                                         ? kNoFreePageText
                                         : "ページを保存できませんでした。\n" + saved.path + "\n" +
                                               platform::WriteFailureReason(saved.written) + "\n" + kPageKeptText;
            shell_.msgAnswer = static_cast<std::uint8_t>(platform::ShowMessageBox(
                {text, kSaveErrorTitle, platform::MsgButtons::Ok, platform::MsgIcon::Critical}));
            // A failed save is no run-time error: the program goes on, and the list refresh and
            // the write note are skipped.
            return;
        }
        // The device's list built afresh and shown in the page browser.
        ink::RefreshCategory(ink, env, device);
        ShowWriteNote(saved.path, saved.written);
    }
}

}  // namespace inkmoor::shell
