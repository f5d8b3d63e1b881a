// Screen metrics as the window programs read them once at start-up: the
// screen's size in pixels and in millimetres as the display reports it,
// and the window system's frame, caption and menu-bar sizes.
#pragma once

namespace platform {

struct ScreenMetrics {
    int width = 0, height = 0;      // pixels
    int widthMm = 0, heightMm = 0;  // the display's reported size in millimetres
    int frameCx = 0, frameCy = 0;   // width and height of a window border
    int captionCy = 0;              // height of a caption bar
    int menuCy = 0;                 // height of a menu bar

    // The layout a test reproduces: 1024 x 768 pixels on 320 x 240 mm,
    // 4-pixel borders, 19-pixel caption and menu bars.
    static constexpr ScreenMetrics TestLayout() { return {1024, 768, 320, 240, 4, 4, 19, 19}; }
    bool operator==(const ScreenMetrics&) const = default;
};

}  // namespace platform
