// The trace window WORK on the forms runtime: the engine's trace lines
// printed top to bottom, the groupings drawn, keys read from the window.
#pragma once

#include <functional>

#include "engine/work_trace.h"
#include "platform/window/forms.h"

namespace inkmoor::engine {

class WorkWindow final : public TraceScreen {
public:
    // `mainClosing`: whether a close of the program's main window waits;
    // it ends a wait as a close of WORK does.
    WorkWindow(platform::Runtime& runtime, platform::Form& work, std::function<bool()> mainClosing = {})
        : runtime_(runtime), work_(work), mainClosing_(std::move(mainClosing)) {}

    // Makes `work` a tool window of `main` that the window system keeps in
    // front of it, also when `main` takes the focus after WORK came up.
    static void OwnBy(platform::Form& work, const platform::Form& main);

    void Show() override;
    void Clear() override;
    void Print(const std::string& sjisLine) override;
    void Draw(const Strokes& strokes) override;
    // Serves the window system until a key is typed into WORK (or the
    // window is closed, the main window's close waits or the program ends:
    // then "", and the trace is over).
    std::string WaitKey() override;
    bool Ended() const override { return ended_; }

private:
    static constexpr int kLineHeight = 16;
    platform::Runtime& runtime_;
    platform::Form& work_;
    std::function<bool()> mainClosing_;
    int nextLine_ = 0;
    bool ended_ = false;
};

}  // namespace inkmoor::engine
