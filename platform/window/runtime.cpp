#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <map>
#include <utility>

#include "platform/window/forms.h"
#include "platform/window/modal_dialog.h"
#include "platform/window/runtime_error.h"
#include "server_input.h"
#include "surface_widget.h"

namespace platform {

namespace {

// The editing keys of the key queue; 0 for keys that queue their text.
std::uint8_t KeyCodeOf(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Right: return key::kRight;
        case Qt::Key_Left: return key::kLeft;
        case Qt::Key_Up: return key::kUp;
        case Qt::Key_Down: return key::kDown;
        case Qt::Key_Backspace: return key::kBackSpace;
        case Qt::Key_Delete: return key::kDelete;
        case Qt::Key_Home: return key::kHome;
        case Qt::Key_End: return key::kEnd;
        case Qt::Key_Insert: return key::kInsert;
        case Qt::Key_PageUp: return key::kPageUp;
        case Qt::Key_PageDown: return key::kPageDown;
        case Qt::Key_Return:
        case Qt::Key_Enter: return key::kEnter;
        case Qt::Key_Tab: return key::kTab;
        case Qt::Key_Escape: return key::kEscape;
        default: return 0;
    }
}

bool IsInput(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The window system's side: mouse events are queued per window as they are
// delivered and applied at the program's next wait, in order, up to and
// including the next change of a button, so that a quick click is seen down
// and then up even when both arrive between two looks. Resizes and focus
// changes queue their events, keys go to the window's key queue, and close
// requests are answered at once (see AnswerWait for those that wait).
class Runtime::LivePointer : public QObject, public PointerInput {
public:
    explicit LivePointer(Runtime& rt) : runtime_(rt) { timer_.setSingleShot(true); }

    void Watch(Window& w) { w.Widget()->installEventFilter(this); }

    QPoint CursorPos() const override { return QCursor::pos(); }
    WindowHandle WindowAt(QPoint screen) const override {
        for (QWidget* w = QApplication::widgetAt(screen); w; w = w->parentWidget()) {
            const QVariant h = w->property(kHandleProperty);
            if (!h.isValid()) continue;
            const auto handle = static_cast<WindowHandle>(h.toULongLong());
            // A point outside the form's shape belongs to no window of ours.
            if (const Form* f = runtime_.FormOf(handle)) {
                const QPoint outer = f->MapFromGlobal(screen) + f->ClientOffset();
                if (!f->RegionContains(outer)) return 0;
            }
            return handle;
        }
        return 0;
    }
    PointerReport LastReport(WindowHandle window) const override {
        const auto it = reports_.find(window);
        return it == reports_.end() ? PointerReport{} : it->second;
    }
    PointerReport AsyncButtons() const override {
        const Qt::MouseButtons b = QGuiApplication::mouseButtons() | ServerButtons();
        return {QCursor::pos(), b.testFlag(Qt::LeftButton), b.testFlag(Qt::RightButton)};
    }
    void Wait() override { Wait(-1); }
    void Wait(int timeout_ms) {
        if (queue_.empty()) {
            // The program has acted on all pointer input: no key is late.
            ForgetClicks();
            if (timeout_ms >= 0) timer_.start(timeout_ms);  // its expiry wakes the wait
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            timer_.stop();
        }
        while (!queue_.empty()) {
            const Queued taken = queue_.front();
            queue_.pop_front();
            if (taken.click != 0) acting_click_ = taken.click;
            PointerReport& r = reports_[taken.window];
            const bool transition = r.left != taken.report.left || r.right != taken.report.right;
            r = taken.report;
            if (transition) break;
        }
    }
    // The click the program took last, as long as it may still be acting
    // on it (it has not waited for input with all pointer input taken
    // since); 0 for none.
    std::uint64_t ActingClick() const { return acting_click_; }
    void ForgetClicks() {
        acting_click_ = 0;
        runtime_.ForgetLateKeys();
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (runtime_.closing_) return false;  // the windows are going away
        const QVariant h = obj->property(kHandleProperty);
        if (!h.isValid()) return false;
        const auto handle = static_cast<WindowHandle>(h.toULongLong());
        Window* w = runtime_.Find(handle);
        if (!w) return false;
        // A box of the program is open: its other windows take no input,
        // and one of them activated gives the activation back to the box.
        if (ModalDialogOpen()) {
            if (IsInput(e->type())) return true;
            if (e->type() == QEvent::WindowActivate) BringModalDialogForward();
        }
        if (e->type() == QEvent::WindowActivate && runtime_.FormOf(handle)) runtime_.KeepAwaitedInFront(handle);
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
                // A press begins a click, its release belongs to it.
                std::uint64_t click = 0;
                if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
                    click = ++clicks_;
                else if (e->type() == QEvent::MouseButtonRelease)
                    click = clicks_;
                queue_.push_back({handle, r, click});
                break;
            }
            case QEvent::Resize: {
                const auto* r = static_cast<QResizeEvent*>(e);
                if (r->size() == r->oldSize()) break;
                if (Form* f = runtime_.FormOf(handle)) runtime_.FormResized(*f, r->size());
                break;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut: {
                // A popup menu takes the focus only for its time on screen.
                if (static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) break;
                if (runtime_.FormOf(handle))
                    runtime_.Raise(*w, e->type() == QEvent::FocusIn ? Event::GotFocus : Event::LostFocus);
                break;
            }
            case QEvent::KeyPress: {
                // While the program waits for a window, a key typed anywhere
                // else goes nowhere: it would come out after the answer.
                if (!runtime_.TakesKeysNow(handle)) return true;
                if (!dynamic_cast<SurfaceWidget*>(static_cast<QWidget*>(obj))) break;  // standard controls keep theirs
                const auto* k = static_cast<QKeyEvent*>(e);
                const std::size_t before = w->Keys().Size();
                if (const std::uint8_t code = KeyCodeOf(k->key()))
                    w->Keys().PushCode(code);
                else if (!k->text().isEmpty())
                    w->Keys().PushText(k->text().toStdString());
                MarkIfLate(w->Keys(), before);
                break;
            }
            case QEvent::InputMethod: {
                if (!runtime_.TakesKeysNow(handle)) return true;
                if (!dynamic_cast<SurfaceWidget*>(static_cast<QWidget*>(obj))) break;  // an edit box takes its own
                const auto* im = static_cast<QInputMethodEvent*>(e);
                const std::size_t before = w->Keys().Size();
                if (!im->commitString().isEmpty()) w->Keys().PushText(im->commitString().toStdString());
                MarkIfLate(w->Keys(), before);
                break;
            }
            case QEvent::Close: {
                Form* f = runtime_.FormOf(handle);
                if (!f) break;
                if (!runtime_.FormClosing(*f)) {
                    e->ignore();
                    return true;
                }
                break;
            }
            default:
                break;
        }
        return false;
    }

private:
    struct Queued {
        WindowHandle window;
        PointerReport report;
        std::uint64_t click;  // the number of the click a press or release belongs to; 0 for a move
    };

    // Keys typed behind a click the program has not taken yet, or while it
    // may still be acting on the click it took last, are late: marked with
    // the newest click's number. Keys behind moves alone are not.
    void MarkIfLate(KeyQueue& keys, std::size_t before) const {
        const bool clickPending =
            std::any_of(queue_.begin(), queue_.end(), [](const Queued& q) { return q.click != 0; });
        if ((clickPending || acting_click_ != 0) && keys.Size() > before) keys.MarkLate(keys.Size() - before, clicks_);
    }

    Runtime& runtime_;
    std::map<WindowHandle, PointerReport> reports_;
    std::deque<Queued> queue_;
    std::uint64_t clicks_ = 0;  // presses delivered so far
    std::uint64_t acting_click_ = 0;
    QTimer timer_;
};

Runtime::Runtime() : live_(std::make_unique<LivePointer>(*this)) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw RuntimeError("the window system is not started");
    // A box waits for its answer as a form does.
    SetModalDialogOpening([this] { BeginWait(nullptr); });
}

