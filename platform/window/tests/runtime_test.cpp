// The forms runtime as the application uses it: events and yields, close
// requests, menus and popups, keys, caret, cursors, metrics, regions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <fstream>
#include <iterator>

#include "platform/window/forms.h"
#include "platform/window/menu.h"
#include "platform/window/modal_dialog.h"
#include "platform/window/runtime_error.h"

using namespace platform;

namespace {

FormSpec Described(std::string name, QSize outer, bool caption = true, Border border = Border::Fixed) {
    FormSpec f;
    f.name = std::move(name);
    f.outer = outer;
    f.caption_bar = caption;
    f.system_menu = caption;
    f.border = border;
    return f;
}

// `form` with one control.
FormSpec WithControl(FormSpec form, std::string name, ControlKind kind, QRect rect) {
    ControlSpec c;
    c.name = std::move(name);
    c.kind = kind;
    c.rect = rect;
    form.controls = {c};
    return form;
}

// A dialog with the edit field EDIT1.
FormSpec DialogWithField() {
    return WithControl(Described("MES_BOX", QSize(200, 150)), "EDIT1", ControlKind::Edit, QRect(10, 10, 60, 20));
}

int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

MenuItemSpec Entry(std::string name, bool enabled = true, std::vector<MenuItemSpec> items = {}) {
    MenuItemSpec i;
    i.caption = "&" + name;
    i.name = std::move(name);
    i.enabled = enabled;
    i.items = std::move(items);
    return i;
}

// top: Alpha, a separator, Off (disabled), sub (disabled) with deep, live with inner.
MenuSpec TestMenu() {
    MenuItemSpec sep = Entry("sep1");
    sep.separator = true;
    MenuSpec m;
    m.name = "M";
    m.items = {Entry("top", true,
                     {Entry("Alpha"), sep, Entry("Off", false), Entry("sub", false, {Entry("deep")}),
                      Entry("live", true, {Entry("inner")})})};
    return m;
}

// Runs `act` on the popup menu once it is on screen.
void OnShownMenu(std::function<void(QMenu&)> act, int tries = 200) {
    QTimer::singleShot(5, [act, tries] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return act(*menu);
        if (tries > 0) OnShownMenu(act, tries - 1);
    });
}

// Runs `act` once `w` is on screen.
void OnShown(QWidget& w, std::function<void()> act, int tries = 200) {
    QTimer::singleShot(5, &w, [&w, act, tries] {
        if (w.isVisible()) return act();
        if (tries > 0) OnShown(w, act, tries - 1);
    });
}

}  // namespace

TEST(RuntimeErrors, CarryTheirNumber) {
    EXPECT_EQ(RuntimeError("x").Number(), error::kInternal);
    EXPECT_EQ(RuntimeError(error::kOverflow, "x").Number(), 6);
    EXPECT_EQ(ErrorOf([] { IconCursor::Load("/nonexistent/kesigomu.ico"); }), error::kFileNotFound);
}

// Procedures run only in a yield, one per yield, oldest first; an event
// without a procedure queues nothing.
TEST(Events, YieldRunsOneQueuedProcedureOldestFirst) {
    Runtime rt;
    Form& a = rt.LoadForm(Described("A", QSize(200, 150)));
    Form& b = rt.LoadForm(WithControl(Described("B", QSize(200, 150)), "BUTTON1", ControlKind::Button, QRect(10, 10, 50, 20)));
    std::vector<int> ran;
    a.On(Event::Resize, [&] { ran.push_back(1); });
    a.On(Event::GotFocus, [&] { ran.push_back(2); });
    b.ControlNamed("button1").On(Event::Click, [&] { ran.push_back(30); });

    rt.Raise(a, Event::Resize);
    rt.Raise(a, Event::LostFocus);  // no procedure: nothing queued
    static_cast<QPushButton*>(b.ControlNamed("BUTTON1").Widget())->click();
    rt.Raise(a, Event::GotFocus);
    EXPECT_EQ(rt.QueuedEvents(), 3u);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(rt.Yield());
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_TRUE(rt.EventsPending());
    EXPECT_TRUE(rt.Yield());
    EXPECT_TRUE(rt.Yield());
    EXPECT_EQ(ran, (std::vector<int>{1, 30, 2}));
    EXPECT_FALSE(rt.EventsPending());
    EXPECT_FALSE(rt.Yield());

    // A resize by the program queues the form's resize event as well.
    a.SetOuterSize(300, 200);
    a.Show();
    rt.DoEvents();
    EXPECT_TRUE(rt.EventsPending());
    ran.clear();
    while (rt.Yield()) {
    }
    EXPECT_EQ(std::count(ran.begin(), ran.end(), 1), 1);
}

