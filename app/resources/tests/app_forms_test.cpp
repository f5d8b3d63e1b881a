/*
 * Checks the form and menu descriptions by loading them into a real forms runtime and comparing
 * the result with tables written out by hand. The expected values repeat the resource definitions
 * on purpose, so a change to a form or menu item has to be made in both places. Windows are
 * created on Qt's offscreen platform, so no display is needed, and popup choices come from a
 * responder set by the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "inkmoor/forms.h"
#include "platform/window/runtime_error.h"

using platform::ControlKind;

namespace {

// Gives the number of the runtime error that the call throws, or 0 when it throws nothing.
// Exceptions of other types pass through and fail the test.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace

// Every form of the start-up table loads, hidden, with its design geometry;
// the client area follows from the frame under the test layout's metrics.
TEST(AppForms, EveryFormLoadsWithItsFrameAndGeometry) {
    platform::Runtime rt;
    // The metrics are set before a form is loaded, since the client sizes expected below depend on
    // them.
    rt.SetMetrics(platform::ScreenMetrics::TestLayout());  // 4-pixel borders, 19-pixel caption
    struct Case {
        int index;
        const char* name;
        QRect design;
        QSize client;
        const char* caption;
    };
    // The client column is the design size less the frame. FORM7 has borders and a caption: 400 -
    // 2 * 4 = 392 and 300 - 2 * 4 - 19 = 273. FORM3 has borders only, so 80 becomes 72 both ways;
    // a borderless form such as FORM5 keeps its full size.
    const Case cases[] = {
        {1, "MAINFORM", {424, 102, 444, 595}, {436, 568}, "    認識結果及び図形描画ウィンドウ"},
        {2, "FORM2", {307, 146, 440, 580}, {432, 553}, "手書き文字表示又は入力ウィンドウ"},
        {3, "FORM3", {132, 160, 80, 80}, {72, 72}, ""},
        {4, "FORM4", {168, 157, 440, 620}, {440, 620}, "準備中"},
        {5, "FORM5", {132, 174, 213, 135}, {213, 135}, ""},
        {6, "FORM6", {110, 145, 200, 64}, {200, 64}, ""},
        {7, "FORM7", {292, 226, 400, 300}, {392, 273}, "FORM7"},
        {8, "FORM8", {110, 145, 400, 120}, {400, 120}, "FORM8"},
        {9, "FORM9", {110, 145, 648, 466}, {640, 439}, "全画面表示"},
        {10, "MES_BOX", {350, 270, 420, 140}, {412, 113}, ""},
        {12, "FORM12", {100, 200, 172, 56}, {172, 56}, ""},
        {15, "WORK", {13, 39, 760, 585}, {752, 558}, "WORK"},
    };
    // The rows are looked up by index, so without this count a form added to the resources but not
    // to the table would go unnoticed.
    ASSERT_EQ(inkmoor::FormResources().size(), std::size(cases));
    for (const Case& c : cases) {
        const platform::FormSpec& spec = inkmoor::FormResourceAt(c.index);
        EXPECT_EQ(spec.name, c.name);
        platform::Form& f = rt.LoadForm(spec);
        EXPECT_FALSE(f.Visible()) << c.name;
        EXPECT_EQ(f.Position(), c.design.topLeft()) << c.name;
        EXPECT_EQ(f.OuterSize(), c.design.size()) << c.name;
        EXPECT_EQ(f.ClientSize(), c.client) << c.name;
        EXPECT_EQ(f.Caption(), c.caption) << c.name;
    }
    // Frames that the program relies on.
    EXPECT_FALSE(inkmoor::FormResource("MAINFORM").resizable);
    EXPECT_TRUE(inkmoor::FormResource("MAINFORM").minimize_box);
    EXPECT_FALSE(inkmoor::FormResource("MAINFORM").maximize_box);
    // Lower case on purpose: the lookup must ignore case.
    EXPECT_TRUE(inkmoor::FormResource("form2").resizable);
    EXPECT_FALSE(inkmoor::FormResource("MES_BOX").system_menu);
    EXPECT_EQ(inkmoor::FormResource("FORM12").border, platform::Border::None);
    // 11 is a gap in the numbering, so both the name and the index must be refused.
    EXPECT_EQ(ErrorOf([] { inkmoor::FormResource("FORM11"); }), platform::error::kResourceNotFound);
    EXPECT_EQ(ErrorOf([] { inkmoor::FormResourceAt(11); }), platform::error::kResourceNotFound);
}

TEST(AppForms, ControlsHaveTheirKindsCaptionsAndVisibility) {
    platform::Runtime rt;
    platform::Form& main = rt.LoadForm(inkmoor::FormResource("MAINFORM"));
    platform::Form& box = rt.LoadForm(inkmoor::FormResource("mes_box"));
    platform::Form& view = rt.LoadForm(inkmoor::FormResource("FORM2"));
    // The page browser is drawn into while hidden; the command strip shows.
    platform::Control& strip = main.ControlNamed(std::string("picture") + "1");
    EXPECT_EQ(strip.Geometry(), QRect(0, 112, 40, 288));
    EXPECT_TRUE(strip.Visible());
    EXPECT_FALSE(main.ControlNamed("PICTURE2").Visible());
    // A hidden control must still have a canvas of its design size.
    EXPECT_EQ(main.ControlNamed("PICTURE2").Canvas().Width(), 232);
    EXPECT_EQ(view.ControlNamed("picture3").Geometry(), QRect(0, 0, 1024, 28));

    struct Case { const char* name; ControlKind kind; const char* text; QRect rect; };
    const Case cases[] = {
        {"BUTTON1", ControlKind::Button, "O K", {196, 63, 56, 24}},
        {"BUTTON2", ControlKind::Button, "ｷｬﾝｾﾙ ", {287, 63, 56, 24}},
        {"CHECK1", ControlKind::CheckBox, "次はこのメッセージを表示しない", {112, 140, 14, 14}},
        {"EDIT1", ControlKind::Edit, "", {98, 63, 48, 21}},
    };
    for (const Case& c : cases) {
        platform::Control& ctl = box.ControlNamed(c.name);
        EXPECT_EQ(ctl.Kind(), c.kind) << c.name;
        EXPECT_EQ(ctl.Text(), c.text) << c.name;
        EXPECT_EQ(ctl.Geometry(), c.rect) << c.name;
    }
}

// The command menu as the program finds it before it sets its own state,
// and its popup answering by name.
TEST(AppForms, MenuResourceHoldsTheCommandsWithTheirTemplateState) {
    platform::Menu menu(inkmoor::MenuResource("menu"));
    EXPECT_EQ(ErrorOf([] { inkmoor::MenuResource("MENU2"); }), platform::error::kResourceNotFound);
    const platform::MenuItemSpec& all = menu.Item("allmenu");
    std::vector<std::string> top;
    for (const auto& i : all.items) top.push_back(i.name);
    // Compares the whole list, so the order of the entries and the places of the separators count
    // as well.
    EXPECT_EQ(top, (std::vector<std::string>{"recog", "sep1", "copy", "sep11", "rotate", "sep2", "clickadrag", "sep3",
                                             "clear", "sep4", "save"}));
    struct Case { const char* name; int id; bool enabled; bool checked; };
    // The rows mix entries of the top level with entries inside the submenus, as both are found by
    // bare name. "debug" differs in case from the resource, and "rotate" has id 0 because it is a
    // popup.
    const Case cases[] = {
        {"recog", 256, false, false}, {"copy", 257, false, false}, {"r90", 258, true, false},
        {"r180", 259, true, false},   {"r270", 260, true, false},  {"idou", 261, true, true},
        {"tablet", 262, true, false}, {"entry", 263, false, false}, {"debug", 264, false, false},
        {"clear", 265, false, false}, {"save", 266, false, false}, {"rotate", 0, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu.Item(c.name).id, c.id) << c.name;
        EXPECT_EQ(menu.Enabled(c.name), c.enabled) << c.name;
        EXPECT_EQ(menu.Checked(c.name), c.checked) << c.name;
    }
    EXPECT_EQ(menu.Item("r270").caption, "時計回りに２７０゜回転(&M)");
    EXPECT_TRUE(menu.Item("sep32").separator);

    platform::Runtime rt;
    platform::Form& view = rt.LoadForm(inkmoor::FormResource("FORM2"));
    std::string answer;
    // The responder stands in for the user's choice. It reads answer by reference, so the loop can
    // change the choice between popups, and it must be taken out again before answer goes out of
    // scope.
    auto previous = platform::SetPopupResponder([&](const platform::PopupRequest&) { return answer; });
    // One choice for each outcome: "tablet" is enabled and comes back, "recog" exists but is
    // disabled, and "nothing" is no item at all; the last two count as a dismissed popup.
    for (const char* a : {"tablet", "recog", "nothing"}) {
        answer = a;
        const std::string got = menu.Popup("allmenu", view, QPoint(10, 40));
        EXPECT_EQ(got, answer == "tablet" ? "tablet" : platform::kPopupDismissed) << a;
    }
    // The template has this item disabled, so without this call the choice below would be
    // dismissed like "recog".
    menu.SetEnabled("Debug", true);
    answer = "DEBUG";
    EXPECT_EQ(menu.Popup("allmenu", view, QPoint(10, 40)), "Debug");  // the name as the resource spells it
    // The responder is global to the process; left in place, it would refer to a dead local
    // variable.
    platform::SetPopupResponder(previous);
}

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Forms need a living application object, so it is created before the tests run and outlasts
    // them.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
