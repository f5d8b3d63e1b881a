// The forms runtime of the window programs on Qt Widgets: forms and their
// controls, loaded from descriptions and looked up by index or by name
// regardless of case; each form and picture control keeps what is drawn
// into it in a surface that its window shows, also while hidden. The
// programs poll pointer and key input, and event procedures bound to the
// windows run when the program yields (see Runtime).
//
// Text: every string the runtime takes or gives is UTF-8 (captions, control
// captions and edit text, Print, menus, message boxes). A program that holds
// Shift-JIS text converts it with platform/sjis.h where it hands it over;
// the one exception is the key queue (keys.h), which by its nature delivers
// Shift-JIS bytes.
//
// Geometry: a form's outer size and position include its frame; its client
// area is the outer size less the frame that its frame kind gives under the
// runtime's screen metrics (Runtime::Metrics): borders of frameCx / frameCy
// on each side for every form with a border, plus captionCy for a caption
// bar. So a layout computed from the metrics comes out the same in a test
// (ScreenMetrics::TestLayout) as the figures it was computed for.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/cell_text.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/metrics.h"
#include "platform/window/pointer.h"
#include "platform/window/surface.h"

class QWidget;

namespace platform {

// A font as a form or control sets it: a face name (kept as the program
// names it; text is drawn in the cell font), a size (the character height
// in pixels) and the bold weight.
struct FontSpec {
    std::string name;
    int size = 12;
    bool bold = false;
};

enum class ControlKind {
    Picture,   // picture box: keeps what is drawn into it
    Button,    // push button; raises Click
    CheckBox,  // check box that toggles itself; raises Click
    Edit,      // single-line edit box with a sunken edge
};

struct ControlSpec {
    std::string name;
    QRect rect;  // in the form's client area
    ControlKind kind = ControlKind::Picture;
    std::string caption;  // UTF-8: a button's or check box's text, an edit box's first text
    bool visible = true;
    FontSpec font;
    ColorRef foreColor = kBlack;  // text of buttons, check boxes and edit boxes
    ColorRef backColor = kWhite;  // background of check boxes and edit boxes
};

// Frame kinds: a caption bar with or without the system menu, a fixed or
// sizable border or a dialog frame, or no border at all.
enum class Border { Fixed, Sizable, Dialog, None };

struct FormSpec {
    std::string name;
    std::string caption;     // UTF-8
    QSize outer;             // window size with frame and caption
    QSize client;            // client area; empty: the outer size less the frame
    QSize canvas;            // persistent picture, at least the client area
    bool minimize_box = true;
    bool maximize_box = false;
    bool resizable = false;  // same as Border::Sizable
    std::string icon;        // bitmap resource name, empty for none
    std::vector<ControlSpec> controls;
    // The frame. caption_bar false with Border::None is a borderless window.
    bool caption_bar = true;
    bool system_menu = true;
    Border border = Border::Fixed;
    QPoint position;         // outer top-left corner on the screen
    FontSpec font;           // design font
};

class Runtime;

// Events that queue a bound procedure (see Runtime for when it runs).
enum class Event { Resize, GotFocus, LostFocus, Click };

// A form or a control: a window that shows its surface.
class Window {
public:
    virtual ~Window();
    const std::string& Name() const { return name_; }
    WindowHandle Handle() const { return reinterpret_cast<WindowHandle>(this); }
    Surface& Canvas() { return canvas_; }
    const Surface& Canvas() const { return canvas_; }
    QWidget* Widget() const { return widget_; }

    // Text settings used by Print; the face name is kept as the program
    // sets it, all text is drawn in the cell font at Font().size pixels.
    void SetFontName(std::string face);
    const std::string& FontName() const { return font_name_; }
    TextStyle& Font() { return font_; }
    void SetFont(const FontSpec& f);
    void SetFontSize(int size);
    void SetFontBold(bool bold);
    // Draws text at (x, y) in the current settings; returns the x after it.
    int Print(int x, int y, std::string_view utf8);

    void SetBackColor(ColorRef c) { canvas_.SetBackColor(c); }
    ColorRef BackColor() const { return canvas_.BackColor(); }
    void Cls() { canvas_.Clear(); }

    void SetCursor(CursorShape shape);
    // The pointer shows `cursor` over this window (CursorShape::Custom).
    void SetCursor(const IconCursor& cursor);
    CursorShape Cursor() const { return cursor_; }

    QPoint MapToGlobal(QPoint client) const;
    QPoint MapFromGlobal(QPoint screen) const;

