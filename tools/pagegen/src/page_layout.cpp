#include "pagegen/page_layout.h"

#include <cmath>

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

Page LayOutPage(const std::vector<std::string>& lines, const kanjivg::Corpus& corpus, const PageOptions& o) {
    Page page;
    const double scale = o.cell / 109.0;
    variants::Rng jitter(o.seed);
    for (size_t li = 0; li < lines.size(); ++li) {
        int column = 0;
        for (const auto& ch : SplitUtf8(lines[li])) {
            if (ch == "\r" || ch == "\n") continue;
            if (ch == " " || ch == "　") {
                ++column;
                continue;
            }
            const std::uint16_t code = kanjivg::SjisCodeOf(ch);
            const auto* c = code ? corpus.find(code) : nullptr;
            if (c == nullptr) {
                page.problems.push_back("line " + std::to_string(li + 1) + ": no strokes for \"" + ch + "\", left out");
                ++column;
                continue;
            }
            const auto seed = variants::VariantSeed(static_cast<std::uint32_t>(o.seed), code,
                                                    static_cast<std::uint32_t>(li * 1000 + column));
            // The variant keeps the character's place and size in its box, so
            // small marks stay small and low.
            auto strokes = variants::MakeVariant(c->strokes, variants::Strength::Mild, seed);
            const double x0 = o.marginX + column * o.cell * o.pitchX + jitter.normal() * o.cell * 0.03;
            const double y0 = o.marginY + static_cast<double>(li) * o.cell * o.pitchY + jitter.normal() * o.cell * 0.03;
            PlacedChar placed;
            placed.line = static_cast<int>(li);
            placed.column = column;
            placed.utf8 = ch;
            placed.code = code;
            placed.firstRecord = page.points.size();
            for (const auto& line : strokes) {
                for (size_t i = 0; i < line.size(); ++i) {
                    const auto x = static_cast<std::int16_t>(std::lround(x0 + line[i].x * scale));
                    const auto y = static_cast<std::int16_t>(std::lround(y0 + line[i].y * scale));
                    page.points.push_back({static_cast<std::int16_t>(i == 0 ? PenDown : PenMove), x, y});
                }
                if (line.size() == 1) page.points.push_back(page.points.back());
                page.points.back().code = PenUp;
            }
            placed.endRecord = page.points.size();
            page.chars.push_back(placed);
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
