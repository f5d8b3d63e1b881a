#include "platform/window/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <deque>
#include <map>

#include "platform/window/bitmap_resource.h"
#include "platform/window/runtime_error.h"

namespace platform {

namespace {

const char* const kHandleProperty = "platform_window_handle";

// Shows a window's surface; nothing is drawn in answer to events except
// what the surface already holds.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(const Surface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.drawImage(e->rect(), surface_.Image(), e->rect());
    }

private:
    const Surface& surface_;
};

QSize AtLeast(QSize a, QSize b) { return a.expandedTo(b); }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// ---- Window -------------------------------------------------------------

Window::Window(std::string name, QSize canvas) : name_(std::move(name)), canvas_(canvas.width(), canvas.height()) {}

Window::~Window() { canvas_.SetChangeListener(nullptr); }

void Window::Attach(QWidget* widget) {
    widget_ = widget;
    widget_->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(Handle()));
    canvas_.SetChangeListener([w = widget_](const QRect& r) { w->update(r); });
}

int Window::Print(int x, int y, std::string_view utf8) { return CellFont::Shared().Draw(canvas_, x, y, utf8, font_); }

void Window::SetCursor(CursorShape shape) {
    cursor_ = shape;
    if (widget_) widget_->setCursor(shape == CursorShape::SizeAll ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

QPoint Window::MapToGlobal(QPoint client) const { return widget_ ? widget_->mapToGlobal(client) : client; }

// ---- Control and Form ---------------------------------------------------

Control::Control(const ControlSpec& spec, QWidget* parent) : Window(spec.name, spec.rect.size()), rect_(spec.rect) {
    auto* w = new SurfaceWidget(Canvas(), parent);
    w->setGeometry(spec.rect);
    Attach(w);
}

Form::Form(const FormSpec& spec) : Window(spec.name, AtLeast(spec.canvas, spec.client)), spec_(spec) {
    auto* w = new SurfaceWidget(Canvas(), nullptr);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (spec.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
    if (spec.maximize_box) flags |= Qt::WindowMaximizeButtonHint;
    w->setWindowFlags(flags);
    w->setWindowTitle(QString::fromStdString(spec.caption));
    if (spec.resizable)
        w->resize(spec.client);
    else
        w->setFixedSize(spec.client);
    if (!spec.icon.empty()) w->setWindowIcon(QIcon(QPixmap::fromImage(LoadBitmapResource(spec.icon).Image())));
    Attach(w);
    for (const ControlSpec& c : spec.controls) controls_.push_back(std::make_unique<Control>(c, w));
}

Form::~Form() {
    controls_.clear();
    delete Widget();
}

Control& Form::ControlAt(int index) {
    if (index < 0 || index >= ControlCount()) throw RuntimeError("control index out of range");
    return *controls_[static_cast<std::size_t>(index)];
}

Control& Form::ControlNamed(std::string_view name) {
    for (auto& c : controls_)
        if (SameName(c->Name(), name)) return *c;
    throw RuntimeError("no control " + std::string(name) + " on " + Name());
}

void Form::Show() { Widget()->show(); }
void Form::Hide() { Widget()->hide(); }
void Form::Move(int x, int y) { Widget()->move(x, y); }
bool Form::Visible() const { return Widget()->isVisible(); }

// ---- Runtime ------------------------------------------------------------

// The window system's pointer: mouse events are queued per window as they
// are delivered and applied at the program's next wait, in order, up to and
// including the next change of a button, so that a quick click is seen down
// and then up even when both arrive between two looks. A shown form that is
// closed ends the program.
class Runtime::LivePointer : public QObject, public PointerInput {
public:
    explicit LivePointer(Runtime& rt) : runtime_(rt) {}

    void Watch(Window& w) { w.Widget()->installEventFilter(this); }

    QPoint CursorPos() const override { return QCursor::pos(); }
    WindowHandle WindowAt(QPoint screen) const override {
        for (QWidget* w = QApplication::widgetAt(screen); w; w = w->parentWidget()) {
            const QVariant h = w->property(kHandleProperty);
            if (h.isValid()) return static_cast<WindowHandle>(h.toULongLong());
        }
        return 0;
    }
    PointerReport LastReport(WindowHandle window) const override {
        const auto it = reports_.find(window);
        return it == reports_.end() ? PointerReport{} : it->second;
    }
    void Wait() override {
        if (queue_.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (!queue_.empty()) {
            const auto [handle, report] = queue_.front();
            queue_.pop_front();
            PointerReport& r = reports_[handle];
            const bool transition = r.left != report.left || r.right != report.right;
            r = report;
            if (transition) break;
        }
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        const QVariant h = obj->property(kHandleProperty);
        if (!h.isValid()) return false;
        const auto handle = static_cast<WindowHandle>(h.toULongLong());
        switch (e->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                const auto* m = static_cast<QMouseEvent*>(e);
                PointerReport r;
                r.pos = m->position().toPoint();
                r.left = m->buttons().testFlag(Qt::LeftButton);
                r.right = m->buttons().testFlag(Qt::RightButton);
                queue_.emplace_back(handle, r);
                break;
            }
            case QEvent::Close:
                runtime_.End();
                break;
            default:
                break;
        }
        return false;
    }

private:
    Runtime& runtime_;
    std::map<WindowHandle, PointerReport> reports_;
    std::deque<std::pair<WindowHandle, PointerReport>> queue_;
};

Runtime::Runtime() : live_(std::make_unique<LivePointer>(*this)) {
    if (!QApplication::instance()) throw RuntimeError("the window system is not started");
}

Runtime::~Runtime() = default;

Form& Runtime::LoadForm(const FormSpec& spec) {
    forms_.push_back(std::make_unique<Form>(spec));
    Form& f = *forms_.back();
    live_->Watch(f);
    for (int i = 0; i < f.ControlCount(); ++i) live_->Watch(f.ControlAt(i));
    return f;
}

Form& Runtime::FormAt(int index) {
    if (index < 0 || index >= FormCount()) throw RuntimeError("form index out of range");
    return *forms_[static_cast<std::size_t>(index)];
}

Form& Runtime::FormNamed(std::string_view name) {
    for (auto& f : forms_)
        if (SameName(f->Name(), name)) return *f;
    throw RuntimeError("no form " + std::string(name));
}

Window* Runtime::Find(WindowHandle h) const {
    for (const auto& f : forms_) {
        if (f->Handle() == h) return f.get();
        for (int i = 0; i < f->ControlCount(); ++i)
            if (f->ControlAt(i).Handle() == h) return &f->ControlAt(i);
    }
    return nullptr;
}

PointerInput& Runtime::Pointer() { return override_ ? *override_ : static_cast<PointerInput&>(*live_); }

WindowHandle Runtime::WindowUnderCursor() {
    PointerInput& p = Pointer();
    return p.WindowAt(p.CursorPos());
}

void Runtime::DoEvents() { QCoreApplication::processEvents(); }

void Runtime::WaitForInput() {
    if (ended_) throw ProgramEnd{};
    Pointer().Wait();
    if (ended_) throw ProgramEnd{};
}

QSize Runtime::ScreenSize() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) throw RuntimeError("no screen");
    return s->size();
}

}  // namespace platform
