// Menus of the window programs: a menu object loaded from a menu
// description (a tree of named items), never shown as a menu bar; its
// submenus open as popups that answer with the chosen item's name. The
// items' enabled and checked marks are state that the program sets and
// reads by item name, without regard to case.
#pragma once

#include <QPoint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Window;

struct MenuItemSpec {
    std::string name;     // ASCII; looked up without regard to case
    std::string caption;  // UTF-8, '&' before the access key
    int id = 0;           // command id; 0 for popups and separators
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItemSpec> items;  // a popup's entries
    bool IsPopup() const { return !items.empty(); }
};

// A menu description: the top-level entries.
struct MenuSpec {
    std::string name;
    std::vector<MenuItemSpec> items;
};

// The answer of a popup that was dismissed without a choice.
inline const std::string kPopupDismissed = std::string(1, '\x1b');

// What a popup offers, for the responder of tests: the popup's entries as
// they stand (separators included).
struct PopupRequest {
    std::string popup;  // the name of the submenu shown
    QPoint screen;      // where it opens
    const std::vector<MenuItemSpec>* items = nullptr;
};

class Menu {
public:
    Menu() = default;
    explicit Menu(const MenuSpec& spec);

    // The item, submenu or separator of that name anywhere in the tree;
    // throws RuntimeError (error::kInvalidCall) when there is none.
    MenuItemSpec& Item(std::string_view name);
    const MenuItemSpec& Item(std::string_view name) const;
    bool Has(std::string_view name) const;

    void SetEnabled(std::string_view name, bool on) { Item(name).enabled = on; }
    void SetChecked(std::string_view name, bool on) { Item(name).checked = on; }
    bool Enabled(std::string_view name) const { return Item(name).enabled; }
    bool Checked(std::string_view name) const { return Item(name).checked; }

    // Opens the submenu `popup` at the client point `at` of `owner` and waits
    // for the choice: the chosen item's name as the description spells it,
    // or kPopupDismissed. Disabled items, and items of disabled submenus
    // inside the popup, cannot be chosen (the popup's own entry state is the
    // caller's to test). An entry is chosen by a key or by a press made while
    // the popup is up, never by the click that opened it. Window messages go
    // on being dispatched meanwhile (close requests are answered at once,
    // other events stay queued).
    std::string Popup(std::string_view popup, const Window& owner, QPoint at) const;

private:
    MenuSpec spec_;
};

// Replaces the popups by a function, for tests and headless runs; an empty
// function restores the real popup. The responder's answer goes through the
// same checks as a real choice: a name that is not an enabled item of the
// popup (at any depth, through enabled submenus) is taken as a dismissal.
// Returns the previous responder.
using PopupResponder = std::function<std::string(const PopupRequest&)>;
PopupResponder SetPopupResponder(PopupResponder responder);

}  // namespace platform
