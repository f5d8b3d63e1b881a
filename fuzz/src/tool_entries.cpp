// The data tools' readers of outside bytes: KanjiVG SVG files and path
// data, zip archives, and the text of the page generator.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "fuzz_entries.h"
#include "kanjivg/corpus.h"
#include "kanjivg/svg.h"
#include "kanjivg/zip_reader.h"
#include "pagegen/page_layout.h"
#include "samples.h"
#include "scratch.h"

namespace scrivan_fuzz {

namespace {

// A view of the same bytes without a copy, so it is valid just as long as data is.
std::string_view Text(Bytes data) { return {reinterpret_cast<const char*>(data.data()), data.size()}; }

// An empty result means that the line passed, which is how findings work throughout.
Finding CheckPolyline(const kanjivg::Polyline& line, const std::string& what) {
    if (line.empty()) return what + " has no point";
    for (const auto& p : line)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return what + " has a point that is not finite";
    return {};
}

}  // namespace

Finding RunSvg(Bytes data) {
    // Without a first byte there is no mode to choose.
    if (data.empty()) return {};
    const std::string_view text = Text(data.subspan(1));
    std::string error;
    // Bit 0 selects path data or a whole SVG file. For path data the bits above it give 1 to 16
    // segments: 7 gives 1 + 3 % 16 = 4.
    if (data[0] & 1) {
        const int segments = 1 + (data[0] >> 1) % 16;
        auto line = kanjivg::ParsePathData(text, &error, segments);
        // Refusing the input is fine, provided that the parser says why. A refusal without a
        // message is the finding.
        if (!line) return error.empty() ? "a path that cannot be read gives no reason" : Finding{};
        return CheckPolyline(*line, "the path");
    }
    auto svg = kanjivg::ParseKanjiVgSvg(text, &error);
    if (!svg) return error.empty() ? "an SVG file that cannot be read gives no reason" : Finding{};
    for (size_t i = 0; i < svg->strokes.size(); ++i)
        if (Finding f = CheckPolyline(svg->strokes[i], "stroke " + std::to_string(i)); !f.empty()) return f;
    // firstStroke and lastStroke are both inclusive, so with 3 strokes the last may be at most 2.
    // A component that covers no stroke is reported too.
    for (const auto& c : svg->components)
        if (c.firstStroke < 0 || c.lastStroke < c.firstStroke || c.lastStroke >= static_cast<int>(svg->strokes.size()))
            return "a component covers strokes that are not there";
    return {};
}

Finding RunZip(Bytes data) {
    // One file per process, made at the first call. WriteFile truncates it, so nothing of a longer
    // earlier input remains.
    static const std::string path = NewScratchFolder("zip") + "fuzz.zip";
    if (!WriteFile(path, data)) return "cannot write the archive";
    kanjivg::ZipReader zip;
    if (!zip.open(path)) return zip.error().empty() ? "an archive that cannot be opened gives no reason" : Finding{};
    size_t read = 0;
    for (const auto& entry : zip.entries()) {
        // An archive can list a great many entries, so at most 64 are read to bound the time of a
        // run.
        if (++read > 64) break;
        auto content = zip.read(entry);
        if (!content && zip.error().empty()) return "an entry that cannot be read gives no reason";
        // Stored data is the content itself, so its length must equal the compressed size.
        // Deflated data must expand to the size that the entry declares.
        if (content && entry.method == 0 && content->size() != entry.compressedSize)
            return "a stored entry was read with another size than its own";
        if (content && entry.method == 8 && content->size() != entry.size)
            return "a deflated entry was read with another size than its own";
    }
    return {};
}

Finding RunPageText(Bytes data) {
    // The lines as the generator reads its text file.
    std::istringstream in{std::string(Text(data))};
    std::vector<std::string> lines;
    // getline splits at the line feed, so a CRLF line keeps its carriage return. The count below
    // leaves that character out.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);

    pagegen::PageOptions options;
    const pagegen::Page page = pagegen::LayOutPage(lines, SmallCorpus(), options);

    // Nothing is lost: every character that is not a blank is either on the
    // page or reported.
    size_t written = 0;
    for (const auto& line : lines)
        for (const auto& ch : pagegen::SplitUtf8(line))
            if (ch != "\r" && ch != "\n" && ch != " " && ch != "　") ++written;
    if (page.chars.size() + page.problems.size() != written)
        return "the page holds " + std::to_string(page.chars.size()) + " characters and reports " +
               std::to_string(page.problems.size()) + " of " + std::to_string(written);

    // A page file of whole strokes, each character's records where it says.
    const auto& p = page.points;
    for (size_t i = 0; i < p.size(); ++i) {
        // A stroke starts at the first record and after each pen-up. The record there must be a
        // pen-down and the others a move or a pen-up, so a stroke of just down and up is accepted.
        const bool starts = i == 0 || p[i - 1].code == PenUp;
        if (starts ? p[i].code != PenDown : (p[i].code != PenMove && p[i].code != PenUp))
            return "record " + std::to_string(i) + " of the page breaks the stroke order";
    }
    // The loop checks each record against the one before it, so a last stroke left open is noticed
    // only here.
    if (!p.empty() && p.back().code != PenUp) return "the page does not end with a pen-up";
    size_t next = 0;
    for (const auto& c : page.chars) {
        // The ranges must be non-empty and join without a gap or overlap: after records 0 to 11
        // with endRecord 12, the next character has to start at 12.
        if (c.firstRecord != next || c.endRecord <= c.firstRecord || c.endRecord > p.size())
            return "the records of a character are not where it says";
        next = c.endRecord;
        // Every point of a character lies right of and below the margins:
        // a coordinate that does not fit a record must not wrap around.
        for (size_t i = c.firstRecord; i < c.endRecord; ++i)
            if (p[i].x < 0 || p[i].y < 0)
                return "a point of the character at line " + std::to_string(c.line + 1) + ", column " +
                       std::to_string(c.column + 1) + " does not fit a page record";
    }
    // Catches records behind the last character, which the loop over the characters does not
    // reach.
    if (next != p.size()) return "the page holds records of no character";
    if (pagegen::EncodePageFile(p).size() != 6 * p.size()) return "the page file is not 6 bytes a record";
    return {};
}

}  // namespace scrivan_fuzz
