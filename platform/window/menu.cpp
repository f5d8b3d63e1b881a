#include "platform/window/menu.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <utility>

#include "platform/window/forms.h"
#include "platform/window/runtime_error.h"

namespace platform {

namespace {

PopupResponder& Responder() {
    static PopupResponder responder;
    return responder;
}

MenuItemSpec* FindIn(std::vector<MenuItemSpec>& items, std::string_view name) {
    for (MenuItemSpec& item : items) {
        if (SameName(item.name, name)) return &item;
        if (MenuItemSpec* inner = FindIn(item.items, name)) return inner;
    }
    return nullptr;
}

// Whether `name` is an item that can be chosen in `items`: enabled, no
// separator, no submenu, reached through enabled submenus only. Gives the
// spelling of the description.
const MenuItemSpec* Choosable(const std::vector<MenuItemSpec>& items, std::string_view name) {
    for (const MenuItemSpec& item : items) {
        if (item.separator || !item.enabled) continue;
        if (item.IsPopup()) {
            if (const MenuItemSpec* inner = Choosable(item.items, name)) return inner;
        } else if (SameName(item.name, name)) {
            return &item;
        }
    }
    return nullptr;
}

// A popup chooses an entry only by a press made while it is up (or by a
// key): until such a press, the mouse's releases and its moves with a
// button held never reach the popup or its submenus. Those belong to the
// click that opened it, and a release over an entry (after a move with the
// button held, or by Qt's memory of an earlier popup's press) would
// choose that entry unseen.
class OpeningClickGuard : public QObject {
public:
    void Watch(QMenu& menu) {
        menu.installEventFilter(this);
        for (QMenu* sub : menu.findChildren<QMenu*>()) sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: pressed_ = true; return false;
            case QEvent::MouseButtonRelease: return !pressed_;
            case QEvent::MouseMove: return !pressed_ && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton;
            default: return false;
        }
    }

private:
    bool pressed_ = false;
};

void Fill(QMenu& menu, const std::vector<MenuItemSpec>& items) {
    for (const MenuItemSpec& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else if (item.IsPopup()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(item.caption));
            sub->setEnabled(item.enabled);
            Fill(*sub, item.items);
        } else {
            QAction* a = menu.addAction(QString::fromStdString(item.caption));
            a->setData(QString::fromStdString(item.name));
            a->setEnabled(item.enabled);
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
        }
    }
}

}  // namespace

Menu::Menu(const MenuSpec& spec) : spec_(spec) {}

MenuItemSpec& Menu::Item(std::string_view name) {
    if (MenuItemSpec* item = FindIn(spec_.items, name)) return *item;
    throw RuntimeError(error::kInvalidCall, "no menu item " + std::string(name));
}

const MenuItemSpec& Menu::Item(std::string_view name) const { return const_cast<Menu*>(this)->Item(name); }

bool Menu::Has(std::string_view name) const { return FindIn(const_cast<Menu*>(this)->spec_.items, name) != nullptr; }

std::string Menu::Popup(std::string_view popup, const Window& owner, QPoint at) const {
    const MenuItemSpec& sub = Item(popup);
    if (!sub.IsPopup()) throw RuntimeError(error::kInvalidCall, "menu item " + std::string(popup) + " is no popup");
    const QPoint screen = owner.MapToGlobal(at);
    std::string answer;
    if (Responder()) {
        answer = Responder()(PopupRequest{sub.name, screen, &sub.items});
    } else {
        OpeningClickGuard guard;
        QMenu menu;
        Fill(menu, sub.items);
        guard.Watch(menu);
        const QAction* chosen = menu.exec(screen);
        if (chosen) answer = chosen->data().toString().toStdString();
    }
    // The popup shown is offered as it stands, whatever its own entry in the
    // parent says; the submenus inside it count with their state.
    const MenuItemSpec* item = Choosable(sub.items, answer);
    return item ? item->name : kPopupDismissed;
}

PopupResponder SetPopupResponder(PopupResponder responder) { return std::exchange(Responder(), std::move(responder)); }

}  // namespace platform
