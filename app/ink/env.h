// What the ink routines need from outside: the forms runtime and the windows
// they draw into, the bitmap objects by index, the shell's shared words they
// read or write, the pen library, and the few shell routines they call. The
// shell builds one InkEnv at start-up and hands it to every ink routine by
// reference; tests build one around their own offscreen forms.
#pragma once

#include <QPoint>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/forms.h"
#include "platform/window/surface.h"

namespace inkmoor::ink {

class PenLibrary;

// The answer of a dismissed popup or two-option window: a one-character
// command word.
inline constexpr char kEscape = '\x1b';

// Bitmap objects by index (the shell's Bitmaps array, elements 0 to 60) that
// the ink routines use.
enum BitmapIndex : int {
    kBitmapDialogFrame = 0,     // "tolmo", 213 x 135
    kBitmapPageCanvas = 2,      // 1200 x 1200
    kBitmapHizuke = 3,          // 22 x 20
    kBitmapDanraku = 6,         // 10 x 10
    kBitmapViewBackground = 7,  // (MainClientWidth - 40) x MainClientHeight
    kBitmapPageSample = 8,      // 80 x 80 page background sample
    kBitmapDeviceIcon0 = 10,    // 10..13
    kBitmapTabLabel0 = 14,      // 14..17 normal, 18..21 selected
    kBitmapIndex0 = 22,         // 22..25 index bitmaps, made by the page index
    kBitmapOptionIcon0 = 34,    // 34 airpenm, 35 Technotm, 36 Text, 37 graph
    kBitmapSaveAvailable = 39,  // "hozonmsI", 46 x 20
    kBitmapSaveUnavailable = 40,  // "hozonmnI", 46 x 20
    kBitmapCount = 61,
};

// An open-file dialog: its title, its filters (each a description with
// its pattern in parentheses, and the pattern; the first is selected) and
// the file it starts on (its folder; empty: the dialog's default folder).
// Texts and paths are UTF-8; the chosen file must exist.
struct OpenFileRequest {
    struct Filter {
        std::string description;  // "インクファイル(*.DNT)"
        std::string pattern;      // "*.DNT"
    };
    std::string title;
    std::vector<Filter> filters;
    std::string initialFile;
};

// Shell routines that the ink routines call. Each may be left empty in a
// test; an empty hook does nothing (popupAllMenu then answers "\x1b").
struct InkHooks {
    // RunMenuCommand: carries out the word in InkEnv::commandWord.
    std::function<void()> runMenuCommand;
    // ResetToolMenuChecks: unchecks idou, tablet, entry, debug; hides MES_BOX.
    std::function<void()> resetToolMenuChecks;
    // Enables / disables and checks / unchecks a MainMenu item by name
    // (case-insensitive).
    std::function<void(std::string_view item, bool enabled)> enableMenuItem;
    std::function<void(std::string_view item, bool checked)> checkMenuItem;
    // Shows the popup "allmenu" of MainMenu with its top-left corner at a
    // FORM2 client point; answers the chosen item's name or "\x1b".
    std::function<std::string(QPoint form2Client)> popupAllMenu;
    // ShowBusyPanel: MES_BOX centred, caption msgTitle, one line infoLine1.
    std::function<void()> showBusyPanel;
    // Enables or disables input to MAINFORM, FORM2 and MES_BOX.
    std::function<void(bool enabled)> enableMainWindows;
    // The open-file dialog of the ink-file import, owned by MAINFORM: the
    // chosen file's path on disk, or nullopt when it was cancelled. Empty:
    // the real file dialog (ShowOpenFileDialog); tests answer it here.
    std::function<std::optional<std::string>(const OpenFileRequest&)> chooseOpenFile;
    // Whether a close of the main window or a key typed into it waits for
    // the main loop: the page browser's tracking gives way to it.
    std::function<bool()> mainLoopWanted;
};

struct InkEnv {
    platform::Runtime& runtime;
    platform::Form& mainForm;     // MAINFORM (Forms 1)
    platform::Form& form2;        // FORM2, the handwriting window (Forms 2)
    platform::Form& form5;        // FORM5, the two-option window
    platform::Form& form7;        // FORM7, scratch surface of the page index
    platform::Form& form8;        // FORM8, scratch surface of the page browser
    platform::Form& mesBox;       // MES_BOX, the information panel (Forms 10)
    platform::Control& picture2;  // PICTURE2, the page browser on MAINFORM
    platform::Control& picture3;  // PICTURE3, the tool strip on FORM2
    std::vector<platform::Surface>& bitmaps;  // Bitmaps, kBitmapCount elements

    // Shared words of the shell.
    std::string& commandWord;    // command word / answer of the two-option window
    std::uint8_t& msgAnswer;     // answer of the last message box (OK 0, Yes 5, No 6)
    std::int32_t& libResult;     // result word of library calls
    std::string& msgText;        // UTF-8
    std::string& msgTitle;       // UTF-8
    std::string& infoLine1;      // UTF-8
    std::string& infoLine2;      // UTF-8
    const std::string& dataFolder;  // on disk (UTF-8), no trailing '/'
    const std::string& exeFolder;   // on disk (UTF-8), the program folder, which holds the work file as delivered
    const float& engineSwitch;

    PenLibrary& pen;
    InkHooks hooks;
};

}  // namespace inkmoor::ink
