/*
 * Makes pages that are not written line after line from the top, by changing the text, the layout
 * options and the finished strokes. WayText comes first so that the characters a way acts on are
 * there, WayOptions must precede the layout, and ApplyWay works on the laid-out page. Reordering
 * cuts the page into strokes that remember their character, rearranges them, and writes points,
 * stroke owners and character ranges back together. Slanting instead turns the points where they
 * are.
 */
#include "pagegen/page_ways.h"

#include <algorithm>
#include <cmath>

#include "variants/rng.h"

namespace pagegen {
namespace {

// Holds a copy of its points, so the page's own list can be cleared and refilled from the strokes.
struct Stroke {
    std::vector<PenPoint> points;
    std::size_t ch = 0;  // index into the page's characters
};

// The page's strokes in writing order, each with its character.
std::vector<Stroke> StrokesOf(const Page& page) {
    std::vector<Stroke> out;
    for (std::size_t k = 0; k < page.chars.size(); ++k) {
        const PlacedChar& c = page.chars[k];
        for (std::size_t i = c.firstRecord; i < c.endRecord; ++i) {
            // A stroke starts at a character's first record or just after a pen-up, so each stroke
            // gets at least one point and never spans two characters.
            if (i == c.firstRecord || page.points[i - 1].code == PenUp) out.push_back({{}, k});
            out.back().points.push_back(page.points[i]);
        }
    }
    return out;
}

// The strokes back into the page, in their new order.
void Rewrite(Page& page, const std::vector<Stroke>& strokes) {
    page.points.clear();
    page.strokeChars.clear();
    std::vector<bool> seen(page.chars.size(), false);
    for (const Stroke& s : strokes) {
        PlacedChar& c = page.chars[s.ch];
        // A character's range can only be one unbroken run, so it grows only while nothing else
        // was written in between. With 10 points of A, 6 of B and then 4 late points of A, A keeps
        // 0 to 10 and B gets 10 to 16. The late four lie outside A's range, and only strokeChars
        // ties them to A.
        const bool follows = seen[s.ch] && c.endRecord == page.points.size();
        if (!seen[s.ch]) c.firstRecord = page.points.size();
        page.points.insert(page.points.end(), s.points.begin(), s.points.end());
        page.strokeChars.push_back(s.ch);
        if (!seen[s.ch] || follows) c.endRecord = page.points.size();
        seen[s.ch] = true;
    }
}

void Move(Stroke& s, double dx, double dy) {
    for (PenPoint& p : s.points) {
        p.x = static_cast<std::int16_t>(std::lround(p.x + dx));
        p.y = static_cast<std::int16_t>(std::lround(p.y + dy));
    }
}

// The stroke drawn out downwards by `dy`, its top kept.
void Stretch(Stroke& s, double dy) {
    // Needs at least one point. With top 100, bottom 200 and dy 16 the scale is 1.16, so y 150
    // becomes 158 and 200 becomes 216. A stroke with no height keeps scale 1, which avoids
    // dividing by zero.
    int top = s.points.front().y, bottom = top;
    for (const PenPoint& p : s.points) top = std::min<int>(top, p.y), bottom = std::max<int>(bottom, p.y);
    const double scale = bottom > top ? (bottom - top + dy) / (bottom - top) : 1.0;
    for (PenPoint& p : s.points) p.y = static_cast<std::int16_t>(std::lround(top + (p.y - top) * scale));
}

// The strokes for which `late` holds, taken out and put after the stroke
// `after` of the rest (after all of them for -1).
std::vector<Stroke> WrittenLater(std::vector<Stroke> strokes, const std::vector<bool>& late, long after) {
    std::vector<Stroke> kept, moved;
    // Both groups keep their writing order. The flags must be as many as the strokes.
    for (std::size_t i = 0; i < strokes.size(); ++i) (late[i] ? moved : kept).push_back(std::move(strokes[i]));
    // The index counts kept strokes, not the strokes as passed in: 3 inserts behind the fourth
    // kept one. Too large an index is cut to the end.
    const auto at = after < 0 ? kept.end() : kept.begin() + std::min<long>(after + 1, static_cast<long>(kept.size()));
    kept.insert(at, moved.begin(), moved.end());
    return kept;
}

// Expects one whole UTF-8 character. The count put in marks, 2 or 1, is how many final strokes
// ApplyWay takes as the mark; for an unvoiced character it is left as it was.
bool IsVoiced(const std::string& ch, int* marks) {
    static const std::string dakuten =
        "がぎぐげござじずぜぞだぢづでどばびぶべぼガギグゲゴザジズゼゾダヂヅデドバビブベボヴ";
    static const std::string handakuten = "ぱぴぷぺぽパピプペポ";
    if (dakuten.find(ch) != std::string::npos) return *marks = 2, true;
    if (handakuten.find(ch) != std::string::npos) return *marks = 1, true;
    return false;
}

// One of `choices` (UTF-8) put in place of a character of every line.
std::vector<std::string> PutIn(std::vector<std::string> lines, const std::vector<std::string>& choices,
                               std::uint64_t seed) {
    // The changed seed gives draws of its own, apart from a generator started on the plain seed.
    variants::Rng rng(seed ^ 0x9E3779B97F4A7C15ULL);
    for (std::string& line : lines) {
        std::vector<std::string> chars = SplitUtf8(line);
        // An empty line has no position to draw, so it is passed over without using up a random
        // number.
        if (chars.empty()) continue;
        const auto at = static_cast<std::size_t>(rng.below(static_cast<int>(chars.size())));
        chars[at] = choices[static_cast<std::size_t>(rng.below(static_cast<int>(choices.size())))];
        line.clear();
        for (const std::string& c : chars) line += c;
    }
    return lines;
}

}  // namespace

// An unknown name returns false and leaves the way untouched.
bool ParseWay(const std::string& name, Way* way) {
    static const std::pair<const char*, Way> names[] = {
        {"plain", Way::Plain},       {"late-dakuten", Way::LateDakuten}, {"late-kuten", Way::LateKuten},
        {"late-rest", Way::LateRest}, {"bottom-up", Way::BottomUp},       {"heading-last", Way::HeadingLast},
        {"close", Way::Close},       {"slant", Way::Slant},              {"droop", Way::Droop},
        {"raise", Way::Raise},       {"mixed", Way::Mixed},
    };
    for (const auto& [n, w] : names)
        if (name == n) return *way = w, true;
    return false;
}

std::vector<std::string> WayText(std::vector<std::string> lines, Way way, std::uint64_t seed) {
    if (lines.empty()) return lines;
    switch (way) {
        case Way::LateDakuten: {
            int marks = 0;
            std::vector<std::string> first = SplitUtf8(lines[0]);
            // Only a first line without any voiced kana is changed; its first character then gives
            // way to one with a two-stroke mark. The count is needed for the call alone and is not
            // used here.
            if (std::none_of(first.begin(), first.end(), [&](const std::string& c) { return IsVoiced(c, &marks); })) {
                static const std::vector<std::string> voiced = {"が", "ぎ", "ぐ", "ご", "だ", "で", "ど", "ば", "ぶ", "ざ"};
                variants::Rng rng(seed);
                first[0] = voiced[static_cast<std::size_t>(rng.below(static_cast<int>(voiced.size())))];
                lines[0].clear();
                for (const std::string& c : first) lines[0] += c;
            }
            return lines;
        }
        case Way::LateKuten:
            // The full stop takes 3 bytes in UTF-8, and the length test keeps the subtraction from
            // wrapping on a shorter line. A line that already ends in one is not given a second.
            if (lines[0].size() < 3 || lines[0].compare(lines[0].size() - 3, 3, "。") != 0) lines[0] += "。";
            return lines;
        case Way::Slant:
            if (lines.size() >= 3) lines[1] = "はい";
            return lines;
        case Way::Droop:
            return PutIn(std::move(lines), {"只", "貝", "具", "県"}, seed);
        case Way::Raise:
            return PutIn(std::move(lines), {"う", "え", "六"}, seed);
        default:
            return lines;
    }
}

// Has effect only if called before the page is laid out.
void WayOptions(Way way, PageOptions& options) {
    if (way == Way::Close) options.lineAdvance = 0.8;
}

void ApplyWay(Page& page, Way way, const PageOptions& o) {
    std::vector<Stroke> strokes = StrokesOf(page);
    if (strokes.empty()) return;
    auto lineOf = [&](const Stroke& s) { return page.chars[s.ch].line; };
    std::vector<bool> late(strokes.size(), false);
    switch (way) {
        case Way::LateDakuten: {
            // The first voiced kana of line 1 loses its marks to the end of
            // the page; without one, line 1's first character its last stroke.
            std::size_t target = page.chars.size();
            int marks = 1;
            for (std::size_t k = 0; k < page.chars.size() && page.chars[k].line == 0; ++k)
                if (IsVoiced(page.chars[k].utf8, &marks)) {
                    target = k;
                    break;
                }
            if (target == page.chars.size()) target = 0, marks = 1;
            int left = marks;
            // Walks backwards because the marks are taken to be the last strokes: of a five-stroke
            // kana with 2 marks, the fourth and fifth are put off.
            for (std::size_t i = strokes.size(); i-- > 0 && left > 0;)
                if (strokes[i].ch == target) late[i] = true, --left;
            strokes = WrittenLater(std::move(strokes), late, -1);
            break;
        }
        case Way::LateKuten: {
            for (std::size_t i = 0; i < strokes.size(); ++i)
                late[i] = lineOf(strokes[i]) == 0 && page.chars[strokes[i].ch].utf8 == "。";
            strokes = WrittenLater(std::move(strokes), late, -1);
            break;
        }
        case Way::LateRest: {
            std::size_t last = 0;
            for (std::size_t k = 0; k < page.chars.size(); ++k)
                if (page.chars[k].line == 0) last = k;
            std::vector<std::size_t> own;
            for (std::size_t i = 0; i < strokes.size(); ++i)
                if (strokes[i].ch == last) own.push_back(i);
            // The first half stays, rounded up: of 5 strokes the last 2 come later, of 4 the last
            // 2, and a single stroke is not split.
            for (std::size_t j = (own.size() + 1) / 2; j < own.size(); ++j) late[own[j]] = true;
            // After the last stroke of line 2 (of the strokes that stay).
            long after = -1, kept = 0;
            for (std::size_t i = 0; i < strokes.size(); ++i) {
                if (late[i]) continue;
                if (lineOf(strokes[i]) <= 1) after = kept;
                ++kept;
            }
            strokes = WrittenLater(std::move(strokes), late, after);
            break;
        }
        case Way::BottomUp:
            // The sort must be stable, since strokes of the same line compare equal and have to
            // keep their writing order.
            std::stable_sort(strokes.begin(), strokes.end(),
                             [&](const Stroke& a, const Stroke& b) { return lineOf(a) > lineOf(b); });
            break;
        case Way::HeadingLast:
            std::stable_sort(strokes.begin(), strokes.end(),
                             [&](const Stroke& a, const Stroke& b) { return (lineOf(a) == 0) < (lineOf(b) == 0); });
            break;
        case Way::Slant:
            // Works on the page's points directly and leaves order and ranges alone, so it returns
            // without Rewrite, which would put the unturned copies back.
            Turn(page, 3.0, o.marginX, o.marginY);
            return;
        case Way::Droop:
        case Way::Raise: {
            // 只 貝 具 県: the last stroke drawn out down; う え 六: the first
            // stroke moved up.
            const bool droop = way == Way::Droop;
            // One stroke per character is changed, though a character that occurs several times is
            // changed at each place.
            std::vector<bool> done(page.chars.size(), false);
            for (std::size_t j = 0; j < strokes.size(); ++j) {
                // Droop runs from the end so that the first stroke met of a character is its last
                // one; raise runs forwards to meet the first.
                const std::size_t i = droop ? strokes.size() - 1 - j : j;
                const std::string& ch = page.chars[strokes[i].ch].utf8;
                const bool target = droop ? (ch == "只" || ch == "貝" || ch == "具" || ch == "県")
                                          : (ch == "う" || ch == "え" || ch == "六");
                if (!target || done[strokes[i].ch]) continue;
                done[strokes[i].ch] = true;
                // Both amounts scale with the cell: a cell of 100 gives 16 further down or 22 up,
                // as y grows downwards.
                if (droop)
                    Stretch(strokes[i], 0.16 * o.cell);
                else
                    Move(strokes[i], 0, -0.22 * o.cell);
            }
            break;
        }
        default:
            break;
    }
    Rewrite(page, strokes);
}

void WrittenLast(Page& page, bool (*later)(const PlacedChar&, const void*), const void* context) {
    std::vector<Stroke> strokes = StrokesOf(page);
    std::vector<bool> late(strokes.size());
    // The test is asked once per stroke but sees only the character, so it should answer alike
    // each time for a character to move whole.
    for (std::size_t i = 0; i < strokes.size(); ++i) late[i] = later(page.chars[strokes[i].ch], context);
    Rewrite(page, WrittenLater(std::move(strokes), late, -1));
}

// With y growing downwards, a positive angle lowers the right end of a line: at 3 degrees a point
// 1000 to the right of the centre drops by 52.
void Turn(Page& page, double degrees, double cx, double cy) {
    const double a = degrees * std::acos(-1.0) / 180.0;
    for (PenPoint& p : page.points) {
        // Both offsets are taken before p.x is overwritten, because the new y also needs the old
        // x.
        const double x = p.x - cx, y = p.y - cy;
        p.x = static_cast<std::int16_t>(std::lround(cx + x * std::cos(a) - y * std::sin(a)));
        p.y = static_cast<std::int16_t>(std::lround(cy + x * std::sin(a) + y * std::cos(a)));
    }
}

}  // namespace pagegen
