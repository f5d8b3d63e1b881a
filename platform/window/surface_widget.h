// Internals of the window layer: the widget of forms and picture controls,
// and the lookups of owned windows by index and by name.
#pragma once

#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include "platform/window/forms.h"
#include "platform/window/runtime_error.h"

namespace platform {

// The property by which a widget names its window's handle.
inline constexpr char kHandleProperty[] = "platform_window_handle";

// Element `index` of a list of owned windows, or error::kSubscript.
template <typename T>
T& WindowAt(const std::vector<std::unique_ptr<T>>& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw RuntimeError(error::kSubscript, std::string(what) + " index out of range");
    return *list[static_cast<std::size_t>(index)];
}

// The window of that name in any case, or error::kInvalidCall.
template <typename T>
T& WindowNamed(const std::vector<std::unique_ptr<T>>& list, std::string_view name, const std::string& what) {
    for (auto& w : list)
        if (SameName(w->Name(), name)) return *w;
    throw RuntimeError(error::kInvalidCall, "no " + what);
}

// Shows a window's surface, and the caret over it; nothing is drawn in
// answer to events except what the surface already holds.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(const Window& window, QWidget* parent) : QWidget(parent), window_(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const Surface& s = window_.Canvas();
        p.fillRect(e->rect(), Qt::white);  // beyond the surface, if ever
        if (!s.Empty()) p.drawImage(e->rect(), s.Image(), e->rect());
        const QRect caret = QRect(window_.caret_pos_, window_.caret_size_).intersected(e->rect());
        if (window_.caret_shown_ && !caret.isEmpty()) {
            Surface block = s.Copy(caret.x(), caret.y(), caret.width(), caret.height());
            window_.PaintCaret(block, caret.topLeft());
            p.drawImage(caret.topLeft(), block.Image());
        }
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override {
        if (q == Qt::ImEnabled) return true;
        if (q == Qt::ImCursorRectangle) return QRect(window_.caret_pos_, window_.caret_size_.expandedTo(QSize(1, 16)));
        return QWidget::inputMethodQuery(q);
    }

private:
    const Window& window_;
};

}  // namespace platform
