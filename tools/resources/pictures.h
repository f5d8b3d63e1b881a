// The application's pictures, drawn from code: every bitmap resource of the
// handwriting application, its cursor and caret files, the viewer's icon,
// and the seventeen small picture files from which the manual's pages are
// made. The manual's pictures are cut from the same drawings as the
// application's strips, so both show the same pixels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/window/cell_text.h"
#include "platform/window/colour.h"
#include "platform/window/surface.h"

namespace pictures {

// Background of the command strip and of the manual's pages.
constexpr platform::ColorRef kStripBack = platform::Rgb(236, 233, 216);
// The command strip's highlight and pressed background colours: no icon
// pixel may have them, or removing a highlight would change the icon.
constexpr platform::ColorRef kHighlight = platform::Rgb(254, 254, 254);
constexpr platform::ColorRef kPressed = platform::Rgb(216, 216, 216);

// Command-strip layout: picture k at (8, 8 + 28k), 20 x 20.
constexpr int kMenuPictureX = 8;
constexpr int MenuPictureY(int k) { return 8 + 28 * k; }

// Where the tool strip shows its pictures (top-left corners).
struct ToolStripPlaces {
    static constexpr int kRecogniseDiscX = 4, kRecogniseDiscY = 4;  // letter cell 5 pixels right of the disc
    static constexpr int kCopyX = 60, kCopyY = 4;
    static constexpr int kRotateX = 118, kRotateY = 2;  // 25 x 25; its disc at +2, +2
    static constexpr int kClickDragX = 176, kClickDragY = 3;
    static constexpr int kClearX = 293, kClearY = 4;  // 25 x 20
    static constexpr int kSaveX = 366, kSaveY = 3;    // where the save button bitmaps go
};

// A fixed text of a picture: the picture (resource name in capitals), the
// UTF-8 text, its top-left corner, its style, and the edge of its box: its
// pixels lie left of boxRight.
struct PictureText {
    std::string picture;
    std::string text;
    int x = 0, y = 0;
    platform::TextStyle style;
    int boxRight = 0;
};
// Every fixed text that the pictures draw, as they draw it.
std::vector<PictureText> PictureTexts();

// Bitmap resources of the application, by resource name in capitals
// ("MENUBARP", "HOZONMSI", ...), plus the form icons "DSP", "INPUT",
// "ICHIRAN1".
std::map<std::string, platform::Surface> AppBitmaps();
// The seventeen picture files of the manual generator, by file name
// ("upld.bmp", ...).
std::map<std::string, platform::Surface> ManualPictures();
// The viewer's window icon "MANUAL".
platform::Surface ManualIcon();
// The caret bitmap "caret.bmp" (2 x 16, white: the caret inverts what it
// covers).
platform::Surface Caret();
// The eraser cursor "kesigomu.ico": a cursor file of one 32 x 32 image
// with transparency and the hot spot at its top-left pixel, so that the
// square the eraser rubs (14 to 18 pixels right of and below the hot spot)
// lies under the picture's rubber end.
constexpr int kEraserHotSpotX = 0, kEraserHotSpotY = 0;
std::string EraserCursorIco();

}  // namespace pictures
