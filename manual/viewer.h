// The manual viewer: six page images shown as one strip of 3012 rows, of
// which 502 are visible beside the table of contents; the strip follows
// left-button drags on the page area, and a click on a table entry jumps
// to its section. Only two page images are held at a time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/forms.h"
#include "platform/window/surface.h"

namespace manual {

constexpr int kPageSide = 502;
constexpr int kPageCount = 6;
constexpr int kLastPosition = kPageSide * (kPageCount - 1) - 1;  // 2509
constexpr int kPageAreaX = 260;
constexpr platform::ColorRef kFormBack = platform::Rgb(240, 240, 240);

// The viewer's window as it is described: caption, icon, sizes and the
// table-of-contents picture at (0, 0).
platform::FormSpec MainFormSpec();

class ManualViewer {
public:
    // Loads page n (0..5) as its picture; by default the resource SVRESn.
    using PageLoader = std::function<platform::Surface(int)>;

    explicit ManualViewer(platform::Runtime& rt, PageLoader loader = {});

    // Start-up: the window, the two first pages, the table of contents;
    // throws RuntimeError when a page or the control cannot be had.
    void Start();
    // One pass of the main loop; waits for input when the pass did nothing.
    void MainLoopPass();
    // Runs the main loop until the program ends.
    void Run();

    void DragScroll();
    // Highlights the entry under the pointer and follows it; false when the
    // pointer was on no entry.
    bool TocHover();
    void JumpToEntry(int target);
    void DrawView();

    // State, for the tests.
    std::int32_t StripPosition() const { return strip_position_; }
    std::uint8_t HeldPage() const { return held_page_; }
    std::int32_t PageOffset() const { return page_offset_; }
    const platform::Surface& UpperImage() const { return upper_; }
    const platform::Surface& LowerImage() const { return lower_; }
    platform::Form& MainForm() { return *main_; }
    platform::Control& Toc() { return *toc_; }

private:
    void DrawToc();
    void LoadInto(platform::Surface& slot, int page);
    platform::PointerReport MainReport() { return rt_.Report(*main_); }
    platform::PointerReport TocReport() { return rt_.Report(*toc_); }

    platform::Runtime& rt_;
    PageLoader loader_;
    platform::Form* main_ = nullptr;
    platform::Control* toc_ = nullptr;
    platform::WindowHandle toc_handle_ = 0;
    platform::Surface upper_, lower_;

    std::int32_t strip_position_ = 0;
    std::uint8_t held_page_ = 0;
    std::int32_t page_offset_ = 0;
    std::int16_t view_page_ = 0;
    std::int32_t proposed_position_ = 0;
    std::int16_t drag_anchor_y_ = 0;
    std::int16_t drag_pointer_y_ = 0;
};

// The whole program: start-up and main loop; any run-time error writes its
// cause to standard error, shows the ":Bug" box and ends the program.
// Returns the exit code.
int RunManualViewer(platform::Runtime& rt, ManualViewer::PageLoader loader = {});

}  // namespace manual
