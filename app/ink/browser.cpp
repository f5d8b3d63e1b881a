// The page browser PICTURE2, its tab half: the four category tabs, framed
// while the pointer is over one; a click shows that category's page list.
#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "ink/page_list.h"
#include "platform/window/message_box.h"

namespace inkmoor::ink {
namespace {

constexpr platform::ColorRef kGrey = platform::Rgb(128, 128, 128);

// The tab frame: its top and left edges in one colour, its right and bottom
// edges in another (as two polylines, their end points left out).
void DrawTabFrame(platform::Surface& s, int top, int bottom, platform::ColorRef topLeft, platform::ColorRef bottomRight) {
    const int t = top - 2, b = bottom + 2;
    s.Line(222, t, 6, t, topLeft);
    s.Line(6, t, 6, b, topLeft);
    s.Line(222, t, 222, b, bottomRight);
    s.Line(222, b, 6, b, bottomRight);
}

void OpenCategory(InkState& ink, InkEnv& env, int top, int bottom) {
    platform::Surface& s = env.picture2.Canvas();
    DrawTabFrame(s, top, bottom, platform::kBlack, platform::kWhite);
    while (env.runtime.Report(env.picture2).left) WaitForPointer(ink, env);
    DrawTabFrame(s, top, bottom, platform::kWhite, kGrey);
    if (ink.categoryFileCount[ink.browserTab] == 0) {
        const auto answer = platform::ShowMessageBox(
            {"アップロードファイルはありません。", "データ NON EXIST", platform::MsgButtons::Ok, platform::MsgIcon::None});
        env.msgAnswer = static_cast<std::uint8_t>(answer);
        return;
    }
    SwitchCategoryTab(ink, env, ink.browserTab);
}

void DrawLabel(InkEnv& env, int bitmap, int category) {
    const platform::Surface& label = env.bitmaps[bitmap];
    if (!label.Empty()) env.picture2.Canvas().Blit(label, 0, 0, 180, 15, 40, 32 * (category - 1) + 16);
}

}  // namespace

void TrackCategoryTabs(InkState& ink, InkEnv& env) {
    const auto report = env.runtime.Report(env.picture2);
    const int x = report.pos.x(), y = report.pos.y();
    if (x < 8 || x > 220 || y < 11 || y > 131) {
        TrackFileList(ink, env, x, y);
        return;
    }
    ink.browserTab = static_cast<std::int16_t>((y - 11) / 32);
    const int top = 32 * ink.browserTab + 11, bottom = top + 23;
    if (y < top || y > bottom) return;
    platform::Surface& s = env.picture2.Canvas();
    // The pixels under the frame, put back when the pointer leaves the tab.
    const platform::Surface strips[4] = {s.Copy(6, top - 2, 217, 1), s.Copy(6, bottom + 2, 217, 1),
                                         s.Copy(6, top - 2, 1, 28), s.Copy(222, top - 2, 1, 28)};
    DrawTabFrame(s, top, bottom, platform::kWhite, platform::kBlack);
    for (;;) {
        if (MainLoopWanted(env)) break;
        if (env.runtime.WindowUnderCursor() != env.picture2.Handle()) break;
        const auto now = env.runtime.Report(env.picture2);
        if (now.pos.x() < 8 || now.pos.x() > 222 || now.pos.y() < top || now.pos.y() > bottom) break;
        if (now.left) OpenCategory(ink, env, top, bottom);
        if (PollAirpen(ink, env)) break;
        WaitForPointer(ink, env);
    }
    s.Blit(strips[0], 6, top - 2);
    s.Blit(strips[1], 6, bottom + 2);
    s.Blit(strips[2], 6, top - 2);
    s.Blit(strips[3], 222, top - 2);
}

void SwitchCategoryTab(InkState& ink, InkEnv& env, int tab) {
    if (tab < 0 || tab >= kCategoryCount) return;
    ink.browserTab = static_cast<std::int16_t>(tab);
    if (ink.browserCategory != 0) {
        if (ink.listSelection != kNoSelection) HighlightListItem(ink, env);
        DrawLabel(env, kBitmapTabLabel0 - 1 + ink.browserCategory, ink.browserCategory);
    }
    ink.browserCategory = static_cast<std::int16_t>(tab + 1);
    DrawLabel(env, kBitmapTabLabel0 + 3 + ink.browserCategory, ink.browserCategory);
    ShowCategoryList(ink, env);
}

}  // namespace inkmoor::ink