// A close request is answered at once, during the dispatch; a refused close
// leaves the window open, and only the first form's close ends the program.
TEST(Events, CloseRequestsRunAtOnceAndCanBeRefused) {
    Runtime rt;
    Form& main = rt.LoadForm(Described("MAINFORM", QSize(200, 150)));
    Form& other = rt.LoadForm(Described("FORM9", QSize(200, 150)));
    int event_code = 0;
    main.OnQueryClose([&](int& cancel) {
        event_code = 91;
        cancel = 1;
    });
    main.Show();
    other.Show();
    EXPECT_FALSE(main.RequestClose());
    EXPECT_EQ(event_code, 91);
    EXPECT_TRUE(main.Visible());
    EXPECT_FALSE(rt.EventsPending());

    EXPECT_TRUE(other.RequestClose());  // no procedure: closes, the program goes on
    EXPECT_TRUE(other.Closed());
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(rt.Ended());
    other.Show();
    EXPECT_FALSE(other.Closed());

    main.OnQueryClose({});
    EXPECT_TRUE(main.RequestClose());
    EXPECT_TRUE(rt.Ended());
    EXPECT_THROW(rt.WaitForInput(), Runtime::ProgramEnd);
}

// While the program waits for a form's answer, that form's close request
// is its cancel answer (the form stays, its procedure does not run); a
// close request of a form with a procedure is held and asked again once
// the outermost wait is over; a form without one closes at once. A wait
// left by an error forgets what it held.
TEST(Events, AWaitTakesItsFormsCloseAsCancelAndHoldsTheOthers) {
    Runtime rt;
    Form& main = rt.LoadForm(Described("MAINFORM", QSize(200, 150)));
    Form& view = rt.LoadForm(Described("FORM2", QSize(200, 150)));
    Form& dialog = rt.LoadForm(Described("MES_BOX", QSize(200, 150)));
    Form& other = rt.LoadForm(Described("FORM9", QSize(200, 150)));
    int mainCloses = 0, viewCloses = 0;
    main.OnQueryClose([&](int& cancel) {
        ++mainCloses;
        cancel = 1;
    });
    view.OnQueryClose([&](int& cancel) {
        ++viewCloses;
        cancel = 1;
    });
    for (Form* f : {&main, &view, &dialog, &other}) f->Show();
    {
        AnswerWait frame(rt, view);
        {
            AnswerWait wait(rt, dialog);
            EXPECT_FALSE(dialog.RequestClose());
            EXPECT_TRUE(wait.Cancelled());
            EXPECT_FALSE(frame.Cancelled());
            EXPECT_TRUE(dialog.Visible());
            EXPECT_FALSE(main.RequestClose());
            EXPECT_FALSE(main.RequestClose());  // asked twice, answered once
            EXPECT_TRUE(other.RequestClose());
            EXPECT_FALSE(view.RequestClose());
            EXPECT_TRUE(frame.Cancelled());
            EXPECT_EQ(viewCloses, 0);
        }
        EXPECT_EQ(mainCloses, 0) << "held until the outermost wait is over";
    }
    EXPECT_EQ(mainCloses, 1);
    EXPECT_TRUE(main.Visible());
    EXPECT_FALSE(rt.Ended());
    EXPECT_FALSE(view.RequestClose());
    EXPECT_EQ(viewCloses, 1);

    try {
        AnswerWait wait(rt, dialog);
        main.RequestClose();
        throw RuntimeError("failed");
    } catch (const RuntimeError&) {
    }
    EXPECT_EQ(mainCloses, 1);

    // A close request that waits in the window system as the wait begins
    // is its cancel answer too.
    {
        QMetaObject::invokeMethod(dialog.Widget(), [&] { dialog.RequestClose(); }, Qt::QueuedConnection);
        AnswerWait wait(rt, dialog);
        EXPECT_TRUE(wait.Cancelled());
        EXPECT_TRUE(dialog.Visible());
    }

    // A live wait returns once the close request has been answered.
    AnswerWait wait(rt, dialog);
    QTimer::singleShot(1, [&] { dialog.RequestClose(); });
    for (int i = 0; i < 100 && !wait.Cancelled(); ++i) rt.WaitForInput();
    EXPECT_TRUE(wait.Cancelled());
}

