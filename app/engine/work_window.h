// The trace window WORK on the forms runtime: the engine's trace lines
// printed top to bottom, the groupings drawn, keys read from the window.
#pragma once

#include "engine/work_trace.h"
#include "platform/window/forms.h"

namespace inkmoor::engine {

class WorkWindow final : public TraceScreen {
public:
    WorkWindow(platform::Runtime& runtime, platform::Form& work) : runtime_(runtime), work_(work) {}

    void Show() override;
    void Clear() override;
    void Print(const std::string& sjisLine) override;
    void Draw(const Strokes& strokes) override;
    // Serves the window system until a key is typed into WORK (or the
    // window is closed, or the program ends: then "").
    std::string WaitKey() override;

private:
    static constexpr int kLineHeight = 16;
    platform::Runtime& runtime_;
    platform::Form& work_;
    int nextLine_ = 0;
};

}  // namespace inkmoor::engine
