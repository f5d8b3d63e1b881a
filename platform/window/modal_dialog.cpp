#include "platform/window/modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <set>
#include <utility>
#include <vector>

#include "server_input.h"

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

// Enter and Escape answer a box at their release, not at their press: the
// box stays up while the key is down, so that the key's repeats and its
// release reach the box, not the windows left when it goes. Otherwise the
// key, still down as the box goes, repeats into those windows (its Enter
// closes at once every menu opened meanwhile), and a release sent to the
// box by its window's name finds the box gone and leaves the key down in
// the window system for good. A key pressed before the box came up
// answers nothing.
class AnswerKeysAtRelease : public QObject {
public:
    explicit AnswerKeysAtRelease(QDialog& dialog) : dialog_(dialog) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~AnswerKeysAtRelease() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (replaying_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)) return false;
        auto* widget = qobject_cast<QWidget*>(obj);
        if (!widget || (widget != &dialog_ && !dialog_.isAncestorOf(widget))) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Escape) return false;
        if (e->type() == QEvent::KeyPress) {
            if (!k->isAutoRepeat()) pressed_.insert(k->key());
            return true;
        }
        // A key held down repeats as releases and presses in pairs, which
        // the window system may not mark as repeats: still down, it is held.
        if (k->isAutoRepeat() || ServerKeyDown(k->nativeScanCode()) || pressed_.erase(k->key()) == 0) return true;
        // The press now, where it would have gone.
        QKeyEvent press(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        replaying_ = true;
        QCoreApplication::sendEvent(widget, &press);
        replaying_ = false;
        return true;
    }

private:
    QDialog& dialog_;
    std::set<int> pressed_;  // answering keys pressed in the box and not released yet
    bool replaying_ = false;
};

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
    AnswerKeysAtRelease keys(dialog);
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