Runtime::~Runtime() {
    SetModalDialogOpening({});
    closing_ = true;
    queue_.clear();
    forms_.clear();
}

Form& Runtime::LoadForm(const FormSpec& spec) {
    forms_.push_back(std::make_unique<Form>(spec, this));
    Form& f = *forms_.back();
    live_->Watch(f);
    for (int i = 0; i < f.ControlCount(); ++i) live_->Watch(f.ControlAt(i));
    return f;
}

Form& Runtime::FormAt(int index) { return WindowAt(forms_, index, "form"); }

Form& Runtime::FormNamed(std::string_view name) { return WindowNamed(forms_, name, "form " + std::string(name)); }

Window* Runtime::Find(WindowHandle h) const {
    if (h == 0) return nullptr;
    for (const auto& f : forms_) {
        if (f->Handle() == h) return f.get();
        for (int i = 0; i < f->ControlCount(); ++i)
            if (f->ControlAt(i).Handle() == h) return &f->ControlAt(i);
    }
    return nullptr;
}

Form* Runtime::FormOf(WindowHandle h) const {
    for (const auto& f : forms_)
        if (f->Handle() == h) return f.get();
    return nullptr;
}

void Runtime::FormResized(Form& f, QSize client) {
    f.ClientResized(client);
    Raise(f, Event::Resize);
}

bool Runtime::FormClosing(Form& f) {
    for (AnswerWait* w : waits_)
        if (&w->form_ == &f) {
            w->cancelled_ = true;  // the cancel answer; the wait's owner hides the form
            return false;
        }
    if (!waits_.empty() && f.query_close_) {
        if (std::find(held_closes_.begin(), held_closes_.end(), &f) == held_closes_.end()) held_closes_.push_back(&f);
        return false;
    }
    if (!f.HandleClose()) return false;
    if (!forms_.empty() && forms_.front().get() == &f) End();
    return true;
}

bool Runtime::CloseHeld(const Form& f) const {
    return std::find(held_closes_.begin(), held_closes_.end(), &f) != held_closes_.end();
}