    // Visible: the window's own flag as Show and Hide set it (a control on a
    // hidden form can be visible).
    virtual void Show();
    virtual void Hide();
    virtual bool Visible() const;
    void SetEnabled(bool on);
    bool Enabled() const;
    // Gives this window the keyboard focus (its form is activated first).
    void SetFocus();
    bool HasFocus() const;

    // Binds the procedure that the event queues (one per event; an empty
    // function unbinds). Events without a procedure queue nothing.
    void On(Event e, std::function<void()> procedure);
    bool Handles(Event e) const;

    // Keys typed while this window had the focus.
    KeyQueue& Keys() { return keys_; }

    // Our own caret: a bitmap (or a solid block w x h) shown inverted over
    // the window's picture at a client position; not drawn into the surface.
    void CreateCaret(const Surface& bitmap);
    void CreateCaret(int w, int h);
    void DestroyCaret();
    void SetCaretPos(int x, int y);
    void ShowCaret();
    void HideCaret();
    bool CaretShown() const { return caret_shown_; }
    QPoint CaretPos() const { return caret_pos_; }
    QSize CaretSize() const { return caret_size_; }
    // What the window shows: its picture with the caret over it.
    Surface Shown() const;

protected:
    Window(std::string name, QSize canvas);
    void Attach(QWidget* widget);
    // Queues `e` through the runtime when a procedure is bound.
    void Raise(Event e);
    Runtime* runtime_ = nullptr;

private:
    friend class Runtime;
    friend class Form;
    friend class SurfaceWidget;
    void ApplyFont();
    void PaintCaret(Surface& s, QPoint origin) const;
    void CaretChanged(QRect old_area);

    std::string name_;
    Surface canvas_;
    QWidget* widget_ = nullptr;
    std::string font_name_;
    TextStyle font_;
    CursorShape cursor_ = CursorShape::Arrow;
    std::map<Event, std::function<void()>> procedures_;
    KeyQueue keys_;
    Surface caret_bitmap_;  // empty: a solid block
    QSize caret_size_;
    QPoint caret_pos_;
    bool caret_exists_ = false;
    bool caret_shown_ = false;
};

class Control : public Window {
public:
    Control(const ControlSpec& spec, QWidget* parent, Runtime* rt);
    ControlKind Kind() const { return spec_.kind; }
    QRect Geometry() const;
    void Move(int x, int y);
    void Resize(int w, int h);  // a picture's surface grows with it

    // Button and check-box caption; an edit box's text (UTF-8).
    void SetText(std::string_view utf8);
    std::string Text() const;
    // The check box's state; clicks toggle it.
    bool Checked() const;
    void SetChecked(bool on);

private:
    ControlSpec spec_;
};

class Form : public Window {
public:
    explicit Form(const FormSpec& spec, Runtime* rt = nullptr);
    ~Form() override;

    const FormSpec& Spec() const { return spec_; }
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    Control& ControlAt(int index);
    // Whether `h` is this form or one of its controls.
    bool Holds(WindowHandle h) const;
    // By name, regardless of case; throws RuntimeError when there is none.
    Control& ControlNamed(std::string_view name);

    // A form of no size is shown as nothing at all: the program sees it
    // visible, the screen shows no pixel of it, and sizing it shows it
    // again without showing the window anew.
    void Show() override;
    // Shows the window without activating it, now and at later shows; a
    // click activates it as usual.
    void ShowWithoutActivating();
    void Hide() override;
    bool Visible() const override;
    // Brings the window in front of the others (and activates it, unless
    // it takes no focus or is shown without activation).
    void BringToFront();
    // Whether the window is activated and takes the keyboard focus when it
    // is shown or clicked; true unless set otherwise. A window that takes
    // no focus is shown without activation and the window manager never
    // gives it the focus, so the active window keeps it.
    void SetTakesFocus(bool on);
    bool TakesFocus() const { return takes_focus_; }
    void SetCaption(std::string_view utf8);
    std::string Caption() const;

    // Moves the window's outer top-left corner to (x, y) on the screen.
    void Move(int x, int y);
    QPoint Position() const;
    // Outer size: the client area becomes the size less the frame.
    void SetOuterSize(int w, int h);
    QSize OuterSize() const;
    QSize ClientSize() const;
    // Frame thickness on the left / top of the client area, from the
    // runtime's metrics.
    QPoint ClientOffset() const { return offset_; }
    QSize FrameExtra() const { return extra_; }  // outer size less client size

