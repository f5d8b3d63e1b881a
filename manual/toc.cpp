// The table of contents on PICTURE1: eleven entries in white on black; the
// entry under the pointer is shown inverted, and a click on it scrolls the
// strip to its section.
#include <array>

#include "viewer.h"

namespace manual {

namespace {

struct TocEntry {
    const char* text;
    int x;
    std::int16_t text_y;
    std::int16_t target;  // strip position of the section: 502 * page + heading y - 4
};

constexpr std::array<TocEntry, 11> kTocEntries = {{
    {"■            及び          の概要", 20, 38, 0},
    {"・ 機能及び特徴", 24, 66, 174},
    {"・ 概  要", 24, 90, 444},
    {"・ 認識対象文字", 24, 114, 648},
    {"■          の説明", 20, 142, 770},
    {"・ 動作環境", 24, 170, 796},
    {"・ 入力機器", 24, 194, 838},
    {"・ 認識結果及び図形描画WINDOW操作", 24, 218, 922},
    {"・ 手書き文字表示、入力WINDOW操作", 24, 242, 1670},
    {"■ 手書き文字パターン登録に関して", 20, 270, 2444},
    {"■ 手書き文字パターン登録注意事項", 20, 298, 2554},
}};

}  // namespace

void ManualViewer::DrawToc() {
    platform::TextStyle& font = toc_->Font();
    font.color = platform::kWhite;
    font.bold = false;
    auto names = [&](int y, std::initializer_list<std::pair<int, const char*>> items) {
        font.size = 16;
        for (const auto& [x, name] : items) toc_->Print(x, y, name);
        font.size = 14;
    };
    for (const TocEntry& e : kTocEntries) {
        toc_->Print(e.x, e.text_y, e.text);
        if (e.text_y == 38) names(38, {{40, "Sorvan.dll"}, {150, "Inkmoor"}});
        if (e.text_y == 142) names(142, {{40, "Inkmoor"}});
    }
}

bool ManualViewer::TocHover() {
    const int y = TocReport().pos.y();
    const TocEntry* entry = nullptr;
    for (const TocEntry& e : kTocEntries)
        if (e.text_y - 1 < y && y < e.text_y + 16) {
            entry = &e;
            break;
        }
    if (!entry) return false;

    platform::Surface& c = toc_->Canvas();
    c.XorRect(0, entry->text_y - 2, 259, entry->text_y + 16, platform::kWhite);
    for (;;) {
        if (rt_.WindowUnderCursor() != toc_handle_) break;
        const platform::PointerReport r = TocReport();
        if (r.pos.y() < entry->text_y || r.pos.y() > entry->text_y + 15 || r.left) break;
        rt_.WaitForInput();
    }
    if (TocReport().left) JumpToEntry(entry->target);
    c.XorRect(0, entry->text_y - 2, 259, entry->text_y + 16, platform::kWhite);
    return true;
}

void ManualViewer::JumpToEntry(int target) {
    // The jump is made on the release, wherever the pointer is then.
    while (TocReport().left) rt_.WaitForInput();
    strip_position_ = target > kLastPosition ? kLastPosition : target;
    held_page_ = static_cast<std::uint8_t>(strip_position_ / kPageSide);
    page_offset_ = strip_position_ % kPageSide;
    LoadInto(upper_, held_page_);
    LoadInto(lower_, held_page_ + 1);
    DrawView();
}

}  // namespace manual
