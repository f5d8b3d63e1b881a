// For the test under a window manager: the main window and WORK as the
// application makes them, WORK shown as with a page's layout log while
// another window has the focus, then the main window activated as the
// caret's placement after a recognition activates it. Prints "ready" once
// that is done and serves the windows until standard input closes.
#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

#include "engine/work_window.h"
#include "inkmoor/forms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::Runtime rt;
    platform::Form& main = rt.LoadForm(inkmoor::FormResource("MAINFORM"));
    platform::Form& view = rt.LoadForm(inkmoor::FormResource("FORM2"));
    platform::Form& work = rt.LoadForm(inkmoor::FormResource("WORK"));
    inkmoor::engine::WorkWindow::OwnBy(work, main);
    main.Show();
    view.Show();
    auto settle = [] {
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
            usleep(20000);
        }
    };
    view.SetFocus();  // 認識 clicked on the tool strip
    settle();
    inkmoor::engine::WorkWindow trace(rt, work);
    trace.Show();
    trace.Clear();
    trace.Print("\x82\xa0");  // the layout log: あ
    settle();
    main.SetFocus();  // the caret after the page's last character
    settle();
    std::puts("ready");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (read(STDIN_FILENO, &c, 1) <= 0) app.quit();
    });
    return app.exec();
}
