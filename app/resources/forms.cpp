/*
 * Builds the form descriptions and the command menu in code and hands them out by name or, for
 * forms, by index. The small builders fill one description from a line of arguments; BuildForms
 * and BuildMainMenu put these together into whole tables. A table is built on the first lookup
 * that needs it and then stays unchanged until the program ends, so callers may keep the
 * references they get. A lookup that finds nothing ends in NotFound, which throws.
 */
#include "inkmoor/forms.h"

#include <string>

#include "platform/window/runtime_error.h"

namespace inkmoor {

namespace {

using platform::Border;
using platform::ControlKind;
using platform::ControlSpec;
using platform::FontSpec;
using platform::FormSpec;
using platform::MenuItemSpec;
using platform::MenuSpec;

// The frames of the descriptions.
enum class Frame {
    // Describe turns each of these into the border, caption bar and system menu settings of a
    // FormSpec; a new value needs its own case there.
    CaptionFixed,         // caption bar, system menu, fixed border
    CaptionSizable,       // caption bar, system menu, sizable border
    CaptionNoMenu,        // caption bar without system menu, fixed border
    CaptionNoMenuDialog,  // caption bar without system menu, dialog frame
    DialogNoCaption,      // dialog frame, no caption bar
    Borderless,
};

// Splits the design rectangle into the window's position and its size. The size is that of the
// whole window with its frame, not of the client area: MAINFORM is 444 by 595 outside, which
// leaves 436 by 568 inside with 4-pixel borders and a 19-pixel caption.
FormSpec Describe(const char* name, const char* caption, Frame frame, bool min_box, bool max_box, const char* icon,
                  QRect design, FontSpec font) {
    FormSpec f;
    f.name = name;
    f.caption = caption;
    f.position = design.topLeft();
    f.outer = design.size();
    // The canvas gets the full outer size, so on a framed form it is larger than the client area
    // at design size.
    f.canvas = design.size();
    f.minimize_box = min_box;
    f.maximize_box = max_box;
    f.icon = icon;
    f.font = std::move(font);
    // Only departures from the defaults of FormSpec are set, which is why CaptionFixed has nothing
    // to do. A change of those defaults would change the forms here too.
    switch (frame) {
        case Frame::CaptionFixed: break;
        case Frame::CaptionSizable: f.border = Border::Sizable; f.resizable = true; break;
        case Frame::CaptionNoMenu: f.system_menu = false; break;
        case Frame::CaptionNoMenuDialog: f.system_menu = false; f.border = Border::Dialog; break;
        case Frame::DialogNoCaption: f.caption_bar = false; f.system_menu = false; f.border = Border::Dialog; break;
        case Frame::Borderless: f.caption_bar = false; f.system_menu = false; f.border = Border::None; break;
    }
    return f;
}

// Geometry is relative to the client area of the form, unlike the screen position given to
// Describe. The control starts out visible unless the last argument says otherwise, and black on
// white in either case.
ControlSpec Control(const char* name, ControlKind kind, const char* caption, QRect design, FontSpec font,
                    bool visible = true) {
    ControlSpec c;
    c.name = name;
    c.kind = kind;
    c.caption = caption;
    c.rect = design;
    c.font = std::move(font);
    c.visible = visible;
    c.foreColor = platform::kBlack;
    c.backColor = platform::kWhite;
    return c;
}

const FontSpec kUiGothic12{"MS UI Gothic", 12}, kUiGothic14{"MS UI Gothic", 14};
const FontSpec kPGothic12{"ＭＳ Ｐゴシック", 12}, kPGothic14{"ＭＳ Ｐゴシック", 14};

// The index is written out with each form because it is not the position in the list: 11, 13 and
// 14 are not used, so FORM12 stands at position 10 and WORK at position 11. Names and indices must
// stay unique, since the lookups return the first match.
std::vector<FormResourceEntry> BuildForms() {
    std::vector<FormResourceEntry> forms;
    // The main window: the text page, the command strip and the page browser.
    FormSpec main = Describe("MAINFORM", "    認識結果及び図形描画ウィンドウ", Frame::CaptionFixed, true, false, "DSP",
                             QRect(424, 102, 444, 595), {"MS UI Gothic", 12});
    // The controls have to be in place before push_back, which stores a copy of the description; a
    // later change to the local variable would not reach the table. PICTURE2 is the one control
    // that starts hidden.
    main.controls = {
        Control("PICTURE1", ControlKind::Picture, "", QRect(0, 112, 40, 288), kPGothic14),
        Control("PICTURE2", ControlKind::Picture, "", QRect(112, 24, 232, 440), kPGothic14, false),
    };
    forms.push_back({1, main});
    // The handwriting window with its tool strip.
    FormSpec view = Describe("FORM2", "手書き文字表示又は入力ウィンドウ", Frame::CaptionSizable, true, true, "INPUT",
                             QRect(307, 146, 440, 580), {"ＭＳ ゴシック", 14});
    // The strip is 1024 pixels wide on a form designed 440 wide: the window is sizable, and the
    // strip still reaches across when it is widened.
    view.controls = {Control("PICTURE3", ControlKind::Picture, "", QRect(0, 0, 1024, 28), kPGothic14)};
    forms.push_back({2, view});
    forms.push_back({3, Describe("FORM3", "", Frame::DialogNoCaption, false, false, "", QRect(132, 160, 80, 80),
                                 {"MS UI Gothic", 14})});
    forms.push_back({4, Describe("FORM4", "準備中", Frame::Borderless, false, false, "", QRect(168, 157, 440, 620),
                                 {"MS UI Gothic", 20})});
    forms.push_back({5, Describe("FORM5", "", Frame::Borderless, false, false, "", QRect(132, 174, 213, 135),
                                 {"MS UI Gothic", 21})});
    forms.push_back({6, Describe("FORM6", "", Frame::Borderless, false, false, "", QRect(110, 145, 200, 64),
                                 {"FixedSys", 18})});
    forms.push_back({7, Describe("FORM7", "FORM7", Frame::CaptionNoMenu, false, false, "", QRect(292, 226, 400, 300),
                                 {"MS UI Gothic", 24})});
    forms.push_back({8, Describe("FORM8", "FORM8", Frame::Borderless, false, false, "", QRect(110, 145, 400, 120),
                                 {"ＭＳ Ｐゴシック", 24})});
    forms.push_back({9, Describe("FORM9", "全画面表示", Frame::CaptionSizable, true, true, "ICHIRAN1",
                                 QRect(110, 145, 648, 466), {"ＭＳ ゴシック", 24})});
    // The information panel and character-entry dialog.
    FormSpec box = Describe("MES_BOX", "", Frame::CaptionNoMenuDialog, false, false, "", QRect(350, 270, 420, 140),
                            {"MS UI Gothic", 14});
    // CHECK1 starts at y 140, which is the whole outer height of the box, so it lies below the
    // client area and comes into view only if the box is made taller.
    box.controls = {
        Control("BUTTON1", ControlKind::Button, "O K", QRect(196, 63, 56, 24), kUiGothic12),
        Control("BUTTON2", ControlKind::Button, "ｷｬﾝｾﾙ ", QRect(287, 63, 56, 24), kUiGothic12),
        Control("CHECK1", ControlKind::CheckBox, "次はこのメッセージを表示しない", QRect(112, 140, 14, 14), kUiGothic12),
        Control("EDIT1", ControlKind::Edit, "", QRect(98, 63, 48, 21), kPGothic12),
    };
    forms.push_back({10, box});
    forms.push_back({12, Describe("FORM12", "", Frame::Borderless, false, false, "", QRect(100, 200, 172, 56),
                                  {"MS UI Gothic", 24})});
    forms.push_back({15, Describe("WORK", "WORK", Frame::CaptionSizable, true, false, "", QRect(13, 39, 760, 585),
                                  {"ＭＳ ゴシック", 16})});
    return forms;
}

// The two flags are the state the item starts with: enabled first, then checked. Left out, they
// give an item that can be chosen and has no check mark.
MenuItemSpec Item(const char* name, const char* caption, int id, bool enabled = true, bool checked = false) {
    MenuItemSpec i;
    i.name = name;
    i.caption = caption;
    i.id = id;
    i.enabled = enabled;
    i.checked = checked;
    return i;
}

// A separator has a name of its own, so it can be looked up like a command, but it gets neither
// caption nor id.
MenuItemSpec Separator(const char* name) {
    MenuItemSpec s;
    s.name = name;
    s.separator = true;
    return s;
}

// The entry that opens a submenu. It sets no id, because choosing it only opens the items it
// holds; those are taken by value and moved in, so popups can be nested in one expression.
MenuItemSpec Popup(const char* name, const char* caption, std::vector<MenuItemSpec> items, bool enabled = true) {
    MenuItemSpec p;
    p.name = name;
    p.caption = caption;
    p.enabled = enabled;
    p.items = std::move(items);
    return p;
}

// The command menu of the handwriting window, as the program starts it
// before it sets its own state.
MenuSpec BuildMainMenu() {
    MenuSpec m;
    m.name = "MENU";
    // The ids run from 256 to 266 in the order of the commands, counting through the submenus and
    // passing over popups and separators. Commands given false start disabled, and "idou" alone
    // starts checked. Item names must be unique across the submenus too, as a command is addressed
    // by its bare name.
    m.items = {Popup("allmenu", "全メニュー",
                     {
                         Item("recog", "認識(&I)", 256, false),
                         Separator("sep1"),
                         Item("copy", "コピー(&C)", 257, false),
                         Separator("sep11"),
                         Popup("rotate", "回転(&R)",
                               {
                                   Item("r90", "時計回りに９０゜回転(&L)", 258),
                                   Separator("sep20"),
                                   Item("r180", "時計回りに１８０゜回転(&R)", 259),
                                   Separator("sep21"),
                                   Item("r270", "時計回りに２７０゜回転(&M)", 260),
                               }),
                         Separator("sep2"),
                         Popup("clickadrag", "クリック＆ドラッグ(&D)",
                               {
                                   Item("idou", "移動(&M)", 261, true, true),
                                   Separator("sep30"),
                                   Item("tablet", "タブレット入力(&T)", 262),
                                   Separator("sep31"),
                                   Item("entry", "文字パターン登録(&E)", 263, false),
                                   Separator("sep32"),
                                   Item("Debug", "Debug", 264, false),
                               }),
                         Separator("sep3"),
                         Item("clear", "クリアー(&A)", 265, false),
                         Separator("sep4"),
                         Item("save", "保存(&S)", 266, false),
                     })};
    return m;
}

// Being noreturn, it lets the lookups end with this call and no return value. The requested name
// goes into the message.
[[noreturn]] void NotFound(std::string_view what) {
    throw platform::RuntimeError(platform::error::kResourceNotFound, "no resource " + std::string(what));
}

}  // namespace

// The static local is filled once, on the first call, also when several threads arrive together.
// Both form lookups search this one table, so their references point into it.
const std::vector<FormResourceEntry>& FormResources() {
    static const std::vector<FormResourceEntry> forms = BuildForms();
    return forms;
}

// Goes through SameName, so "form2" finds FORM2; an unknown name such as "FORM11" throws.
const platform::FormSpec& FormResource(std::string_view name) {
    for (const FormResourceEntry& e : FormResources())
        if (platform::SameName(e.spec.name, name)) return e.spec;
    NotFound(name);
}

// Compares the stored index instead of subscripting the list, so a gap such as 11 throws and does
// not yield a neighbouring form.
const platform::FormSpec& FormResourceAt(int index) {
    for (const FormResourceEntry& e : FormResources())
        if (e.index == index) return e.spec;
    NotFound("form " + std::to_string(index));
}

// There is one menu, so the lookup is a single name comparison. The caller gets the template
// state; a menu object made from it carries the later changes.
const platform::MenuSpec& MenuResource(std::string_view name) {
    static const MenuSpec menu = BuildMainMenu();
    if (!platform::SameName(menu.name, name)) NotFound(name);
    return menu;
}

}  // namespace inkmoor
