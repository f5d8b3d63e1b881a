/*
 * Shows a 502-row view of the manual's pages, laid end to end as one strip, and scrolls it by
 * dragging or from the table of contents. Start must come first: it makes the form and loads the
 * first two pages; Run then repeats MainLoopPass until an exception ends it. upper_ holds page
 * held_page_ and lower_ the next one, and strip_position_ equals held_page_ * 502 + page_offset_.
 * DragScroll keeps these in step before DrawView copies the visible parts, and RunManualViewer
 * turns exceptions into an exit code.
 */
#include "viewer.h"

#include <cmath>
#include <iostream>
#include <string>

#include "platform/window/bitmap_resource.h"
#include "platform/window/message_box.h"
#include "platform/window/process.h"
#include "platform/window/runtime_error.h"

namespace manual {

using platform::CursorShape;
using platform::Rgb;
using platform::RuntimeError;
using platform::Surface;

platform::FormSpec MainFormSpec() {
    platform::FormSpec spec;
    spec.name = "MAINFORM";
    spec.caption = "ｉｎｋｍｏｏｒ - オンラインマニュアル";
    spec.icon = "MANUAL";
    // 3 + 762 + 3 = 768 across, and 26 + 505 + 3 = 534 down.
    spec.outer = QSize(768, 534);
    // A 3-pixel frame and a 26-pixel caption around the client area, which
    // holds the table of contents and the page area side by side.
    spec.client = QSize(762, 505);
    spec.canvas = spec.client;
    spec.minimize_box = true;
    spec.maximize_box = false;
    spec.resizable = false;
    platform::ControlSpec toc;
    toc.name = "PICTURE1";
    toc.rect = QRect(0, 0, 260, 500);
    spec.controls = {toc};
    return spec;
}

ManualViewer::ManualViewer(platform::Runtime& rt, PageLoader loader) : rt_(rt), loader_(std::move(loader)) {
    if (!loader_) loader_ = [](int n) { return platform::LoadBitmapResource("SVRES" + std::to_string(n)); };
}

// The old picture is given up before the loader runs, so a failed load does not leave the earlier
// page in the slot. The size check matters because DrawView copies areas up to 502 by 502.
void ManualViewer::LoadInto(Surface& slot, int page) {
    slot.Release();
    slot = loader_(page);
    if (slot.Width() < kPageSide || slot.Height() < kPageSide) throw RuntimeError("page picture too small");
}

void ManualViewer::Start() {
    main_ = &rt_.LoadForm(MainFormSpec());
    main_->SetBackColor(kFormBack);
    main_->Cls();
    main_->SetFontName("ＭＳ ゴシック");
    main_->Font().size = 16;

    LoadInto(upper_, 0);
    LoadInto(lower_, 1);
    const QSize screen = rt_.ScreenSize();

    toc_ = &main_->ControlNamed("picture" + std::to_string(1));
    toc_->SetFontName("ＭＳ ゴシック");
    toc_handle_ = toc_->Handle();

    // Centred, halves rounded to the even neighbour.
    const QSize outer = main_->Spec().outer;
    // Dividing by 2.0 keeps the half for lrint: a difference of 257 gives 128, and 259 gives 130.
    main_->Move(static_cast<int>(std::lrint((screen.width() - outer.width()) / 2.0)),
                static_cast<int>(std::lrint((screen.height() - outer.height()) / 2.0)));

    toc_->SetBackColor(platform::kBlack);
    toc_->Cls();
    toc_->Font().size = 14;
    DrawToc();

    main_->Canvas().Blit(upper_, 0, 0, kPageSide, kPageSide, kPageAreaX, 0);
    // Started by the application's help, the manual comes up beside it and
    // leaves the application's window active.
    if (platform::StartShowState() == platform::ShowState::NoActivate)
        main_->ShowWithoutActivating();
    else
        main_->Show();
    strip_position_ = 0;
    held_page_ = 0;
    page_offset_ = 0;
}

// At offset 8 the upper page fills rows 0 to 493 from its row 8 on, and the lower page's first 8
// rows follow at 494. At offset 0 the lower page is not visible.
void ManualViewer::DrawView() {
    Surface& c = main_->Canvas();
    c.Blit(upper_, 0, page_offset_, kPageSide, kPageSide - page_offset_, kPageAreaX, 0);
    if (page_offset_ > 0) c.Blit(lower_, 0, 0, kPageSide, page_offset_, kPageAreaX, kPageSide - page_offset_);
}

// TocHover does its own waiting and returns true after handling an entry; the next pass then looks
// at the pointer at once instead of sleeping on a state not yet examined.
void ManualViewer::MainLoopPass() {
    bool busy = false;
    if (rt_.WindowUnderCursor() == toc_handle_) busy = TocHover();
    if (MainReport().left) {
        DragScroll();
        busy = true;
    }
    // Nothing happened: sleep until the window system has news.
    if (!busy) rt_.WaitForInput();
}

void ManualViewer::Run() {
    for (;;) MainLoopPass();
}

void ManualViewer::DragScroll() {
    main_->SetCursor(CursorShape::SizeAll);
    drag_anchor_y_ = static_cast<std::int16_t>(MainReport().pos.y());
    for (;;) {
        drag_pointer_y_ = static_cast<std::int16_t>(MainReport().pos.y());
        // Moving the pointer up moves down the strip: position 0, anchor 300 and pointer 295 give
        // 5.
        proposed_position_ = strip_position_ + drag_anchor_y_ - drag_pointer_y_;
        // A step beyond either end is dropped, not clamped: the anchor stays.
        if (drag_pointer_y_ != drag_anchor_y_ && proposed_position_ >= 0 && proposed_position_ <= kLastPosition) {
            strip_position_ = proposed_position_;
            view_page_ = static_cast<std::int16_t>(strip_position_ / kPageSide);
            page_offset_ = strip_position_ % kPageSide;
            // Crossing to a neighbour reuses the picture both views share. It must be copied
            // before LoadInto releases its slot. A step from 400 to 1100 skips page 1, so both
            // slots are loaded. kLastPosition keeps view_page_ + 1 within the pages.
            if (view_page_ != held_page_) {
                if (view_page_ == held_page_ + 1) {
                    upper_.Blit(lower_, 0, 0);
                    LoadInto(lower_, view_page_ + 1);
                } else if (view_page_ == held_page_ - 1) {
                    lower_.Blit(upper_, 0, 0);
                    LoadInto(upper_, view_page_);
                } else {
                    LoadInto(upper_, view_page_);
                    LoadInto(lower_, view_page_ + 1);
                }
                held_page_ = static_cast<std::uint8_t>(view_page_);
            }
            DrawView();
            drag_anchor_y_ = drag_pointer_y_;
        }
        // The button is checked after the move, so the way covered up to the release still counts.
        if (!MainReport().left) break;
        rt_.WaitForInput();
    }
    main_->SetCursor(CursorShape::Arrow);
}

// ProgramEnd is the normal end and gives 0; a failure in Start or Run gives 1.
int RunManualViewer(platform::Runtime& rt, ManualViewer::PageLoader loader) {
    try {
        ManualViewer viewer(rt, std::move(loader));
        viewer.Start();
        viewer.Run();
    } catch (const platform::Runtime::ProgramEnd&) {
        return 0;
    } catch (const std::exception& e) {
        // The box says nothing of the cause; standard error does.
        std::cerr << "inkmoormanual: " << e.what() << std::endl;
        platform::ShowMessageBox({"このプログラムは不正な処理を行ったので強制終了されます。", ":Bug",
                                  platform::MsgButtons::Ok, platform::MsgIcon::None});
        return 1;
    }
    return 0;
}

}  // namespace manual