TEST(Events, FocusChangesAndKeysOfTheLiveWindowSystem) {
    Runtime rt;
    Form& f = rt.LoadForm(Described("MAINFORM", QSize(200, 150)));
    int focus = -1;
    f.On(Event::GotFocus, [&] { focus = 1; });
    f.On(Event::LostFocus, [&] { focus = 0; });
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason), popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(f.Widget(), &in);
    QApplication::sendEvent(f.Widget(), &popup);  // a popup menu's visit changes nothing
    EXPECT_EQ(rt.QueuedEvents(), 1u);
    rt.Yield();
    EXPECT_EQ(focus, 1);

    // Keys and input-method text reach the window's queue as Shift-JIS bytes.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier), a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(f.Widget(), &right);
    QApplication::sendEvent(f.Widget(), &a);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("漢あ"));
    QApplication::sendEvent(f.Widget(), &commit);
    std::string got;
    for (int b; (b = f.Keys().ReadByte()) >= 0;) got += static_cast<char>(b);
    EXPECT_EQ(got, "\x1c" "a" "\x8a\xbf\x82\xa0");
    EXPECT_EQ(f.Keys().Read(), "");
}

// While the program waits for a form, keys go to that form (its controls
// included) or nowhere: not typed into another window after the answer,
// also when they reached it behind the click that began the wait (typed as
// the form came up). Keys typed before that click stay.
TEST(Events, KeysTypedWhileAFormIsAwaitedGoToItOrNowhere) {
    Runtime rt;
    Form& main = rt.LoadForm(Described("MAINFORM", QSize(200, 150)));
    Form& dialog = rt.LoadForm(DialogWithField());
    auto type = [](Window& w, const char* text) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromUtf8(text));
        QApplication::sendEvent(w.Widget(), &k);
    };
    auto commit = [](Window& w, const char* text) {
        QInputMethodEvent e;
        e.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(w.Widget(), &e);
    };
    type(main, "t");
    // A click, a key behind it, and the program takes the click, which
    // opens the dialog.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(main.Widget(), &press);
    type(main, "a");
    rt.WaitForInput();
    {
        AnswerWait wait(rt, dialog);
        EXPECT_EQ(main.Keys().Size(), 1u);
        type(main, "x");
        commit(main, "漢");
        type(dialog, "d");
        type(dialog.ControlNamed("EDIT1"), "e");
        EXPECT_EQ(dialog.Keys().Read(), "d");
        EXPECT_EQ(dialog.ControlNamed("EDIT1").Text(), "e");
    }
    type(main, "b");
    EXPECT_EQ(main.Keys().Read(), "t");
    EXPECT_EQ(main.Keys().Read(), "b");
    EXPECT_TRUE(main.Keys().Empty());
}

