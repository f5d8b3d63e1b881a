#include "pagegen/page_layout.h"

#include <algorithm>
#include <cmath>

#include "variants/cursive.h"
#include "variants/rng.h"
#include "variants/variants.h"

namespace pagegen {

std::vector<std::string> SplitUtf8(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

namespace {

// Marks a writer puts small and low in the character's place.
bool IsSmallMark(const std::string& ch) { return ch == "、" || ch == "。" || ch == "，" || ch == "．"; }

// Small kana, written in the lower part of the place of a kana.
bool IsSmallKana(std::uint16_t code) {
    switch (code) {
        case 0x829F: case 0x82A1: case 0x82A3: case 0x82A5: case 0x82A7:  // ぁぃぅぇぉ
        case 0x82C1: case 0x82E1: case 0x82E3: case 0x82E5: case 0x82EC:  // っゃゅょゎ
        case 0x8340: case 0x8342: case 0x8344: case 0x8346: case 0x8348:  // ァィゥェォ
        case 0x8362: case 0x8383: case 0x8385: case 0x8387: case 0x838E:  // ッャュョヮ
        case 0x8395: case 0x8396:                                          // ヵヶ
            return true;
        default:
            return false;
    }
}

// Shrinks the strokes by `factor` about the point (ax, ay).
void ShrinkAbout(kanjivg::StrokeSet& strokes, double factor, double ax, double ay) {
    for (auto& line : strokes)
        for (auto& q : line) q = {ax + (q.x - ax) * factor, ay + (q.y - ay) * factor};
}

// The seed of the variant of one character of a page: its own space, the
// page seed and the character's place.
std::uint64_t CharSeed(std::uint64_t pageSeed, std::uint16_t code, size_t line, int column) {
    variants::Rng mix(pageSeed ^ (static_cast<std::uint64_t>(line) << 40) ^ static_cast<std::uint64_t>(column));
    return variants::VariantSeed(kPageSeedSpace, code, static_cast<std::uint32_t>(mix.next()));
}

// The reference strokes as the writer forms the character, before the
// variant: its left part moved away, common strokes run together, all of
// it in the writer's hand.
kanjivg::StrokeSet Formed(const kanjivg::CorpusChar& c, const PageOptions& o, std::uint64_t seed, PlacedChar& placed) {
    variants::Rng rng(seed ^ 0x5DEECE66DULL);
    kanjivg::StrokeSet strokes = c.strokes;
    if (o.leftGapMax > 0) {
        if (const kanjivg::TwoParts parts = kanjivg::SplitInTwo(c, 0); parts.first != nullptr) {
            const double dx = rng.uniform(o.leftGapMin, o.leftGapMax) * kanjivg::Bounds(c.strokes).width();
            variants::MoveStrokes(strokes, parts.first->firstStroke, parts.first->lastStroke, -dx, 0);
            placed.partMoved = true;
        }
    }
    const auto joins = variants::CommonJoins(c);
    if (!joins.empty() && o.cursiveShare > 0 && rng.uniform() < o.cursiveShare) {
        // Each join with even odds, at least one.
        std::vector<int> chosen;
        for (int j : joins)
            if (rng.uniform() < 0.5) chosen.push_back(j);
        if (chosen.empty()) chosen.push_back(joins[static_cast<size_t>(rng.below(static_cast<int>(joins.size())))]);
        strokes = variants::JoinStrokes(std::move(strokes), chosen);
        placed.joined = true;
    }
    return o.hand.any() ? variants::FormByHand(strokes, o.hand, seed, kanjivg::kBoxSide) : strokes;
}

}  // namespace

PageOptions HastyWriter() {
    PageOptions o;
    o.strength = variants::Strength::Strong;
    o.leftGapMin = 0.06;
    o.leftGapMax = 0.16;
    o.cursiveShare = 0.2;
    return o;
}

Page LayOutPage(const std::vector<std::string>& lines, const kanjivg::Corpus& corpus, const PageOptions& o) {
    Page page;
    variants::Rng jitter(o.seed);
    // The lines above this one, each as many line advances as its size.
    double advanced = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const double size = li < o.lineScale.size() ? o.lineScale[li] : 1.0;
        const double cell = o.cell * size;
        const double scale = cell / 109.0;
        int column = 0;
        // The right edge of the ink so far: the next character starts a gap
        // after it. A line starts at the margin.
        double inkRight = o.marginX - o.gap * cell;
        bool afterMark = false;
        const double lineTop = o.marginY + advanced * o.cell * o.lineAdvance;
        advanced += size;
        for (const auto& ch : SplitUtf8(lines[li])) {
            if (ch == "\r" || ch == "\n") continue;
            if (ch == " " || ch == "　") {
                afterMark = false;
                inkRight += o.blank * cell + o.gap * cell;
                ++column;
                continue;
            }
            const std::uint16_t code = kanjivg::SjisCodeOf(ch);
            const auto* c = code ? corpus.find(code) : nullptr;
            if (c == nullptr) {
                page.problems.push_back("line " + std::to_string(li + 1) + ": no strokes for \"" + ch + "\", left out");
                inkRight += cell + o.gap * cell;
                ++column;
                continue;
            }
            PlacedChar placed;
            // The variant keeps the character's place and size in its box,
            // so small kana stay small and low.
            const std::uint64_t seed = CharSeed(o.seed, code, li, column);
            auto strokes = variants::MakeVariant(Formed(*c, o, seed, placed), o.strength, seed);
            const bool mark = IsSmallMark(ch);
            if (mark) {
                const kanjivg::Box b = kanjivg::Bounds(strokes);
                ShrinkAbout(strokes, o.markScale, b.minX, b.maxY);  // about its bottom left corner
            } else if (IsSmallKana(code)) {
                const kanjivg::Box b = kanjivg::Bounds(strokes);
                ShrinkAbout(strokes, o.smallKanaScale, (b.minX + b.maxX) / 2, b.maxY);  // on the line's foot
            }
            const kanjivg::Box box = kanjivg::Bounds(strokes);
            const double gap = std::max(0.08, (afterMark ? o.gapAfterMark : o.gap) + jitter.normal() * o.gapJitter) * cell;
            afterMark = mark;
            const double x0 = inkRight + gap - box.minX * scale;
            const double y0 = lineTop + jitter.normal() * cell * o.baseJitter;
            placed.line = static_cast<int>(li);
            placed.strokes = static_cast<int>(strokes.size());
            placed.column = column;
            placed.utf8 = ch;
            placed.code = code;
            placed.firstRecord = page.points.size();
            // A point must fit the 16-bit fields of a record: a character
            // beyond them is reported, not wrapped around to the other side.
            bool fits = true;
            auto field = [&fits](double v) {
                const double r = std::round(v);
                fits = fits && r >= -32768.0 && r <= 32767.0;
                return fits ? static_cast<std::int16_t>(r) : std::int16_t{0};
            };
            for (const auto& line : strokes) {
                if (line.empty()) continue;
                for (size_t i = 0; i < line.size(); ++i) {
                    const auto x = field(x0 + line[i].x * scale);
                    const auto y = field(y0 + line[i].y * scale);
                    page.points.push_back({static_cast<std::int16_t>(i == 0 ? PenDown : PenMove), x, y});
                }
                if (line.size() == 1) page.points.push_back(page.points.back());
                page.points.back().code = PenUp;
                page.strokeChars.push_back(page.chars.size());
            }
            if (!fits) {
                page.points.resize(placed.firstRecord);
                while (!page.strokeChars.empty() && page.strokeChars.back() == page.chars.size()) page.strokeChars.pop_back();
                page.problems.push_back("line " + std::to_string(li + 1) + ": \"" + ch +
                                        "\" lies beyond the coordinates of a page file, left out");
                inkRight = x0 + box.maxX * scale;
                ++column;
                continue;
            }
            placed.endRecord = page.points.size();
            page.chars.push_back(placed);
            inkRight = x0 + box.maxX * scale;
            ++column;
        }
    }
    return page;
}

std::vector<std::uint8_t> EncodePageFile(const std::vector<PenPoint>& points) {
    std::vector<std::uint8_t> out;
    out.reserve(points.size() * 6);
    for (const auto& p : points)
        for (std::int16_t v : {p.code, p.x, p.y}) {
            out.push_back(static_cast<std::uint8_t>(v & 0xFF));
            out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
    return out;
}

std::string EncodeGroundTruth(const Page& page) {
    std::string out = "# line\tcolumn\tchar\tfirst_record\tend_record\n";
    for (const auto& c : page.chars)
        out += std::to_string(c.line) + '\t' + std::to_string(c.column) + '\t' + c.utf8 + '\t' +
               std::to_string(c.firstRecord) + '\t' + std::to_string(c.endRecord) + '\n';
    return out;
}

}  // namespace pagegen
