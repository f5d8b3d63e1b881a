// Every fixed text of the forms and pictures, laid out in the fonts that
// the running program gives its windows (and the pictures theirs), fits
// the box it is drawn into.
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "app_fixture.h"
#include "pictures.h"
#include "platform/window/cell_text.h"

namespace inkmoor::shell::testing {
namespace {

using FixedTexts = ShellTest;

TEST_F(FixedTexts, EveryFixedTextOfTheFormsAndPicturesFitsItsBox) {
    ASSERT_EQ(StartUp(), -1);
    // A text drawn at x in the font of a form (its face as start-up set
    // it, at the size and weight of the drawing step) must end before
    // `right`.
    struct Placed {
        int form;
        const char* text;
        int x, size;
        bool bold;
        int right;
    };
    const int panel = 370 - Form(kMesBox).FrameExtra().width();   // information panel's client width
    const int dialog = 420 - Form(kMesBox).FrameExtra().width();  // character dialog's
    const Placed placed[] = {
        // The two-option window: the captions in the frame picture's title
        // band, the prompt in the opening of the group frame's top edge,
        // the options inside the group frame.
        {kForm5, "UpLoad Device の選択", 8, 12, false, 211},
        {kForm5, "Copy モードの選択", 8, 12, false, 211},
        {kForm5, "保存 モードの選択", 8, 12, false, 211},
        {kForm5, "いずれかを選択してください。", 32, 12, false, 162},
        {kForm5, "ａｉｒｐｅｎ", 64, 15, false, 198},
        {kForm5, "Ｔｅｃｈｎｏｔｅ", 64, 15, false, 198},
        {kForm5, "テキストモードでCopy", 64, 13, false, 198},
        {kForm5, "グラフィックモードでCopy", 64, 13, false, 198},
        {kForm5, "テキストモードで保存", 64, 13, false, 198},
        {kForm5, "グラフィックモードで保存", 64, 13, false, 198},
        // The information panel, the busy notices and the character dialog.
        {kMesBox, "クリック＆ドラッグにより登録文字領域 （１文字又は２文字） ", 60, 13, false, panel},
        {kMesBox, "を指定して下さい。", 60, 13, false, panel},
        {kMesBox, "    メモリユニットを消去中です。しばらくお待ち下さい。", 60, 13, false, panel},
        {kMesBox, "     ＵＰ ＬＯＡＤ 中 です。しばらくお待ち下さい。", 60, 13, false, panel},
        {kMesBox, "上記の文字パターンに対応する「文字」を入力して下さい。", 60, 13, false, dialog},
        // The chooser's title over its 164-pixel band.
        {kForm12, "何れかを選択して下さい ！", 7, 13, true, 164},
        // A page index row of the browser (160 pixels), at its widest.
        {kForm7, "2026／12／31", 40, 15, false, 160},
        {kForm7, "Page9999", 56, 15, false, 160},
    };
    for (const Placed& p : placed) {
        platform::TextStyle style = Form(p.form).Font();
        style.size = p.size;
        style.bold = p.bold;
        const int end = p.x + platform::CellFont::TextWidth(p.text, style);
        EXPECT_LE(end, p.right) << p.text << " (form " << p.form << ")";
    }

    // The panel's buttons draw their captions in the window system's font.
    for (int i = 1; i <= 2; ++i) {
        const auto* button = qobject_cast<const QPushButton*>(app_->Shell().mesBoxButtons[i]->Widget());
        ASSERT_NE(button, nullptr);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), inside.width()) << button->text().toStdString();
    }

    // The pictures' own texts.
    for (const pictures::PictureText& t : pictures::PictureTexts())
        EXPECT_LE(t.x + platform::CellFont::TextWidth(t.text, t.style), t.boxRight) << t.picture << ": " << t.text;
}

}  // namespace
}  // namespace inkmoor::shell::testing