// Keys are dropped only when typed behind the click that begins the wait:
// keys behind moves, behind a click that opened nothing, or behind a click
// the program had acted on before it waited for input again, stay.
TEST(Events, KeysBehindMovesAndClicksThatOpenNothingStay) {
    struct Step {
        enum Kind { Move, Press, Release, Key, Take, Idle } kind;
        const char* text = "";
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;  // then a wait for the dialog begins
        const char* kept;
    };
    using S = Step;
    const Case cases[] = {
        {"a move not read yet, then keys", {{S::Move}, {S::Key, "ab"}}, "ab"},
        {"a click that opens nothing, keys, a click that opens the wait",
         {{S::Press}, {S::Release}, {S::Key, "xy"}, {S::Press}, {S::Key, "z"}, {S::Release},
          {S::Take}, {S::Take}, {S::Take}},
         "xy"},
        {"a move, a key, the move read, a key", {{S::Move}, {S::Key, "b"}, {S::Take}, {S::Key, "c"}}, "bc"},
        {"keys behind a click acted on before an idle wait",
         {{S::Press}, {S::Key, "p"}, {S::Take}, {S::Release}, {S::Take}, {S::Idle}, {S::Key, "q"}}, "pq"},
        {"keys behind the click that opens the wait", {{S::Key, "t"}, {S::Press}, {S::Key, "ab"}, {S::Take}}, "t"},
        {"keys behind its release", {{S::Press}, {S::Take}, {S::Idle}, {S::Release}, {S::Key, "ab"}, {S::Take}}, ""},
    };
    for (const Case& c : cases) {
        Runtime rt;
        Form& main = rt.LoadForm(Described("MAINFORM", QSize(200, 150)));
        Form& dialog = rt.LoadForm(DialogWithField());
        bool down = false;
        for (const Step& step : c.steps) {
            const QEvent::Type type = step.kind == S::Press     ? QEvent::MouseButtonPress
                                      : step.kind == S::Release ? QEvent::MouseButtonRelease
                                                                : QEvent::MouseMove;
            switch (step.kind) {
                case S::Move:
                case S::Press:
                case S::Release: {
                    down = step.kind == S::Press || (down && step.kind == S::Move);
                    QMouseEvent m(type, QPointF(5, 5), QPointF(5, 5),
                                  step.kind == S::Move ? Qt::NoButton : Qt::LeftButton,
                                  down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(main.Widget(), &m);
                    break;
                }
                case S::Key:
                    for (const char* k = step.text; *k; ++k) {
                        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QChar(*k)));
                        QApplication::sendEvent(main.Widget(), &e);
                    }
                    break;
                case S::Take: rt.WaitForInput(); break;
                case S::Idle: rt.WaitForInput(1); break;
            }
        }
        {
            AnswerWait wait(rt, dialog);
        }
        std::string got;
        for (int b; (b = main.Keys().ReadByte()) >= 0;) got += static_cast<char>(b);
        EXPECT_EQ(got, c.kept) << c.what;
    }
}