    // The close item of the system menu; a close request that arrives all
    // the same still goes to the close procedure.
    void SetCloseEnabled(bool on);
    bool CloseEnabled() const { return close_enabled_; }
    // The close-request procedure: runs at once when a close is requested
    // (close box, system menu, RequestClose), during whatever dispatch of
    // window messages is under way, unless the program waits for another
    // form's answer (AnswerWait); setting cancel to non-zero refuses the
    // close. Without a procedure a close is never refused.
    void OnQueryClose(std::function<void(int& cancel)> procedure);
    // Asks the window to close as the user would; true when it closed.
    bool RequestClose();
    // True once the form was closed (it is hidden; Show opens it again).
    bool Closed() const { return closed_; }

    // The visible shape of the window: a polygon in outer-window coordinates
    // filled by the even-odd rule; an empty polygon restores the rectangle.
    void SetRegion(const std::vector<QPoint>& polygon);
    // The region in outer-window coordinates; empty when the whole window.
    const QRegion& Region() const { return region_; }
    // Whether an outer-window point belongs to the window's shape.
    bool RegionContains(QPoint outer) const;

    void SetTopmost(bool on);

    // What the window is to the window system. A tool window is listed in
    // no taskbar; one with an owner (a form of the same runtime, never
    // destroyed before it) stays in front of the window that owns it at
    // its show: the program's normal window that is active then, else the
    // owner given (with ownerFixed always the owner given, also when the
    // owner is activated after it). A pop-up is outside the window
    // manager's care: no frame, never the focus, in no window list, shown
    // where it is put, above the normal windows.
    enum class Kind { Normal, Tool, Popup };
    void SetKind(Kind kind, const Form* owner = nullptr, bool ownerFixed = false);
    Kind WindowKind() const { return kind_; }

private:
    friend class Runtime;
    bool HandleClose();  // false: refused
    void ApplyFlags();
    void ApplyOwner();
    const Form* OwnerNow() const;
    void ResizeClient(QSize client);
    void ClientResized(QSize now);
    void ApplyShape();

    FormSpec spec_;
    QSize extra_;
    QPoint offset_;
    QSize client_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::function<void(int&)> query_close_;
    bool close_enabled_ = true;
    bool closed_ = false;
    bool shown_ = false;  // as the program last set it
    bool topmost_ = false;
    bool takes_focus_ = true;
    bool activates_on_show_ = true;
    Kind kind_ = Kind::Normal;
    const Form* owner_ = nullptr;
    bool owner_fixed_ = false;
    QRegion region_;
};

class AnswerWait;

// The runtime: the forms, the pointer, the screen metrics and the queue of
// events.
//
// When procedures run. Window messages are dispatched by DoEvents (the
// periodic dispatch the programs call on every pass of their polling loops),
// by WaitForInput, by Yield and by modal boxes and popups. Dispatching a
// message that belongs to an event with a procedure queues that event;
// a close request is answered at once instead (Form::OnQueryClose), except
// while the program waits for a window's answer (AnswerWait). Queued
// procedures run only in Yield, one per call, oldest first.
class Runtime {
public:
    // Needs a QApplication. The runtime ends when End is called or when the
    // first form loaded is closed (a close that its procedure did not refuse).
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads a form (hidden) from its description.
    Form& LoadForm(const FormSpec& spec);
    int FormCount() const { return static_cast<int>(forms_.size()); }
    Form& FormAt(int index);
    Form& FormNamed(std::string_view name);
    // The form or control with that handle, or nullptr.
    Window* Find(WindowHandle h) const;

    // Pointer input: the live pointer of the window system unless a test
    // has put a script in its place (the runtime does not own it).
    PointerInput& Pointer();
    void SetPointer(PointerInput* input) { override_ = input; }
    // The window under the cursor, and what was last reported to `w`.
    WindowHandle WindowUnderCursor();
    PointerReport Report(const Window& w) { return Pointer().LastReport(w.Handle()); }

    // Dispatches the window messages that wait, without waiting and without
    // running queued procedures.
    void DoEvents();
    // Waits until input may have changed (see PointerInput::Wait), or at
    // most timeout_ms milliseconds when that is not negative. Queued events
    // do not end the wait (a drag loop that waits must not spin while an
    // event waits for the main loop): a main loop yields while
    // EventsPending() instead of waiting. Throws ProgramEnd once the program
    // has ended.
    void WaitForInput(int timeout_ms = -1);

