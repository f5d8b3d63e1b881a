// The information panel: MES_BOX as a small notice with a title, an icon and
// up to two lines, shown where its caller says (or centred for a one-line
// busy notice) and left until something hides it.
#include "shell/app.h"

namespace inkmoor::shell {

void App::ShowBusyPanel() {
    const Point16 at = CentredOnScreen(shell_.metrics, 370, 100);
    shell_.infoPanelX = at.x;
    shell_.infoPanelY = at.y;
    shell_.infoLine2.clear();
    shell_.infoLine1Offset = 10;
    ShowInfoPanel();
    shell_.infoLine1Offset = 0;
}

void App::ShowInfoPanel() {
    platform::Form& panel = FormAt(kMesBox);
    panel.SetCaption(shell_.msgTitle);
    panel.Cls();
    panel.SetOuterSize(370, 100);
    panel.Move(shell_.infoPanelX, shell_.infoPanelY);
    shell_.mesBoxButtons[1]->Hide();
    shell_.mesBoxButtons[2]->Hide();
    shell_.mesBoxEdit[1]->Hide();
    panel.Font().color = platform::kBlack;
    panel.Print(60, 16 + shell_.infoLine1Offset, shell_.infoLine1);
    panel.Print(60, 36, shell_.infoLine2);
    panel.Canvas().Blit(shell_.bitmaps[4], 10, 13);
    // A notice: the window the writer works in keeps the focus.
    panel.SetTakesFocus(false);
    panel.Show();
}

}  // namespace inkmoor::shell