// Keys that wait in the window system as a wait begins (the program did
// not look at its input meanwhile) are delivered first: behind the click
// that began the wait they go, typed during a long work they stay, in the
// window they were typed into, also when a box begins the wait. Keys typed
// while the wait lasts still go nowhere.
TEST(Events, KeysTypedDuringALongWorkStayWhereTheyWereTyped) {
    for (const bool longWork : {false, true})
        for (const bool box : {false, true}) {
            Runtime rt;
            Form& main = rt.LoadForm(Described("MAINFORM", QSize(200, 150)));
            Form& dialog = rt.LoadForm(DialogWithField());
            for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent m(t, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                              t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(main.Widget(), &m);
            }
            rt.WaitForInput();
            rt.WaitForInput();  // the click taken; the program acts on it
            if (longWork) rt.LongWorkBegins();
            QCoreApplication::postEvent(main.Widget(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k"));
            auto typeMeanwhile = [&] {
                QKeyEvent e(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
                QApplication::sendEvent(main.Widget(), &e);
            };
            if (box) {
                QDialog d;
                OnShown(d, [&] {
                    typeMeanwhile();
                    d.accept();
                });
                RunModalDialog(d);
            } else {
                AnswerWait wait(rt, dialog);
                typeMeanwhile();
            }
            EXPECT_EQ(main.Keys().Read(), longWork ? "k" : "") << "long work " << longWork << ", box " << box;
            EXPECT_TRUE(main.Keys().Empty()) << "long work " << longWork << ", box " << box;
        }
}

TEST(Keys, ScriptedTextIsQueuedAsShiftJisBytes) {
    KeyQueue q;
    EXPECT_EQ(q.PushText("Aｱ７😀"), 4u);  // the emoji has no Shift-JIS code and is dropped
    q.PushCode(key::kBackSpace);
    q.PushBytes("\x83\x41");
    const std::string expected = "A\xb1\x82\x56\x08\x83\x41";
    for (char c : expected) EXPECT_EQ(q.Read(), std::string(1, c));
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.ReadByte(), -1);
}

TEST(Menus, ItemsAreFoundInAnyCaseAndHoldTheirState) {
    Menu m(TestMenu());
    EXPECT_EQ(&m.Item("ALPHA"), &m.Item("alpha"));
    m.SetChecked("alpha", true);
    EXPECT_TRUE(m.Checked("Alpha"));
    m.SetEnabled("DEEP", false);
    EXPECT_FALSE(m.Enabled("deep"));
    EXPECT_TRUE(m.Has("Inner"));
    EXPECT_EQ(ErrorOf([&] { m.SetEnabled("none", true); }), error::kInvalidCall);
}

// The popup answers with the chosen name as the description spells it, or
// ESC; disabled items and items of disabled submenus cannot be chosen.
TEST(Menus, PopupAnswersWithTheChosenNameOrEscape) {
    Runtime rt;
    Form& f = rt.LoadForm(Described("F", QSize(200, 150)));
    Menu m(TestMenu());
    std::string answer;
    std::string shown;
    auto previous = SetPopupResponder([&](const PopupRequest& r) {
        shown = r.popup;
        return answer;
    });
    const std::pair<const char*, std::string> cases[] = {
        {"alpha", "Alpha"}, {"INNER", "inner"}, {"Off", kPopupDismissed}, {"deep", kPopupDismissed},
        {"sep1", kPopupDismissed}, {"live", kPopupDismissed}, {"", kPopupDismissed}};
    for (const auto& [a, expected] : cases) {
        answer = a;
        EXPECT_EQ(m.Popup("top", f, QPoint(5, 5)), expected) << a;
    }
    EXPECT_EQ(shown, "top");
    EXPECT_EQ(ErrorOf([&] { m.Popup("alpha", f, QPoint()); }), error::kInvalidCall);  // no submenu
    SetPopupResponder({});

    // The real popup: Escape dismisses it, a triggered item answers.
    f.Show();
    OnShownMenu([](QMenu& menu) { menu.close(); });
    EXPECT_EQ(m.Popup("top", f, QPoint(5, 5)), kPopupDismissed);
    OnShownMenu([](QMenu& menu) {
        EXPECT_FALSE(menu.actions().at(2)->isEnabled());  // "Off"
        menu.setActiveAction(menu.actions().at(0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&menu, &enter);
    });
    EXPECT_EQ(m.Popup("top", f, QPoint(5, 5)), "Alpha");
    SetPopupResponder(previous);
}

// The click that opens a popup chooses nothing, however its release and
// its moves with the button held reach the popup over an entry; a press
// made while the popup is up chooses.
TEST(Menus, TheClickThatOpensAPopupChoosesNothing) {
    Runtime rt;
    Form& f = rt.LoadForm(Described("F", QSize(200, 150)));
    f.Show();
    Menu m(TestMenu());
    auto mouse = [](QMenu& menu, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPoint at = menu.actionGeometry(menu.actions().at(0)).center();
        QMouseEvent e(type, at, menu.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&menu, &e);
    };
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        OnShownMenu([&](QMenu& menu) {
            for (int i = 0; i < 8; ++i) mouse(menu, QEvent::MouseMove, Qt::NoButton, b);
            mouse(menu, QEvent::MouseButtonRelease, b, Qt::NoButton);
            QTimer::singleShot(20, &menu, [&menu] { menu.close(); });
        });
        EXPECT_EQ(m.Popup("top", f, QPoint(5, 5)), kPopupDismissed) << b;
    }
    OnShownMenu([&](QMenu& menu) {
        mouse(menu, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        mouse(menu, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        QTimer::singleShot(20, &menu, [&menu] { menu.close(); });
    });
    EXPECT_EQ(m.Popup("top", f, QPoint(5, 5)), "Alpha");
}

TEST(Metrics, TestLayoutOverridesTheScreenAndGivesTheFrames) {
    Runtime rt;
    rt.SetMetrics(ScreenMetrics::TestLayout());
    const ScreenMetrics m = rt.Metrics();
    EXPECT_EQ(m, (ScreenMetrics{1024, 768, 320, 240, 4, 4, 19, 19}));
    EXPECT_EQ(rt.ScreenSize(), QSize(1024, 768));
    Form& sizable = rt.LoadForm(Described("F2", QSize(471, 520), true, Border::Sizable));
    Form& bare = rt.LoadForm(Described("F4", QSize(366, 124), false, Border::None));
    EXPECT_EQ(sizable.ClientSize(), QSize(463, 493));
    EXPECT_EQ(sizable.ClientOffset(), QPoint(4, 23));
    EXPECT_EQ(bare.ClientSize(), QSize(366, 124));
    sizable.SetOuterSize(411, 520);
    EXPECT_EQ(sizable.ClientSize(), QSize(403, 493));
    EXPECT_EQ(sizable.OuterSize(), QSize(411, 520));
    EXPECT_GE(sizable.Canvas().Width(), 463);  // the surface never shrinks
    bare.SetOuterSize(0, 0);                     // a zero-size window stays zero for the program
    EXPECT_EQ(bare.ClientSize(), QSize(0, 0));
    bare.Show();  // shows no pixel, yet stays a shown window: sizing it shows
    EXPECT_TRUE(bare.Visible());  // nothing anew to the window manager
    EXPECT_TRUE(bare.Widget()->isVisible());
    bare.SetOuterSize(200, 64);
    EXPECT_TRUE(bare.Widget()->isVisible());
    bare.SetOuterSize(0, 0);
    EXPECT_TRUE(bare.Widget()->isVisible());

    rt.SetMetrics(std::nullopt);
    const ScreenMetrics live = rt.Metrics();
    EXPECT_GT(live.width, 0);
    EXPECT_GT(live.widthMm, 0);
    EXPECT_GT(live.captionCy, 0);
    EXPECT_GT(live.menuCy, 0);
}

// The caret is drawn by us over the window's picture, inverting it; the
// picture itself keeps its pixels.
TEST(Caret, InvertsWhatLiesUnderItWhileShown) {
    Runtime rt;
    Form& f = rt.LoadForm(Described("F", QSize(100, 80), false, Border::None));
    f.SetBackColor(kWhite);
    f.Cls();
    f.ShowCaret();  // no caret yet: nothing
    EXPECT_FALSE(f.CaretShown());
    Surface bitmap(2, 3, kWhite);
    bitmap.SetPixel(1, 2, kBlack);  // black bits leave the pixel alone
    f.CreateCaret(bitmap);
    f.SetCaretPos(64, 24);
    EXPECT_FALSE(f.CaretShown());  // a new caret starts hidden
    f.ShowCaret();
    const Surface shown = f.Shown();
    EXPECT_EQ(shown.Pixel(64, 24), kBlack);
    EXPECT_EQ(shown.Pixel(65, 25), kBlack);
    EXPECT_EQ(shown.Pixel(65, 26), kWhite);
    EXPECT_EQ(shown.Pixel(66, 24), kWhite);
    EXPECT_EQ(f.Canvas().Pixel(64, 24), kWhite);
    f.HideCaret();
    EXPECT_EQ(f.Shown().Pixel(64, 24), kWhite);
    f.CreateCaret(1, 14);  // a solid block
    f.ShowCaret();
    EXPECT_EQ(f.CaretSize(), QSize(1, 14));
    EXPECT_EQ(f.Shown().Pixel(64, 37), kBlack);
    EXPECT_EQ(f.Shown().Pixel(64, 38), kWhite);
}

TEST(Cursors, IconFilesLoadAndBadOnesAreRunTimeErrors) {
    QTemporaryDir dir;
    const std::string ico = (dir.path() + "/eraser.ico").toStdString();
    QImage art(32, 32, QImage::Format_ARGB32);
    art.fill(Qt::red);
    ASSERT_TRUE(art.save(QString::fromStdString(ico), "ICO"));
    const IconCursor c = IconCursor::Load(ico);
    EXPECT_EQ(c.Size(), QSize(32, 32));
    EXPECT_EQ(c.Cursor().hotSpot(), QPoint(16, 16));
    Runtime rt;
    Form& f = rt.LoadForm(Described("F", QSize(100, 80)));
    f.SetCursor(c);
    EXPECT_EQ(f.Cursor(), CursorShape::Custom);
    f.SetCursor(CursorShape::Busy);
    EXPECT_EQ(f.Widget()->cursor().shape(), Qt::WaitCursor);

    // A cursor file (type 2) gives its own hot spot where an icon has
    // planes and bit count.
    std::string bytes;
    {
        std::ifstream in(ico, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[2] = 2;
    bytes[10] = 3, bytes[11] = 0, bytes[12] = 5, bytes[13] = 0;
    const std::string cur = (dir.path() + "/eraser-cursor.ico").toStdString();
    std::ofstream(cur, std::ios::binary) << bytes;
    const IconCursor hot = IconCursor::Load(cur);
    EXPECT_EQ(hot.Size(), QSize(32, 32));
    EXPECT_EQ(hot.HotSpot(), QPoint(3, 5));

    const std::string bad = (dir.path() + "/bad.ico").toStdString();
    std::ofstream(bad) << "BM not an icon at all, just some bytes";
    EXPECT_EQ(ErrorOf([&] { IconCursor::Load(bad); }), error::kInvalidPicture);
    // Beyond the caller's limit the file is refused unread; a folder is no file.
    EXPECT_EQ(ErrorOf([&] { IconCursor::Load(ico, 21); }), error::kInvalidPicture);
    EXPECT_EQ(ErrorOf([&] { IconCursor::Load(dir.path().toStdString()); }), error::kFileNotFound);
}

// A notice shown beside the window the user works in takes no focus; the
// same form as a dialog takes it again (its native window too).
TEST(Forms, AFormThatTakesNoFocusIsShownWithoutActivationUntilItTakesItAgain) {
    Runtime rt;
    Form& f = rt.LoadForm(Described("MES_BOX", QSize(370, 100)));
    auto noActivation = [&] {
        const QWindow* w = f.Widget()->windowHandle();
        return w && w->flags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
               w->property("_q_showWithoutActivating").toBool();
    };
    f.SetTakesFocus(false);
    f.Show();
    EXPECT_TRUE(noActivation());
    EXPECT_EQ(f.Widget()->focusPolicy(), Qt::NoFocus);
    f.Hide();
    f.SetTakesFocus(true);
    f.Show();
    EXPECT_TRUE(f.TakesFocus());
    const QWindow* w = f.Widget()->windowHandle();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(w->property("_q_showWithoutActivating").toBool());
}

// A control given the keyboard focus gets the keys: its form is activated,
// also when another window of the program is the active one.
TEST(Forms, AControlGivenTheFocusActivatesItsForm) {
    Runtime rt;
    Form& main = rt.LoadForm(Described("MAINFORM", QSize(200, 150)));
    Form& dialog = rt.LoadForm(DialogWithField());
    dialog.Show();
    main.Show();
    main.SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), main.Widget());
    dialog.ControlNamed("EDIT1").SetFocus();
    for (int i = 0; i < 20 && QApplication::activeWindow() != dialog.Widget(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), dialog.Widget());
    EXPECT_TRUE(dialog.ControlNamed("EDIT1").HasFocus());
}

// The main window's shape: a body and a tab with a gap between them.
TEST(Regions, EvenOddPolygonGivesTheVisibleShape) {
    Runtime rt;
    Form& f = rt.LoadForm(Described("MAINFORM", QSize(411, 520)));
    EXPECT_TRUE(f.RegionContains(QPoint(2, 2)));
    f.SetRegion({{44, 0}, {44, 264}, {40, 264}, {40, 120}, {0, 120}, {0, 408}, {40, 408}, {40, 264},
                 {44, 264}, {44, 519}, {410, 519}, {410, 0}});
    const std::pair<QPoint, bool> cases[] = {
        {{100, 10}, true}, {{20, 200}, true}, {{42, 200}, false}, {{20, 100}, false},
        {{20, 420}, false}, {{44, 5}, true}, {{500, 5}, false}};
    for (const auto& [p, inside] : cases) EXPECT_EQ(f.RegionContains(p), inside) << p.x() << "," << p.y();
    f.SetRegion({});
    EXPECT_TRUE(f.RegionContains(QPoint(20, 100)));
}

TEST(Poll, WaitWithATimeoutReturnsWithoutInput) {
    Runtime rt;
    rt.WaitForInput(5);  // returns: nothing comes, the timer ends the wait
    SUCCEED();
}

TEST(Surfaces, StretchLinesAndFrames) {
    Surface src(2, 2);
    src.SetPixel(0, 0, Rgb(255, 0, 0));
    src.SetPixel(1, 1, Rgb(0, 0, 255));
    Surface dst(10, 10, kBlack);
    dst.StretchBlit(src, 0, 0, 2, 2, 2, 2, 4, 4);
    EXPECT_EQ(dst.Pixel(2, 2), Rgb(255, 0, 0));
    EXPECT_EQ(dst.Pixel(3, 3), Rgb(255, 0, 0));
    EXPECT_EQ(dst.Pixel(5, 5), Rgb(0, 0, 255));
    EXPECT_EQ(dst.Pixel(4, 2), kWhite);
    EXPECT_EQ(dst.Pixel(6, 6), kBlack);
    dst.StretchBlit(src, 0, 0, 2, 2, 8, 8, 6, 6);  // clipped at the target's edge
    EXPECT_EQ(dst.Pixel(9, 9), Rgb(255, 0, 0));

    Surface l(10, 10, kWhite);
    l.Line(1, 1, 5, 1, kBlack);
    EXPECT_EQ(l.Pixel(4, 1), kBlack);
    EXPECT_EQ(l.Pixel(5, 1), kWhite);  // the end point stays
    l.Line(-5, 8, 20, 8, PaletteColor(1));
    EXPECT_EQ(l.Pixel(0, 8), Rgb(128, 128, 128));
    EXPECT_EQ(l.Pixel(9, 8), Rgb(128, 128, 128));
    Surface r(6, 6, kWhite);
    r.FrameRect(5, 5, 0, 0, kBlack);
    EXPECT_EQ(r.Pixel(0, 5), kBlack);
    EXPECT_EQ(r.Pixel(5, 0), kBlack);
    EXPECT_EQ(r.Pixel(1, 1), kWhite);
    r.EnsureSize(8, 4);
    EXPECT_EQ(r.Width(), 8);
    EXPECT_EQ(r.Height(), 6);
    EXPECT_EQ(r.Pixel(5, 5), kBlack);
    EXPECT_EQ(PaletteColor(15), kWhite);
    EXPECT_EQ(PaletteColor(16), kBlack);
}

// A window's surface keeps its listener when a picture is assigned to it,
// and a copy of it does not take the listener along (it would outlive it).
TEST(Surfaces, ListenersStayWithTheirOwner) {
    Surface owned(4, 4);
    int changes = 0;
    owned.SetChangeListener([&](const QRect&) { ++changes; });
    Surface copy = owned;
    copy.SetPixel(1, 1, kBlack);
    Surface moved = std::move(copy);
    moved.SetPixel(1, 1, kBlack);
    EXPECT_EQ(changes, 0);
    owned = Surface(6, 6, kBlack);
    owned.SetPixel(5, 5, kWhite);
    EXPECT_EQ(changes, 2);
    owned = moved;
    EXPECT_EQ(changes, 3);
}
