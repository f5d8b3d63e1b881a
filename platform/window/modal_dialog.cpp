#include "platform/window/modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The dialogs open, the innermost last.
std::vector<QPointer<QDialog>>& OpenDialogs() {
    static std::vector<QPointer<QDialog>> open;
    return open;
}

std::function<void()>& Opening() {
    static std::function<void()> act;
    return act;
}

}  // namespace

void LowerPopups() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::ToolTip) w->lower();
}

void SetModalDialogOpening(std::function<void()> act) { Opening() = std::move(act); }

int RunModalDialog(QDialog& dialog) {
    if (Opening()) Opening()();
    // Modal by the program's own rule (see the runtime's input filter), not
    // by the window system's.
    dialog.setWindowModality(Qt::NonModal);
    // Owned by the window it answers for, so that the window system keeps
    // it in front of that window.
    QWidget* owner = QApplication::activeWindow();
    if (!dialog.parentWidget() && owner && owner != &dialog) {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(owner->windowHandle());
    }
    LowerPopups();
    OpenDialogs().emplace_back(&dialog);
    struct Closed {
        ~Closed() { OpenDialogs().pop_back(); }
    } closed;
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (dialog.isVisible()) loop.exec(QEventLoop::DialogExec);
    return dialog.result();
}

bool ModalDialogOpen() { return !OpenDialogs().empty(); }

void BringModalDialogForward() {
    if (OpenDialogs().empty()) return;
    QPointer<QDialog> dialog = OpenDialogs().back();
    // After the activation under way, which would otherwise have the last word.
    QTimer::singleShot(0, dialog, [dialog] {
        if (!dialog || !dialog->isVisible()) return;
        dialog->raise();
        dialog->activateWindow();
    });
}

}  // namespace platform
