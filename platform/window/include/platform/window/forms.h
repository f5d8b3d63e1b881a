// The forms runtime of the window programs on Qt Widgets: forms and their
// picture controls, looked up by index or by name regardless of case; each
// keeps what is drawn into it in a surface that its window shows; the
// programs poll pointer input and let pending window events through at
// their own pace.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/cell_text.h"
#include "platform/window/pointer.h"
#include "platform/window/surface.h"

class QWidget;

namespace platform {

enum class CursorShape { Arrow, SizeAll };

struct ControlSpec {
    std::string name;
    QRect rect;  // in the form's client area
};

struct FormSpec {
    std::string name;
    std::string caption;     // UTF-8
    QSize outer;             // window size with frame and caption
    QSize client;            // client area
    QSize canvas;            // persistent picture, at least the client area
    bool minimize_box = true;
    bool maximize_box = false;
    bool resizable = false;
    std::string icon;        // bitmap resource name, empty for none
    std::vector<ControlSpec> controls;
};

class Runtime;

// A form or a control: a window that shows its surface.
class Window {
public:
    virtual ~Window();
    const std::string& Name() const { return name_; }
    WindowHandle Handle() const { return reinterpret_cast<WindowHandle>(this); }
    Surface& Canvas() { return canvas_; }
    const Surface& Canvas() const { return canvas_; }
    QWidget* Widget() const { return widget_; }

    // Current text settings used by Print; the face name is kept as the
    // program sets it, all text is drawn in the cell font.
    void SetFontName(std::string face) { font_name_ = std::move(face); }
    const std::string& FontName() const { return font_name_; }
    TextStyle& Font() { return font_; }
    // Draws text at (x, y) in the current settings; returns the x after it.
    int Print(int x, int y, std::string_view utf8);

    void SetBackColor(ColorRef c) { canvas_.SetBackColor(c); }
    void Cls() { canvas_.Clear(); }
    void SetCursor(CursorShape shape);
    CursorShape Cursor() const { return cursor_; }
    QPoint MapToGlobal(QPoint client) const;

protected:
    Window(std::string name, QSize canvas);
    void Attach(QWidget* widget);

private:
    std::string name_;
    Surface canvas_;
    QWidget* widget_ = nullptr;
    std::string font_name_;
    TextStyle font_;
    CursorShape cursor_ = CursorShape::Arrow;
};

class Control : public Window {
public:
    Control(const ControlSpec& spec, QWidget* parent);
    QRect Geometry() const { return rect_; }

private:
    QRect rect_;
};

class Form : public Window {
public:
    explicit Form(const FormSpec& spec);
    ~Form() override;

    const FormSpec& Spec() const { return spec_; }
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    Control& ControlAt(int index);
    // By name, regardless of case; throws RuntimeError when there is none.
    Control& ControlNamed(std::string_view name);

    void Show();
    void Hide();
    // Moves the window's outer top-left corner to (x, y) on the screen.
    void Move(int x, int y);
    bool Visible() const;

private:
    FormSpec spec_;
    std::vector<std::unique_ptr<Control>> controls_;
};

class Runtime {
public:
    // Needs a QApplication. The runtime ends when End is called or when a
    // form that was shown is closed by the user.
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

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

    // Lets pending window events through without waiting.
    void DoEvents();
    // Waits until input may have changed (see PointerInput::Wait); throws
    // ProgramEnd once the program has ended.
    void WaitForInput();

    QSize ScreenSize() const;
    void End() { ended_ = true; }
    bool Ended() const { return ended_; }

    struct ProgramEnd {};

private:
    class LivePointer;
    std::vector<std::unique_ptr<Form>> forms_;
    std::unique_ptr<LivePointer> live_;
    PointerInput* override_ = nullptr;
    bool ended_ = false;
    friend class Form;
};

// Case-insensitive comparison of ASCII names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace platform
