#include "platform/window/forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cctype>

#include "platform/window/bitmap_resource.h"
#include "platform/window/runtime_error.h"
#include "surface_widget.h"

namespace platform {

namespace {

QSize AtLeast(QSize a, QSize b) { return a.expandedTo(b); }

QSize Positive(QSize s) { return s.expandedTo(QSize(1, 1)); }

void SetColors(QWidget* w, ColorRef fore, ColorRef back) {
    QPalette pal = w->palette();
    const QColor f(RedOf(fore), GreenOf(fore), BlueOf(fore)), b(RedOf(back), GreenOf(back), BlueOf(back));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, f);
    pal.setColor(QPalette::Base, b);
    pal.setColor(QPalette::Window, b);
    w->setPalette(pal);
}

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

void Window::SetFontName(std::string face) {
    font_name_ = std::move(face);
    font_.face = CellFaceFor(font_name_);
    ApplyFont();
}

void Window::SetFont(const FontSpec& f) {
    font_name_ = f.name;
    font_.face = CellFaceFor(font_name_);
    font_.size = f.size;
    font_.bold = f.bold;
    ApplyFont();
}

void Window::SetFontSize(int size) {
    font_.size = size;
    ApplyFont();
}

void Window::SetFontBold(bool bold) {
    font_.bold = bold;
    ApplyFont();
}

void Window::ApplyFont() {
    // The standard controls draw their own text in the window system's font,
    // in the IPA face that stands for the name as in the cell font;
    // surfaces take text in the cell font through Print.
    if (!widget_ || dynamic_cast<SurfaceWidget*>(widget_)) return;
    QFont f = widget_->font();
    if (!font_name_.empty()) {
        f.setFamilies({font_.face == CellFace::Gothic ? QStringLiteral("IPAGothic") : QStringLiteral("IPAPGothic"),
                       QString::fromStdString(font_name_)});
        f.setStretch(font_.face == CellFace::UIGothic ? kUiGothicWidthPercent : QFont::Unstretched);
    }
    if (font_.size > 0) f.setPixelSize(font_.size);
    f.setBold(font_.bold);
    widget_->setFont(f);
}

int Window::Print(int x, int y, std::string_view utf8) { return CellFont::DrawText(canvas_, x, y, utf8, font_); }

void Window::SetCursor(CursorShape shape) {
    cursor_ = shape;
    if (!widget_) return;
    switch (shape) {
        case CursorShape::SizeAll: widget_->setCursor(Qt::SizeAllCursor); break;
        case CursorShape::Busy: widget_->setCursor(Qt::WaitCursor); break;
        case CursorShape::IBeam: widget_->setCursor(Qt::IBeamCursor); break;
        case CursorShape::Cross: widget_->setCursor(Qt::CrossCursor); break;
        case CursorShape::Arrow:
        case CursorShape::Custom: widget_->setCursor(Qt::ArrowCursor); break;
    }
}

void Window::SetCursor(const IconCursor& cursor) {
    if (cursor.Empty()) throw RuntimeError(error::kInvalidPicture, "cursor has no picture");
    cursor_ = CursorShape::Custom;
    if (widget_) widget_->setCursor(cursor.Cursor());
}

QPoint Window::MapToGlobal(QPoint client) const { return widget_ ? widget_->mapToGlobal(client) : client; }
QPoint Window::MapFromGlobal(QPoint screen) const { return widget_ ? widget_->mapFromGlobal(screen) : screen; }

void Window::Show() { widget_->show(); }
void Window::Hide() { widget_->hide(); }
// A control's own visibility, whether or not its form is on the screen.
bool Window::Visible() const { return !widget_->isHidden(); }
void Window::SetEnabled(bool on) { widget_->setEnabled(on); }
bool Window::Enabled() const { return widget_->isEnabled(); }

void Window::SetFocus() {
    // The keys go to the active window: a control's form is activated first.
    QWidget* window = widget_->window();
    if (widget_->isWindow() || !window->isActiveWindow()) window->activateWindow();
    widget_->setFocus(Qt::OtherFocusReason);
}

bool Window::HasFocus() const { return widget_->hasFocus(); }

void Window::On(Event e, std::function<void()> procedure) {
    if (procedure)
        procedures_[e] = std::move(procedure);
    else
        procedures_.erase(e);
}

bool Window::Handles(Event e) const { return procedures_.count(e) != 0; }

void Window::Raise(Event e) {
    if (runtime_) runtime_->Raise(*this, e);
}

// ---- Caret --------------------------------------------------------------

void Window::CaretChanged(QRect old_area) {
    if (!widget_) return;
    widget_->update(old_area);
    widget_->update(QRect(caret_pos_, caret_size_));
}

void Window::CreateCaret(const Surface& bitmap) {
    if (bitmap.Empty()) throw RuntimeError(error::kInvalidPicture, "caret bitmap has no picture");
    const QRect old(caret_pos_, caret_size_);
    caret_bitmap_ = bitmap;
    caret_size_ = bitmap.Rect().size();
    caret_exists_ = true;
    caret_shown_ = false;  // a new caret starts hidden
    CaretChanged(old);
}

void Window::CreateCaret(int w, int h) {
    const QRect old(caret_pos_, caret_size_);
    caret_bitmap_.Release();
    caret_size_ = QSize(std::max(w, 1), std::max(h, 1));
    caret_exists_ = true;
    caret_shown_ = false;
    CaretChanged(old);
}

void Window::DestroyCaret() {
    const QRect old(caret_pos_, caret_size_);
    caret_exists_ = caret_shown_ = false;
    caret_bitmap_.Release();
    CaretChanged(old);
}

void Window::SetCaretPos(int x, int y) {
    const QRect old(caret_pos_, caret_size_);
    caret_pos_ = QPoint(x, y);
    CaretChanged(old);
}

void Window::ShowCaret() {
    if (!caret_exists_) return;
    caret_shown_ = true;
    CaretChanged(QRect());
}

void Window::HideCaret() {
    caret_shown_ = false;
    CaretChanged(QRect());
}

// The caret inverts what lies under it: every pixel is exclusive-ored with
// the caret bitmap's pixel (white for a solid caret). `origin` is the
// client point of the block's top-left corner.
void Window::PaintCaret(Surface& s, QPoint origin) const {
    if (!caret_shown_ || s.Empty()) return;
    const QRect area = QRect(caret_pos_ - origin, caret_size_).intersected(s.Rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint c = QPoint(x, y) + origin - caret_pos_;
            const ColorRef mask = caret_bitmap_.Empty() ? kWhite : caret_bitmap_.Pixel(c.x(), c.y());
            s.Row(y)[x] ^= Surface::ToQRgb(mask) & 0x00FFFFFFu;
        }
}

Surface Window::Shown() const {
    Surface s = canvas_;
    if (!s.Empty()) PaintCaret(s, QPoint(0, 0));
    return s;
}

// ---- Control ------------------------------------------------------------

Control::Control(const ControlSpec& spec, QWidget* parent, Runtime* rt)
    : Window(spec.name, Positive(spec.rect.size())), spec_(spec) {
    runtime_ = rt;
    QWidget* w = nullptr;
    switch (spec.kind) {
        case ControlKind::Picture: w = new SurfaceWidget(*this, parent); break;
        case ControlKind::Button: {
            auto* b = new QPushButton(QString::fromStdString(spec.caption), parent);
            b->setFocusPolicy(Qt::TabFocus);
            QObject::connect(b, &QPushButton::clicked, [this] { Raise(Event::Click); });
            w = b;
            break;
        }
        case ControlKind::CheckBox: {
            auto* c = new QCheckBox(QString::fromStdString(spec.caption), parent);
            c->setAutoFillBackground(true);
            QObject::connect(c, &QCheckBox::clicked, [this] { Raise(Event::Click); });
            w = c;
            break;
        }
        case ControlKind::Edit: {
            auto* e = new QLineEdit(QString::fromStdString(spec.caption), parent);
            e->setFrame(true);  // the sunken edge
            w = e;
            break;
        }
    }
    w->setGeometry(spec.rect);
    if (spec.kind != ControlKind::Picture) SetColors(w, spec.foreColor, spec.backColor);
    Attach(w);
    if (!spec.font.name.empty()) SetFont(spec.font);
    w->setVisible(spec.visible);
}

QRect Control::Geometry() const { return Widget()->geometry(); }

void Control::Move(int x, int y) { Widget()->move(x, y); }

void Control::Resize(int w, int h) {
    Widget()->resize(std::max(w, 0), std::max(h, 0));
    if (spec_.kind == ControlKind::Picture && w > 0 && h > 0) Canvas().EnsureSize(w, h);
}

void Control::SetText(std::string_view utf8) {
    const QString t = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    spec_.caption = std::string(utf8);
    if (auto* b = qobject_cast<QPushButton*>(Widget())) b->setText(t);
    if (auto* c = qobject_cast<QCheckBox*>(Widget())) c->setText(t);
    if (auto* e = qobject_cast<QLineEdit*>(Widget())) e->setText(t);
}

std::string Control::Text() const {
    if (auto* e = qobject_cast<QLineEdit*>(Widget())) return e->text().toStdString();
    return spec_.caption;
}

bool Control::Checked() const {
    const auto* c = qobject_cast<QCheckBox*>(Widget());
    return c && c->isChecked();
}

void Control::SetChecked(bool on) {
    if (auto* c = qobject_cast<QCheckBox*>(Widget())) c->setChecked(on);
}

// ---- Form ---------------------------------------------------------------

namespace {

// Outer size less client size, and the client area's offset in the window,
// as the frame kind gives them under `m`.
void FrameOf(const FormSpec& spec, const ScreenMetrics& m, QSize& extra, QPoint& offset) {
    const bool bordered = spec.border != Border::None || spec.resizable;
    const int fx = bordered ? m.frameCx : 0, fy = bordered ? m.frameCy : 0;
    const int cap = spec.caption_bar ? m.captionCy : 0;
    extra = QSize(2 * fx, 2 * fy + cap);
    offset = QPoint(fx, fy + cap);
}

}  // namespace

Form::Form(const FormSpec& spec, Runtime* rt)
    : Window(spec.name, Positive(AtLeast(spec.canvas, spec.client.isEmpty() ? spec.outer : spec.client))), spec_(spec) {
    runtime_ = rt;
    if (spec_.resizable) spec_.border = Border::Sizable;
    if (spec_.border == Border::Sizable) spec_.resizable = true;
    if (spec_.client.isEmpty()) {
        FrameOf(spec_, rt ? rt->Metrics() : ScreenMetrics{}, extra_, offset_);
        spec_.client = (spec_.outer - extra_).expandedTo(QSize(0, 0));
    } else if (!spec_.outer.isEmpty()) {
        // A description that gives both sizes gives its own frame.
        extra_ = spec_.outer - spec_.client;
        offset_ = QPoint(extra_.width() / 2, extra_.height() - extra_.width() / 2);
    }
    client_ = spec_.client;
    Canvas().EnsureSize(std::max(client_.width(), 1), std::max(client_.height(), 1));

    auto* w = new SurfaceWidget(*this, nullptr);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setAttribute(Qt::WA_InputMethodEnabled);
    Attach(w);
    ApplyFlags();
    w->setWindowTitle(QString::fromStdString(spec_.caption));
    ResizeClient(client_);
    if (!spec_.position.isNull()) w->move(spec_.position);
    if (!spec_.icon.empty()) w->setWindowIcon(QIcon(QPixmap::fromImage(LoadBitmapResource(spec_.icon).Image())));
    if (!spec_.font.name.empty()) SetFont(spec_.font);
    for (const ControlSpec& c : spec_.controls) controls_.push_back(std::make_unique<Control>(c, w, rt));
}

Form::~Form() {
    delete Widget();  // with the controls' widgets, which show the controls
    controls_.clear();
}

void Form::ApplyFlags() {
    const Qt::WindowType type = kind_ == Kind::Popup ? Qt::ToolTip : kind_ == Kind::Tool ? Qt::Tool : Qt::Window;
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint;
    if (spec_.caption_bar) {
        flags |= Qt::WindowTitleHint;
        if (spec_.system_menu) {
            flags |= Qt::WindowSystemMenuHint;
            if (close_enabled_) flags |= Qt::WindowCloseButtonHint;
            if (spec_.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
            if (spec_.maximize_box) flags |= Qt::WindowMaximizeButtonHint;
        }
    } else if (spec_.border == Border::None) {
        flags |= Qt::FramelessWindowHint;
    }
    if (topmost_) flags |= Qt::WindowStaysOnTopHint;
    if (!takes_focus_) flags |= Qt::WindowDoesNotAcceptFocus;
    const bool shown = Widget()->isVisible();
    Widget()->setWindowFlags(flags);
    if (shown) {  // changing the flags hides a window
        ApplyOwner();
        Widget()->show();
    }
}

const Form* Form::OwnerNow() const {
    // The program's window the person works in, when one is active: the
    // tool window comes up over it.
    const QWidget* active = QApplication::activeWindow();
    if (runtime_ && active && active != Widget()) {
        const QVariant h = active->property(kHandleProperty);
        const Form* f = h.isValid() ? runtime_->FormOf(static_cast<WindowHandle>(h.toULongLong())) : nullptr;
        if (f && f->kind_ == Kind::Normal && !owner_fixed_) return f;
    }
    return owner_;
}

void Form::ApplyOwner() {
    // The window system learns the owner when the window is shown; an
    // owner not shown yet has no window to name. Neither native window is
    // made before its first show, where a move places its frame.
    const Form* owner_form = owner_ ? OwnerNow() : nullptr;
    QWindow* owner = owner_form ? owner_form->Widget()->windowHandle() : nullptr;
    if (!owner && !Widget()->windowHandle()) return;
    Widget()->winId();
    Widget()->windowHandle()->setTransientParent(owner);
}

void Form::SetKind(Kind kind, const Form* owner, bool ownerFixed) {
    if (kind_ == kind && owner_ == owner && owner_fixed_ == ownerFixed) return;
    kind_ = kind;
    owner_ = kind == Kind::Tool ? owner : nullptr;
    owner_fixed_ = ownerFixed;
    ApplyFlags();
}

void Form::ResizeClient(QSize client) {
    client_ = client.expandedTo(QSize(0, 0));
    // The window system keeps a window at least 1 x 1; ClientSize tells the
    // size the program gave.
    const QSize real = Positive(client_);
    if (spec_.resizable) {
        Widget()->resize(real);
    } else {
        Widget()->setFixedSize(real);
    }
    Canvas().EnsureSize(real.width(), real.height());
    // A shown window keeps its place on the screen while it has no size:
    // showing it again would be a new window to the window manager.
    ApplyShape();
    if (shown_ && !Widget()->isVisible()) Widget()->show();
}

void Form::ApplyShape() {
    // Headless window systems keep no shapes (and say so); the region is
    // still the window's for RegionContains and the pointer.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    if (client_.isEmpty())
        Widget()->setMask(QRegion(1, 1, 1, 1));  // wholly outside the 1 x 1 window: no pixel shows
    else if (region_.isEmpty())
        Widget()->clearMask();
    else
        Widget()->setMask(region_.translated(-offset_));
}

bool Form::Holds(WindowHandle h) const {
    return h == Handle() || std::any_of(controls_.begin(), controls_.end(), [h](const auto& c) { return c->Handle() == h; });
}

Control& Form::ControlAt(int index) { return WindowAt(controls_, index, "control"); }

Control& Form::ControlNamed(std::string_view name) {
    return WindowNamed(controls_, name, "control " + std::string(name) + " on " + Name());
}

void Form::Show() {
    closed_ = false;
    shown_ = true;
    ApplyOwner();
    Widget()->show();
}

void Form::ShowWithoutActivating() {
    activates_on_show_ = false;
    Widget()->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (QWindow* native = Widget()->windowHandle()) native->setProperty("_q_showWithoutActivating", true);
    Show();
}

void Form::Hide() {
    shown_ = false;
    Widget()->hide();
}

bool Form::Visible() const { return client_.isEmpty() ? shown_ : Widget()->isVisible(); }

void Form::BringToFront() {
    Widget()->raise();
    if (takes_focus_ && activates_on_show_) Widget()->activateWindow();
}

void Form::SetTakesFocus(bool on) {
    if (takes_focus_ == on) return;
    takes_focus_ = on;
    const bool activates = on && activates_on_show_;
    Widget()->setAttribute(Qt::WA_ShowWithoutActivating, !activates);
    // The attribute reaches a native window only when it is made: a window
    // that exists already is told through its own property.
    if (QWindow* native = Widget()->windowHandle()) native->setProperty("_q_showWithoutActivating", !activates);
    Widget()->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    ApplyFlags();
}

void Form::SetCaption(std::string_view utf8) {
    spec_.caption = std::string(utf8);
    Widget()->setWindowTitle(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Form::Caption() const { return spec_.caption; }

void Form::Move(int x, int y) { Widget()->move(x, y); }
QPoint Form::Position() const { return Widget()->pos(); }

void Form::SetOuterSize(int w, int h) { ResizeClient(QSize(w, h) - extra_); }
QSize Form::OuterSize() const { return client_ + extra_; }
QSize Form::ClientSize() const { return client_; }

void Form::ClientResized(QSize now) {
    // A size the window system chose (the user's resize), unless it is the
    // 1 x 1 stand-in for an empty client area.
    if (now != Positive(client_)) client_ = now;
    Canvas().EnsureSize(std::max(now.width(), 1), std::max(now.height(), 1));
    // Qt keeps the part of the form that its opaque pictures cover as it
    // was at the first paint and does not renew it when the form grows: a
    // later repaint of the form (after a popup, for one) would paint the
    // form's own surface over a picture where it lies beyond the form's
    // first width. Setting the attribute anew makes Qt measure it again.
    for (const auto& c : controls_) {
        QWidget* w = c->Widget();
        if (!dynamic_cast<SurfaceWidget*>(w)) continue;
        w->setAttribute(Qt::WA_OpaquePaintEvent, false);
        w->setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
}

void Form::SetCloseEnabled(bool on) {
    if (close_enabled_ == on) return;
    close_enabled_ = on;
    ApplyFlags();
}

void Form::OnQueryClose(std::function<void(int& cancel)> procedure) { query_close_ = std::move(procedure); }

bool Form::RequestClose() { return Widget()->close(); }

bool Form::HandleClose() {
    if (query_close_) {
        int cancel = 0;
        query_close_(cancel);
        if (cancel != 0) return false;
    }
    closed_ = true;
    shown_ = false;
    return true;
}

void Form::SetRegion(const std::vector<QPoint>& polygon) {
    region_ = polygon.empty() ? QRegion() : QRegion(QPolygon(QList<QPoint>(polygon.begin(), polygon.end())), Qt::OddEvenFill);
    ApplyShape();
}

bool Form::RegionContains(QPoint outer) const {
    if (!QRect(QPoint(0, 0), OuterSize()).contains(outer)) return false;
    return region_.isEmpty() || region_.contains(outer);
}

void Form::SetTopmost(bool on) {
    if (topmost_ == on) return;
    topmost_ = on;
    ApplyFlags();
}

}  // namespace platform
