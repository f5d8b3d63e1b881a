/*
 * Turns archive entries into a table of characters that can be looked up by code. An entry's name
 * gives a code point, which becomes UTF-8 text and then a Shift-JIS code, and that code keys a
 * std::map while loading. The map shows up duplicates and hands the characters over in ascending
 * order, which the binary search in find depends on. The project's own characters go in after the
 * archive's, so they fill just the codes still free. SplitInTwo works on a finished character and
 * relies on the stroke ranges that the SVG parser recorded.
 */
#include "kanjivg/corpus.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "kanjivg/zip_reader.h"
#include "platform/sjis.h"

namespace kanjivg {
namespace {

// The length follows from the size of cp: U+4E00 takes three bytes, E4 B8 80. The five hex digits
// of an entry name reach 0xFFFFF at most, so four bytes are enough.
std::string EncodeUtf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// "kanji/0xxxx.svg" -> the code point; 0 for variant files and others.
char32_t CodePointOfEntry(const std::string& name) {
    const size_t slash = name.rfind('/');
    const std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
    // Nine characters are five hex digits plus ".svg"; a longer name, as variants have, fails
    // here.
    if (base.size() != 9 || !base.ends_with(".svg")) return 0;
    char32_t cp = 0;
    for (size_t i = 0; i < 5; ++i) {
        const char c = base[i];
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return 0;
        cp = cp * 16 + static_cast<char32_t>(v);
    }
    return cp;
}

}  // namespace

TwoParts SplitInTwo(const CorpusChar& c, int direction) {
    const char* firstPos = direction == 0 ? "left" : "top";
    const char* secondPos = direction == 0 ? "right" : "bottom";
    std::vector<const Component*> parts;
    for (const auto& comp : c.components)
        if (comp.depth == 1) parts.push_back(&comp);
    if (parts.size() != 2) return {};
    // The parser stores a group when it closes, so the order is set here by the first stroke
    // instead.
    std::sort(parts.begin(), parts.end(), [](const auto* a, const auto* b) { return a->firstStroke < b->firstStroke; });
    const Component& a = *parts[0];
    const Component& b = *parts[1];
    if (a.partial || b.partial || a.position != firstPos || b.position != secondPos) return {};
    // The two parts must cover the character without gap or overlap: with 9 strokes, 0-3 and 4-8
    // pass, while 0-3 and 5-8 do not.
    if (a.firstStroke != 0 || b.firstStroke != a.lastStroke + 1 || b.lastStroke != static_cast<int>(c.strokes.size()) - 1)
        return {};
    // These point into c.components, so they hold only while that vector lives unchanged.
    return {&a, &b};
}

// The result points into chars and is lost when that vector is reloaded or changed.
const CorpusChar* Corpus::find(std::uint16_t code) const {
    auto it = std::lower_bound(chars.begin(), chars.end(), code,
                               [](const CorpusChar& c, std::uint16_t k) { return c.code < k; });
    return it != chars.end() && it->code == code ? &*it : nullptr;
}

std::uint16_t SjisCodeOf(const std::string& utf8) {
    std::string text = utf8;
    // Adding 0xFEE0 takes 'A' (0x41) to U+FF21. The space stays out because its full-width form,
    // U+3000, does not follow this shift.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) > 0x20 && static_cast<unsigned char>(text[0]) < 0x7F)
        text = EncodeUtf8(static_cast<char32_t>(text[0]) + 0xFEE0);  // full-width form
    auto sjis = platform::Utf8ToSjis(text);
    if (!sjis || sjis->size() != 2) return 0;
    const auto hi = static_cast<unsigned char>((*sjis)[0]), lo = static_cast<unsigned char>((*sjis)[1]);
    // Two single-byte characters such as "AB" also make two bytes; their first byte lies below the
    // lead-byte range.
    if (hi < 0x81) return 0;
    return static_cast<std::uint16_t>(hi << 8 | lo);
}

std::string Utf8Of(std::uint16_t code) {
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    // The length is passed because the two bytes have no terminating zero.
    auto utf8 = platform::SjisToUtf8(std::string_view(bytes, 2));
    return utf8 ? *utf8 : std::string();
}

bool LoadCorpus(const std::string& zipPath, Corpus* corpus, std::string* error) {
    ZipReader zip;
    if (!zip.open(zipPath)) {
        if (error) *error = zip.error();
        return false;
    }
    std::map<std::uint16_t, CorpusChar> byCode;
    int svgCount = 0;
    for (const auto& entry : zip.entries()) {
        const char32_t cp = CodePointOfEntry(entry.name);
        if (cp == 0) continue;
        // Counted before anything can be skipped, so a zero at the end means that no name fitted,
        // not that the files were bad.
        ++svgCount;
        const std::string utf8 = EncodeUtf8(cp);
        const std::uint16_t code = SjisCodeOf(utf8);
        if (code == 0) {
            corpus->notes.push_back(zipPath + ": " + entry.name + " (" + utf8 + "): no Shift-JIS code, skipped");
            continue;
        }
        // The first entry read successfully keeps the code. One that failed leaves it free for a
        // later entry or for the own table.
        if (byCode.count(code)) {
            corpus->notes.push_back(zipPath + ": " + entry.name + " (" + utf8 + "): same Shift-JIS code as " +
                                    byCode[code].utf8 + ", skipped");
            continue;
        }
        auto text = zip.read(entry);
        if (!text) {
            corpus->notes.push_back(zip.error() + " (" + utf8 + "), skipped");
            continue;
        }
        std::string why;
        auto svg = ParseKanjiVgSvg(*text, &why);
        if (!svg) {
            corpus->notes.push_back(zipPath + ": " + entry.name + " (" + utf8 + "): " + why + ", skipped");
            continue;
        }
        CorpusChar c;
        c.code = code;
        c.utf8 = utf8;
        // AsWritten changes strokes in place and keeps their number, so the stroke indices in the
        // components stay right.
        c.strokes = AsWritten(code, std::move(svg->strokes));
        c.components = std::move(svg->components);
        byCode.emplace(code, std::move(c));
    }
    if (svgCount == 0) {
        if (error) *error = zipPath + ": the archive holds no KanjiVG stroke files (kanji/xxxxx.svg)";
        return false;
    }
    for (auto& own : OwnStrokeTable()) {
        if (byCode.count(own.code)) continue;
        byCode.emplace(own.code, std::move(own));
    }
    // chars is touched only once loading has succeeded; on failure it keeps its old content,
    // though notes may have grown.
    corpus->chars.clear();
    for (auto& [code, c] : byCode) corpus->chars.push_back(std::move(c));
    return true;
}

}  // namespace kanjivg
