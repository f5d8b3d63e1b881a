// The page browser's list: a page row is marked under the pointer; a left
// click opens the page, a right click offers to delete it; a press that
// moves up or down scrolls the list.
#include "ink/page_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ink/ink.h"
#include "ink/page_canvas.h"
#include "ink/page_store.h"
#include "ink/paths.h"
#include "platform/sjis.h"
#include "platform/window/message_box.h"

namespace inkmoor::ink {
namespace {

constexpr int kListX = 40, kListY = 150, kListW = 160, kListH = 270;
constexpr platform::ColorRef kHoverMark = platform::Rgb(128, 0, 0);
constexpr platform::ColorRef kSelectionMark = platform::Rgb(255, 255, 0);

platform::Surface& IndexBitmap(const InkState& ink, InkEnv& env) {
    return env.bitmaps[kBitmapIndex0 + ink.browserCategory - 1];
}

void ShowListWindow(const InkState& ink, InkEnv& env) {
    const platform::Surface& index = IndexBitmap(ink, env);
    platform::Surface& picture = env.picture2.Canvas();
    picture.Blit(index, 0, -ink.listScrollY, kListW, kListH, kListX, kListY);
    // Near the lowest offsets the window reaches below the index bitmap:
    // that part shows white, not what the list area held before.
    const int shown = index.Height() + ink.listScrollY;
    if (shown < kListH) picture.FillRect(QRect(kListX, kListY + shown, kListW, kListH - shown), platform::kWhite);
}

int RowAt(const InkState& ink, int y) { return (y - 158 - ink.listScrollY) / 20; }  // truncates toward zero
int RowY(const InkState& ink, int row) { return 20 * row + 158 + ink.listScrollY; }

bool IsDateRow(const InkState& ink, int row) {
    return row >= 0 && row < static_cast<int>(ink.browserRows.size()) && SjisChars(ink.browserRows[row]).size() == 6;
}

void ToggleHoverMark(const InkState& ink, InkEnv& env, int row) {
    const int y = RowY(ink, row);
    env.picture2.Canvas().XorRect(kListX, y, kListX + kListW - 1, y + 15, kHoverMark);
}

// A press in the list: a drag scrolls; a click on a page row selects it and
// opens it (left) or offers to delete it (right).
void DragFileList(InkState& ink, InkEnv& env, int row) {
    if (ink.dragState == 1) env.picture2.SetCursor(platform::CursorShape::SizeAll);
    auto report = env.runtime.Report(env.picture2);
    int start = report.pos.y();
    const int lowest = -(ink.indexBitmapHeight[ink.browserCategory - 1] - 80);
    for (;;) {
        const int y = report.pos.y();
        const int moved = ink.listScrollY + y - start;
        if (y != start && moved < 0 && moved >= lowest) {
            if (ink.dragState != 1) {
                ink.dragState = 1;
                env.picture2.SetCursor(platform::CursorShape::SizeAll);
            }
            ink.listScrollY = moved;
            start = y;
            ShowListWindow(ink, env);
        }
        if (!report.left && !report.right) break;
        env.runtime.WaitForInput();
        report = env.runtime.Report(env.picture2);
    }
    env.picture2.SetCursor(platform::CursorShape::Arrow);
    if (ink.dragState == 1 || row < 0) return;
    if (ink.listSelection != kNoSelection) HighlightListItem(ink, env);
    ink.listSelection = row;
    HighlightListItem(ink, env);
    ShowListWindow(ink, env);
    if (ink.dragState == 0)
        OpenPageFile(ink, env);
    else
        DeletePageFile(ink, env);
    for (auto r = env.runtime.Report(env.picture2); r.left || r.right; r = env.runtime.Report(env.picture2))
        env.runtime.WaitForInput();
}

}  // namespace

void ShowCategoryList(InkState& ink, InkEnv& env) {
    const int n = ink.browserCategory - 1;
    if (n < 0 || n >= kCategoryCount) return;
    ink.listScrollY = 0;
    ink.listSelection = kNoSelection;
    if (ink.categoryFileCount[n] == 0) {
        // A category left without pages shows an empty list, not the rows
        // of pages that are gone.
        env.picture2.Canvas().FillRect(QRect(kListX, kListY, kListW, kListH), platform::kWhite);
        return;
    }
    ShowListWindow(ink, env);
    // Every row of the category, however many dates it spans.
    const auto& rows = ink.categoryRows[n];
    if (ink.browserRows.size() < rows.size()) ink.browserRows.resize(rows.size());
    std::copy(rows.begin(), rows.end(), ink.browserRows.begin());
}

void TrackFileList(InkState& ink, InkEnv& env, int x, int y) {
    if (ink.browserCategory < 1 || ink.browserCategory > kCategoryCount) return;
    const int n = ink.browserCategory - 1;
    if (ink.categoryFileCount[n] == 0) return;
    if (x < kListX || x > kListX + kListW - 1 || y < kListY || y > kListY + kListH - 1) return;
    const int row = RowAt(ink, y);
    if (row < 0 || row >= ink.categoryRowCount[n]) {
        // In the list area but on no row: a press drags at once.
        const auto report = env.runtime.Report(env.picture2);
        if (report.left || report.right) {
            ink.dragState = 1;
            DragFileList(ink, env, -1);
        }
        return;
    }
    if (IsDateRow(ink, row)) return;
    const bool marked = row != ink.listSelection;
    if (marked) ToggleHoverMark(ink, env, row);
    for (;;) {
        if (MainLoopWanted(env)) break;
        if (env.runtime.WindowUnderCursor() != env.picture2.Handle()) break;
        const auto report = env.runtime.Report(env.picture2);
        const int r = RowAt(ink, report.pos.y());
        if (r < 0 || r >= ink.categoryRowCount[n] || IsDateRow(ink, r) || r != row)
            break;
        if (report.left || report.right) {
            if (marked) ToggleHoverMark(ink, env, row);
            ink.dragState = report.right ? 2 : 0;  // ListButtonDown
            DragFileList(ink, env, row);
            return;
        }
        if (PollAirpen(ink, env)) break;
        WaitForPointer(ink, env);
    }
    if (marked) ToggleHoverMark(ink, env, row);
}

void HighlightListItem(InkState& ink, InkEnv& env) {
    if (ink.browserCategory < 1 || ink.browserCategory > kCategoryCount || ink.listSelection < 0 ||
        ink.listSelection >= ink.categoryRowCount[ink.browserCategory - 1])
        return;
    const int y = 20 * ink.listSelection + 8;
    IndexBitmap(ink, env).XorRect(0, y, kListW - 1, y + 15, kSelectionMark);
}

void DropRefusedSelection(InkState& ink, InkEnv& env) {
    if (ink.listSelection == kNoSelection || ink.browserCategory < 1 || ink.browserCategory > kCategoryCount) return;
    if (ink.categoryFileCount[ink.browserCategory - 1] == 0 || IndexBitmap(ink, env).Empty()) return;  // no list shown
    HighlightListItem(ink, env);
    ink.listSelection = kNoSelection;
    ShowListWindow(ink, env);
}

void DeletePageFile(InkState& ink, InkEnv& env) {
    const int n = ink.browserCategory - 1;
    if (n < 0 || n >= kCategoryCount || ink.listSelection < 0 ||
        ink.listSelection >= static_cast<std::int32_t>(ink.browserRows.size()))
        return;
    const std::string name = SjisMid(ink.browserRows[ink.listSelection], 1, 19);
    const auto native = NameInFolder(CategoryFolder(ink, n), name);
    std::error_code ec;
    // Only a plain file: a folder, a symbolic link or a missing name is passed over.
    if (!native || !std::filesystem::is_regular_file(std::filesystem::symlink_status(*native, ec))) return;
    const std::string shownName = platform::SjisToUtf8(name).value_or(name);
    env.msgText = shownName + " を削除してもよろしいですか";
    const auto answer =
        platform::ShowMessageBox({env.msgText, "削除", platform::MsgButtons::YesNo, platform::MsgIcon::Question});
    env.msgAnswer = static_cast<std::uint8_t>(answer);
    if (answer != platform::MsgAnswer::Yes) return;
    if (!std::filesystem::remove(*native, ec) || ec) {
        // Refused by the file system: reported, the index stays as it was.
        StopBox(env, "削除", shownName + " を削除できません。");
        return;
    }
    RefreshCategory(ink, env, n);
}

}  // namespace inkmoor::ink
