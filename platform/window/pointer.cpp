/*
 * Replays queued mouse frames, one per wait, and keeps the last report of each window for queries.
 */
#include "platform/window/pointer.h"

#include <QCoreApplication>

namespace platform {

void ScriptedPointer::Apply(const Frame& f) {
    under_ = f.under;
    cursor_ = f.pos;
    // With an owner set, the report goes there, even when the cursor is over another window.
    PointerReport& r = reports_[f.owner ? f.owner : f.under];
    r.pos = f.pos;
    r.left = f.left;
    r.right = f.right;
    left_ = f.left;
    right_ = f.right;
}

PointerReport ScriptedPointer::LastReport(WindowHandle window) const {
    const auto it = reports_.find(window);
    return it == reports_.end() ? PointerReport{} : it->second;
}

void ScriptedPointer::Wait() {
    ++waits_;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (frames_.empty()) {
        if (exhausted_) exhausted_();
        return;
    }
    Apply(frames_.front());
    frames_.pop_front();
    // Runs last, so it sees the frame already applied.
    if (observer_) observer_();
}

}  // namespace platform