    // Events pending: at least one queued event whose procedure has not run.
    bool EventsPending() const { return !queue_.empty(); }
    std::size_t QueuedEvents() const { return queue_.size(); }
    // Runs the procedure of the oldest queued event; when none is queued,
    // dispatches the waiting window messages first and then runs the oldest
    // event they queued, if any. Returns whether a procedure ran.
    bool Yield();
    // Queues `e` for `w` as the window system would (nothing when `w` has no
    // procedure for it): for tests and for the runtime's own dispatch.
    void Raise(Window& w, Event e);

    // Screen metrics: the screen's unless a test has set its own (set them
    // before loading forms: a form takes its frame from them when loaded).
    // ScreenSize follows the metrics set.
    ScreenMetrics Metrics() const;
    void SetMetrics(std::optional<ScreenMetrics> m) { metrics_ = m; }
    QSize ScreenSize() const;

    // The form that the innermost wait (AnswerWait) waits on, or nullptr.
    const Form* Awaited() const;

    // The program begins a long work on the input it took (a page's
    // recognition): keys typed from now on were typed at the program at
    // work, not at a window that a click opened, and reach the window they
    // were typed into, unless they come after a wait has begun.
    void LongWorkBegins();

    void End() { ended_ = true; }
    bool Ended() const { return ended_; }
    // Whether a close request of `f` waits for the end of a wait for
    // another form's answer (see AnswerWait).
    bool CloseHeld(const Form& f) const;

    struct ProgramEnd {};

private:
    class LivePointer;
    friend class Form;
    friend class Window;
    friend class AnswerWait;
    Form* FormOf(WindowHandle h) const;
    void FormResized(Form& f, QSize client);
    bool FormClosing(Form& f);  // false: refused
    void WaitEnded(AnswerWait& wait);
    // Another window of the program was activated: the form the innermost
    // wait waits on comes back in front of it.
    void KeepAwaitedInFront(WindowHandle activated);
    // Whether a key for the window `h` is taken: always, unless the program
    // waits for another form's answer.
    bool TakesKeysNow(WindowHandle h) const;
    // The late keys (KeyQueue::MarkLate) of every window are forgotten.
    void ForgetLateKeys();
    // A wait for `awaited`'s answer (nullptr: a box's) begins: the input
    // that waits is delivered first, its keys as before the wait (they
    // reach the window they were typed into; close requests are answered
    // as during the wait); then the keys typed behind the click that the
    // program is acting on are dropped from every window but `awaited` and
    // its controls.
    void BeginWait(const Form* awaited);
    void ForEachKeyQueue(const std::function<void(Window&)>& act);
    std::vector<AnswerWait*> waits_;  // innermost last
    std::vector<Form*> held_closes_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::unique_ptr<LivePointer> live_;
    PointerInput* override_ = nullptr;
    std::optional<ScreenMetrics> metrics_;
    mutable std::optional<ScreenMetrics> live_metrics_;
    std::deque<std::pair<Window*, Event>> queue_;
    bool ended_ = false;
    bool closing_ = false;
    bool keys_before_wait_ = false;  // while BeginWait delivers what waits
};

// A wait of the program for the answer of one of its forms: a dialog, a
// question, a key typed into a window, a drag on it. While it lasts:
// - a close request of that form (its close box, the window manager's
//   close, RequestClose) is the form's cancel answer: the form stays, no
//   close procedure runs, Cancelled() turns true and the wait for input
//   returns, so that the waiting loop can end;
// - a close request of another form that has a close procedure is held (the
//   form stays) and asked again once the outermost wait is over, so that
//   the program answers it after the answer, and no reader of an event word
//   inside the wait can overwrite what the procedure stores. Forms without
//   a procedure close at once as always.
// - the form stays in front of the program's other windows: activating one
//   of them brings it back in front (without taking the focus), and the
//   program's pop-ups go behind them (LowerPopups);
// - keys go to that form or nowhere: those typed into another window of
//   the program after the click that began the wait, as the form came up,
//   are dropped, and those typed into another window meanwhile are not
//   taken. Keys typed before that click, behind a click that opened
//   nothing, behind mere moves, or during a long work (LongWorkBegins)
//   stay where they were typed: the input that waits as the wait begins
//   is delivered first;
// Waits nest; a wait left by an exception forgets the requests it held.
class AnswerWait {
public:
    AnswerWait(Runtime& rt, Form& form);
    ~AnswerWait();
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;

    const Form& Awaited() const { return form_; }
    bool Cancelled() const { return cancelled_; }

private:
    friend class Runtime;
    Runtime& rt_;
    Form& form_;
    bool cancelled_ = false;
    int uncaught_ = 0;
};

// Case-insensitive comparison of ASCII names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace platform
