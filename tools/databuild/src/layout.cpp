/*
 * Decides which character code stands at which index of the code table and which rule group each
 * index belongs to. BuildLayout places the codes first, then assigns groups in three passes, where
 * a later pass overrides an earlier one: the radical that leads the character, the fixed groups,
 * and the single position of group 15. The group tables are built once, on first use, and handed
 * out by reference.
 */
#include "databuild/layout.h"

#include <algorithm>
#include <set>

namespace databuild {
namespace {

std::uint16_t C(const char* utf8) { return kanjivg::SjisCodeOf(utf8); }

// Keeps the order given, which matters for nets: a class's position in its list decides its
// output.
std::vector<std::uint16_t> Codes(std::initializer_list<const char*> chars) {
    std::vector<std::uint16_t> out;
    for (const char* c : chars) out.push_back(C(c));
    return out;
}

}  // namespace

// Each row holds the group, the element, the position it must have and its stroke count. A count
// of 0 accepts the element with any number of strokes.
const std::vector<RadicalGroup>& RadicalGroups() {
    static const std::vector<RadicalGroup> groups = {
        {110, "禾", "left", 5}, {111, "糸", "left", 6}, {112, "言", "left", 7}, {113, "金", "left", 8},
        {114, "木", "left", 4}, {115, "石", "left", 5}, {116, "竹", "top", 6},  {117, "亻", "left", 2},
        {118, "氵", "left", 3}, {119, "扌", "left", 3}, {120, "口", "left", 3}, {121, "土", "left", 3},
        {122, "日", "left", 4}, {123, "艹", "top", 3},  {124, "火", "left", 4}, {125, "月", "left", 4},
        {126, "冫", "left", 2}, {127, "宀", "top", 3},  {170, "門", "kamae", 0},
    };
    return groups;
}

// Groups 110 to 127 index the table from 0, so 113 reads drop[3], which is 8; other groups give 0.
// The numbers repeat the last field of RadicalGroups, so change both together.
int DropStrokes(int group) {
    static const int drop[18] = {5, 6, 7, 8, 4, 5, 6, 2, 3, 3, 3, 3, 4, 3, 4, 4, 2, 3};
    return group >= 110 && group <= 127 ? drop[group - 110] : 0;
}

// Each row holds the rule group, the net's file number, the two raster sizes and the classes.
// Groups 220 and 221 are split in the middle, 抗 to 推 against 坑 to 堆, so a class added to one half
// needs a partner at the same place in the other.
const std::vector<NetGroup>& NetGroups() {
    static const std::vector<NetGroup> nets = {
        {211, 2, 12, 12, Codes({"ｔ", "七"})},
        {213, 4, 16, 16, Codes({"２", "Ｚ", "ｚ", "乙"})},
        {214, 5, 16, 16, Codes({"３", "ろ"})},
        {215, 6, 20, 20, Codes({"づ", "ブ", "プ"})},
        {216, 7, 12, 12, Codes({"、", "。", "，", "．", "・", "′"})},
        {217, 8, 16, 16, Codes({"○", "Ｏ"})},
        {218, 9, 12, 24, Codes({"！", "ｉ"})},
        {219, 10, 16, 16, Codes({"チ", "千"})},
        {220, 11, 16, 16, Codes({"抗", "搭", "提", "掘", "揚", "推", "坑", "塔", "堤", "堀", "場", "堆"})},
        {221, 12, 12, 12,
         Codes({"ば", "び", "ぶ", "べ", "ぼ", "バ", "ビ", "ブ", "ベ", "ボ", "ぱ", "ぴ", "ぷ", "ぺ", "ぽ", "パ", "ピ",
                "プ", "ペ", "ポ"})},
    };
    return nets;
}

const std::map<int, std::vector<std::uint16_t>>& FixedGroups() {
    static const std::map<int, std::vector<std::uint16_t>> groups = [] {
        std::map<int, std::vector<std::uint16_t>> g;
        g[2] = Codes({"〒", "テ", "干"});
        g[8] = Codes({"ヒ", "匕"});
        g[16] = Codes({"ク"});
        g[160] = Codes({"Ⅹ", "Ｘ", "ｘ", "×"});
        g[198] = Codes({"貝", "具", "頁", "見"});
        g[200] = Codes({"ー", "―", "－", "￣", "一", "‐", "＿"});
        g[206] = Codes({"１", "ｌ", "｜", "′", "Ｉ"});
        g[207] = Codes({"三", "≡"});
        g[210] = Codes({"し", "レ"});
        g[212] = Codes({"７", "フ"});
        for (const auto& net : NetGroups()) {
            // Groups are applied in ascending order and the last one wins. Without the skips
            // below, ブ would end in 221 instead of 215, and ′ in 216 instead of 206.
            for (auto code : net.classes) {
                // ブ and プ belong to 215 (re-decided by 221 after it); ′ is
                // ranked with the vertical bars.
                if (net.group == 221 && (code == C("ブ") || code == C("プ"))) continue;
                if (net.group == 216 && code == C("′")) continue;
                g[net.group].push_back(code);
            }
        }
        return g;
    }();
    return groups;
}

// Collects at most 102 codes, leaving out those without a UTF-8 form. When the limit is reached
// the later ranges are cut short, so the order of the calls matters.
std::vector<std::uint16_t> ModeHExcludedCodes() {
    std::vector<std::uint16_t> out;
    auto add = [&](std::uint16_t from, std::uint16_t to) {
        for (std::uint32_t c = from; c <= to && out.size() < 102; ++c)
            if (!kanjivg::Utf8Of(static_cast<std::uint16_t>(c)).empty()) out.push_back(static_cast<std::uint16_t>(c));
    };
    add(0x8740, 0x879C);  // circled numbers, Roman numerals, unit signs
    add(0x81B8, 0x81BF);  // set operators
    add(0x81C8, 0x81CE);  // logic
    add(0x81DA, 0x81E8);  // geometry and calculus
    return out;
}

// Returns the group of the radical that opens the character, or 0. The part must be whole, at
// depth 1 and start at stroke 0.
int RadicalGroupOf(const kanjivg::CorpusChar& c) {
    for (const auto& comp : c.components) {
        if (comp.depth != 1 || comp.firstStroke != 0 || comp.partial) continue;
        const int strokes = comp.lastStroke - comp.firstStroke + 1;
        for (const auto& r : RadicalGroups()) {
            if (comp.element != r.element || comp.position != r.position) continue;
            // The character needs strokes beyond the radical. A left 木 of 4 strokes in an 8-stroke
            // character gives 114; with 3 strokes it does not match.
            if (r.drop == 0) return static_cast<int>(c.strokes.size()) > strokes ? r.group : 0;
            if (strokes == r.drop && static_cast<int>(c.strokes.size()) > r.drop) return r.group;
        }
        break;  // only the leading part of the character counts
    }
    return 0;
}

Layout BuildLayout(const kanjivg::Corpus& corpus) {
    Layout layout;
    std::vector<std::uint16_t> excluded = ModeHExcludedCodes();
    std::map<int, std::uint16_t> fixed = {
        {kSlashIndex, C("／")}, {kBackslashIndex, C("＼")}, {kSevenIndex, C("７")},
        {kSmallZIndex, C("ｚ")}, {kGroup15Index, C("〆")},
    };
    // The set removes duplicates and sorts by code, so the layout does not depend on corpus order.
    std::set<std::uint16_t> all;
    for (const auto& c : corpus.chars) all.insert(c.code);
    all.insert(excluded.begin(), excluded.end());
    for (auto& [i, code] : fixed) all.insert(code);
    const size_t total = all.size();
    // A small character set (a test corpus) has no room for the special
    // positions: its codes simply follow in code order.
    if (total <= static_cast<size_t>(kModeHExcludedLast)) excluded.clear();
    // The special positions are used only when the table is long enough to contain kGroup15Index.
    if (total <= static_cast<size_t>(kGroup15Index)) fixed.clear();
    for (auto code : excluded) all.erase(code);
    for (auto& [i, code] : fixed) all.erase(code);

    layout.codes.assign(total, 0);
    std::vector<bool> used(total, false);
    for (auto& [i, code] : fixed) {
        layout.codes[i] = code;
        used[i] = true;
    }
    for (size_t k = 0; k < excluded.size(); ++k) {
        layout.codes[kModeHExcludedFirst + k] = excluded[k];
        used[kModeHExcludedFirst + k] = true;
    }
    // The remaining codes fill the gaps in ascending order. There are as many free slots as codes
    // left, provided the special positions do not overlap.
    size_t next = 0;
    for (auto code : all) {  // ascending
        while (used[next]) ++next;
        layout.codes[next] = code;
        used[next] = true;
    }
    for (size_t i = 0; i < layout.codes.size(); ++i) layout.indexOf.emplace(layout.codes[i], static_cast<int>(i));

    layout.groups.assign(layout.codes.size(), 0);
    for (const auto& c : corpus.chars) {
        const int g = RadicalGroupOf(c);
        if (g != 0) layout.groups[layout.indexOf.at(c.code)] = static_cast<std::uint8_t>(g);
    }
    // Overrides the radical groups set above: 抗, if found under 扌 as 119, ends in 220. Codes
    // absent from the layout are passed over.
    for (const auto& [group, codes] : FixedGroups())
        for (auto code : codes)
            if (int i = layout.index(code); i >= 0) layout.groups[i] = static_cast<std::uint8_t>(group);
    if (layout.codes.size() > static_cast<size_t>(kGroup15Index)) layout.groups[kGroup15Index] = 15;
    return layout;
}

}  // namespace databuild
