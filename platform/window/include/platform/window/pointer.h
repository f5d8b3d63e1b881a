// Pointer input as the window programs poll it: the cursor position on the
// screen, the window under a point, and per window the pointer position and
// button state last reported to it (client pixels). A press captures the
// pointer for its window until the release, as the window system does.
#pragma once

#include <QPoint>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace platform {

// Identifies a form or control of the running program; 0 is no window.
using WindowHandle = std::uintptr_t;

struct PointerReport {
    QPoint pos;  // client coordinates of the window it was reported to
    bool left = false;
    bool right = false;
};

class PointerInput {
public:
    virtual ~PointerInput() = default;
    virtual QPoint CursorPos() const = 0;
    virtual WindowHandle WindowAt(QPoint screen) const = 0;
    virtual PointerReport LastReport(WindowHandle window) const = 0;
    // The buttons as the whole system sees them now, whichever window the
    // pointer is over (pos is the cursor's screen position).
    virtual PointerReport AsyncButtons() const = 0;
    // Returns once input may have changed: processes pending window events
    // and, when there are none, waits for the next one.
    virtual void Wait() = 0;
};

// Pointer input from a script, for tests: every Wait takes the next frame.
// A frame puts the cursor over `under` and reports `pos` and the buttons to
// `owner` (the window holding the capture), or to `under` when owner is 0;
// the frame's buttons are also the system-wide button state.
// When the script runs out, Wait calls the exhausted handler.
class ScriptedPointer : public PointerInput {
public:
    struct Frame {
        WindowHandle under = 0;
        QPoint pos;
        bool left = false;
        WindowHandle owner = 0;
        bool right = false;
    };

    void Push(const Frame& f) { frames_.push_back(f); }
    // Applies a frame at once, without waiting.
    void Apply(const Frame& f);
    void SetExhaustedHandler(std::function<void()> h) { exhausted_ = std::move(h); }
    // Called after each frame that Wait applies, to look at the program
    // between two of its steps.
    void SetFrameObserver(std::function<void()> h) { observer_ = std::move(h); }
    std::size_t Pending() const { return frames_.size(); }
    std::size_t Waits() const { return waits_; }

    QPoint CursorPos() const override { return cursor_; }
    WindowHandle WindowAt(QPoint) const override { return under_; }
    PointerReport LastReport(WindowHandle window) const override;
    PointerReport AsyncButtons() const override { return {cursor_, left_, right_}; }
    void Wait() override;

private:
    std::deque<Frame> frames_;
    std::map<WindowHandle, PointerReport> reports_;
    WindowHandle under_ = 0;
    QPoint cursor_;
    bool left_ = false, right_ = false;
    std::size_t waits_ = 0;
    std::function<void()> exhausted_;
    std::function<void()> observer_;
};

}  // namespace platform