void Runtime::WaitEnded(AnswerWait& wait) {
    waits_.erase(std::remove(waits_.begin(), waits_.end(), &wait), waits_.end());
    if (!waits_.empty()) return;
    const std::vector<Form*> held = std::exchange(held_closes_, {});
    if (closing_ || std::uncaught_exceptions() > wait.uncaught_) return;
    // Asked again as the user asked; the close procedures only store what
    // they were asked.
    for (Form* f : held) f->RequestClose();
}

bool Runtime::TakesKeysNow(WindowHandle h) const {
    if (keys_before_wait_) return true;
    const Form* awaited = Awaited();
    return !awaited || awaited->Holds(h);
}

void Runtime::ForEachKeyQueue(const std::function<void(Window&)>& act) {
    for (const auto& f : forms_) {
        act(*f);
        for (int i = 0; i < f->ControlCount(); ++i) act(f->ControlAt(i));
    }
}

void Runtime::ForgetLateKeys() {
    ForEachKeyQueue([](Window& w) { w.Keys().ForgetLate(); });
}

void Runtime::BeginWait(const Form* awaited) {
    {
        keys_before_wait_ = true;
        struct Delivered {
            bool& flag;
            ~Delivered() { flag = false; }
        } delivered{keys_before_wait_};
        DoEvents();
    }
    const std::uint64_t click = live_->ActingClick();
    ForEachKeyQueue([&](Window& w) {
        if (!awaited || !awaited->Holds(w.Handle())) w.Keys().DropLate(click);
    });
}

void Runtime::LongWorkBegins() { live_->ForgetClicks(); }

const Form* Runtime::Awaited() const { return waits_.empty() ? nullptr : &waits_.back()->form_; }

void Runtime::KeepAwaitedInFront(WindowHandle activated) {
    if (waits_.empty()) return;
    Form& awaited = waits_.back()->form_;
    if (awaited.Handle() == activated || awaited.kind_ == Form::Kind::Popup) return;
    // After the window manager's own raise of the activated window; the
    // focus stays where the person put it.
    QTimer::singleShot(0, awaited.Widget(), [w = QPointer<QWidget>(awaited.Widget())] {
        if (w && w->isVisible()) w->raise();
    });
}

AnswerWait::AnswerWait(Runtime& rt, Form& form) : rt_(rt), form_(form), uncaught_(std::uncaught_exceptions()) {
    // Keys typed into the program's other windows after the click that
    // began the wait (typed as the window came up) are not typed after it.
    rt_.waits_.push_back(this);
    rt_.BeginWait(&form_);
    LowerPopups();
}

AnswerWait::~AnswerWait() { rt_.WaitEnded(*this); }

PointerInput& Runtime::Pointer() { return override_ ? *override_ : static_cast<PointerInput&>(*live_); }

WindowHandle Runtime::WindowUnderCursor() {
    PointerInput& p = Pointer();
    return p.WindowAt(p.CursorPos());
}

void Runtime::DoEvents() { QCoreApplication::processEvents(); }

void Runtime::WaitForInput(int timeout_ms) {
    if (ended_) throw ProgramEnd{};
    if (override_)
        override_->Wait();
    else
        live_->Wait(timeout_ms);
    if (ended_) throw ProgramEnd{};
}

void Runtime::Raise(Window& w, Event e) {
    if (w.Handles(e)) queue_.emplace_back(&w, e);
}

bool Runtime::Yield() {
    if (queue_.empty()) DoEvents();
    if (queue_.empty()) return false;
    const auto [w, e] = queue_.front();
    queue_.pop_front();
    const auto it = w->procedures_.find(e);
    if (it == w->procedures_.end()) return false;  // unbound since
    const std::function<void()> procedure = it->second;  // may rebind itself
    procedure();
    return true;
}

ScreenMetrics Runtime::Metrics() const {
    if (metrics_) return *metrics_;
    if (live_metrics_) return *live_metrics_;  // read once
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) throw RuntimeError("no screen");
    ScreenMetrics m;
    m.width = s->size().width();
    m.height = s->size().height();
    m.widthMm = static_cast<int>(std::lround(s->physicalSize().width()));
    m.heightMm = static_cast<int>(std::lround(s->physicalSize().height()));
    const QStyle* style = QApplication::style();
    m.frameCx = m.frameCy = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
    m.captionCy = std::max(1, style->pixelMetric(QStyle::PM_TitleBarHeight));
    QMenuBar bar;
    bar.addMenu(QStringLiteral("M"));
    m.menuCy = std::max(1, bar.sizeHint().height());
    if (m.widthMm <= 0 || m.heightMm <= 0) {  // a display that reports no size: 96 pixels an inch
        m.widthMm = static_cast<int>(std::lround(m.width * 25.4 / 96));
        m.heightMm = static_cast<int>(std::lround(m.height * 25.4 / 96));
    }
    live_metrics_ = m;
    return m;
}

QSize Runtime::ScreenSize() const {
    if (metrics_) return QSize(metrics_->width, metrics_->height);
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) throw RuntimeError("no screen");
    return s->size();
}

}  // namespace platform
