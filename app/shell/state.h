// The shell's shared state: the windows, controls and bitmap objects by
// index, the screen metrics and window layout, the folders, the library and
// pen results, the event word and the texts of messages and the information
// panel. Names follow the program's shared words in camelCase.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ink/work_file.h"
#include "platform/window/cursor.h"
#include "platform/window/forms.h"
#include "platform/window/menu.h"
#include "platform/window/surface.h"
#include "shell/grid_text.h"
#include "shell/layout.h"
#include "shell/page_save.h"

namespace inkmoor::shell {

// Form indices of the forms array.
enum FormIndex : int {
    kMainForm = 1,
    kForm2 = 2,
    kForm3 = 3,
    kForm4 = 4,
    kForm5 = 5,
    kForm6 = 6,
    kForm7 = 7,
    kForm8 = 8,
    kForm9 = 9,
    kMesBox = 10,
    kForm12 = 12,
    kWorkForm = 15,
    kFormSlots = 21,
};

// Event numbers stored in eventCode by the event procedures.
enum EventNumber : std::int16_t {
    kEventForm2Resize = 1,
    kEventMainResize = 15,
    kEventButton1 = 30,
    kEventButton2 = 31,
    kEventCheck1 = 32,
    kEventMainClose = 91,
    kEventForm2Close = 92,
};

inline constexpr platform::ColorRef kPaperColour = 0xE5FFFC;
inline constexpr platform::ColorRef kForm2Colour = 0xFF8060;
inline constexpr int kBitmapSlots = 61;
inline constexpr int kStripEdgeSlots = 21;

struct ShellState {
    float engineSwitch = 1.0f;

    // Windows and controls (null where no window is held).
    std::array<platform::Form*, kFormSlots> forms{};
    std::array<platform::WindowHandle, kFormSlots> formHandles{};
    std::array<platform::Control*, 11> pictures{};
    std::array<platform::WindowHandle, 4> pictureHandles{};
    std::array<platform::Control*, 11> mesBoxButtons{};
    std::array<platform::Control*, 11> mesBoxCheck{};
    std::array<platform::Control*, 6> mesBoxEdit{};
    std::vector<platform::Surface> bitmaps = std::vector<platform::Surface>(kBitmapSlots);
    std::vector<platform::Surface> stripEdges = std::vector<platform::Surface>(kStripEdgeSlots);
    platform::Surface splashBitmap;
    platform::IconCursor eraserCursor;
    platform::Menu mainMenu;

    // Screen metrics (read once) and the window layout.
    LayoutMetrics metrics;
    WindowLayout layout;
    std::int32_t mainClientWidth = 0, mainClientHeight = 0;
    platform::ColorRef paperColour = kPaperColour;
    std::array<PolyPoint, 12> framePoints{};

    // Folders on disk (UTF-8; exeFolder ends in '/', dataFolder does not),
    // and the program folder as the libraries are opened with it: relative
    // to the current folder, Shift-JIS, '\' separators, a final '\'.
    std::string exeFolder;
    std::string dataFolder;
    std::string libraryBasePath;

    // Library opening and the pen.
    std::int16_t libOpenResult = 0;
    std::int32_t libResult = 0;
    std::int32_t penOpenResult = 0;

    // Messages (UTF-8) and the last answer (OK 0, Cancel 1, ..., Yes 5, No 6).
    std::string msgTitle, msgText;
    std::uint8_t msgAnswer = 0;

    // The event word and the command word.
    std::int16_t eventCode = 0;
    std::string commandWord;

    // Pointer dispatch.
    QPoint cursorPoint;
    platform::WindowHandle windowUnderCursor = 0;

    // Command strip: the icon under the pointer and its caption.
    std::int16_t menuRow = 0, menuRowTop = 0, menuRowBottom = 0;
    std::string menuCaption;

    // Information panel.
    std::string infoLine1, infoLine2;
    std::int16_t infoPanelX = 0, infoPanelY = 0;
    std::int16_t infoLine1Offset = 0;

    // Work files (names in the work folder). The path the save dialogs offer
    // (UTF-8): "*.*", then the last path chosen in either of them.
    std::string workFileName = ink::kWorkFileName;
    std::string uploadFileName = ink::kUploadFileName;
    std::string exportBitmapFile = "wkkk&oo&.bmp";
    std::string savePath = "*.*";

    // The text page as text: the used rectangle of the text grid, its text
    // (Shift-JIS, the final 0 byte included) and the text's length.
    GridRange gridRange;
    std::string gridText;
    std::int32_t gridTextLength = 0;
    // The page file that the save command wrote last.
    SavedPage lastSave;

    std::uint8_t debugTrace = 0;
};

}  // namespace inkmoor::shell
