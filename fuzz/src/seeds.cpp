// Seed inputs of every target, made from the probe tree, our own sample
// characters and pages laid out from them: no outside data.
#include <algorithm>
#include <cstring>

#include "fuzz_entries.h"
#include "pagegen/page_layout.h"
#include "probe_tree.h"
#include "samples.h"
#include "scrivan/format.h"

namespace scrivan_fuzz {

namespace {

using Seed = std::vector<std::uint8_t>;
namespace names = scrivan::names;

// The whole vector is first filled with the lead byte, then everything from index 1 on is
// overwritten. An empty rest therefore leaves the lead byte alone.
Seed With(std::uint8_t first, const Seed& rest) {
    Seed s(rest.size() + 1, first);
    std::copy(rest.begin(), rest.end(), s.begin() + 1);
    return s;
}

// Bytes of 0x80 and above keep their bit pattern, so UTF-8 text passes through unchanged.
Seed FromText(const std::string& text) { return {text.begin(), text.end()}; }

// Low byte first, cut to 16 bits: 300 becomes 2C 01 and -1 becomes FF FF.
void PutWord(Seed& s, int v) {
    s.push_back(static_cast<std::uint8_t>(v & 0xFF));
    s.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

// Six bytes a record. The point {2, 5, 5} becomes 02 00 05 00 05 00.
void PutPoints(Seed& s, const Points& points) {
    for (const auto& p : points) {
        PutWord(s, p.code);
        PutWord(s, p.x);
        PutWord(s, p.y);
    }
}

// One call of the recognition input format.
void PutCall(Seed& s, int kind, const Points& points, const std::string& code = {}, int limit = 0) {
    // The layout is a kind byte, a 16-bit point count and then the points. Kind 3 puts a code
    // length, the code and a limit byte before the points. A kind 3 call with a two-byte code and
    // two points takes 1 + 2 + 1 + 2 + 1 + 12 = 19 bytes. Code length and limit are single bytes,
    // so they must stay below 256.
    s.push_back(static_cast<std::uint8_t>(kind));
    PutWord(s, static_cast<int>(points.size()));
    if (kind == 3) {
        s.push_back(static_cast<std::uint8_t>(code.size()));
        s.insert(s.end(), code.begin(), code.end());
        s.push_back(static_cast<std::uint8_t>(limit));
    }
    PutPoints(s, points);
}

// A page of our own characters, as the page generator writes it.
pagegen::Page SamplePage() {
    // The learning seeds pick characters by position on this page and pair them with codes, so a
    // change to the first line must be matched there.
    return pagegen::LayOutPage({"一二十口人", "（人）「口」一", "十　二"}, SmallCorpus(), pagegen::PageOptions{});
}

Points CharacterOf(const pagegen::Page& page, size_t i) {
    // The records run from firstRecord up to but not including endRecord. An index beyond the page
    // throws through at().
    const auto& c = page.chars.at(i);
    return {page.points.begin() + static_cast<long>(c.firstRecord), page.points.begin() + static_cast<long>(c.endRecord)};
}

std::vector<Seed> DataSeeds(std::string_view name) {
    std::vector<Seed> seeds;
    if (name == "data_code_tables") {
        const std::string files[] = {names::RuleGroupTable(), names::CodeTable(), names::SegmentLengthTable()};
        // The lead byte is the table's index in files, so the order of this array is part of the
        // input format.
        for (int i = 0; i < 3; ++i) seeds.push_back(With(static_cast<std::uint8_t>(i), ProbeFile(files[i])));
        // Short bodies written by hand: two bytes and then three behind lead byte 1, and four
        // bytes behind lead byte 0.
        seeds.push_back({1, 0x88, 0x9F});
        seeds.push_back({1, 0x88, 0x9F, 0x88});
        seeds.push_back({0, 0xFF, 110, 170, 212});
    } else if (name == "data_class_counts") {
        // These inputs have no lead byte: the seed is the file itself.
        seeds.push_back(ProbeFile(names::ClassCounts()));
        seeds.push_back({1, 0, 1, 0, 0, 0, 0, 0, 2, 0});
    } else if (name == "data_class_patterns") {
        for (int k : {1, 2, 6, 11, 12, 13}) {
            // The lead byte packs two choices: the upper bits hold k - 1 and bit 0 picks the
            // centroid file (0) or the pattern file (1). For k = 6 the two seeds start with 10 and
            // 11.
            seeds.push_back(With(static_cast<std::uint8_t>((k - 1) << 1), ProbeFile(names::CentroidFile(k))));
            seeds.push_back(With(static_cast<std::uint8_t>((k - 1) << 1 | 1), ProbeFile(names::PatternFile(k))));
        }
    } else if (name == "data_radicals") {
        // Here the lead byte is the file number unchanged, whereas the nets below are numbered
        // from 1 and stored from 0.
        for (int file : {0, 1, 5, 8, 17, 18}) seeds.push_back(With(static_cast<std::uint8_t>(file), ProbeFile(names::RadicalFile(file))));
    } else if (name == "data_nets") {
        for (int net = 1; net <= scrivan::kNetCount; ++net)
            seeds.push_back(With(static_cast<std::uint8_t>(net - 1), ProbeFile(names::NetFile(net))));
    } else if (name == "data_pairs") {
        seeds.push_back(With(0, ProbeFile(names::PairFile(0))));
        seeds.push_back(With(1, ProbeFile(names::PairFile(1))));
        // Encoded from entries in memory, so this seed does not depend on the probe file's
        // contents.
        seeds.push_back(With(0, scrivan::EncodePairs(std::vector<scrivan::PairEntry>{{0x82A0, 0x8141, 0x82A1}, {1, 2, 3}})));
    } else if (name == "data_reload_list") {
        // An input of no bytes at all, which differs from the encoded empty list of the next seed.
        seeds.push_back({});
        seeds.push_back(scrivan::EncodeClassReloadList(std::vector<int16_t>{}));
        seeds.push_back(scrivan::EncodeClassReloadList(std::vector<int16_t>{1, 2}));
        seeds.push_back(scrivan::EncodeClassReloadList(std::vector<int16_t>{3, 13, 40, -1, 99}));
    }
    return seeds;
}

std::vector<Seed> RecognitionSeeds() {
    const pagegen::Page page = SamplePage();
    std::vector<Seed> seeds;
    for (size_t i = 0; i < page.chars.size(); ++i) {
        const Points ink = CharacterOf(page, i);
        Seed s;
        // The kinds rotate through 0, 1 and 2 with the position, and the second call reads the
        // same ink as the next kind. The character at i = 2 is read with kind 2, then with kind 0.
        PutCall(s, static_cast<int>(i % 3), ink);
        PutCall(s, static_cast<int>((i + 1) % 3), ink);
        seeds.push_back(s);
    }
    {
        Seed s;  // the segmentation's pattern: normal reading, then kana reading of part of it
        const Points ink = CharacterOf(page, 1);
        PutCall(s, 0, ink);
        // The half is counted in records and not in strokes, so the cut can fall inside a stroke.
        PutCall(s, 1, Points(ink.begin(), ink.begin() + static_cast<long>(ink.size() / 2)));
        seeds.push_back(s);
    }
    for (int k : {1, 3, 6, 12}) {
        Seed s;
        // Two calls in one input, so the second runs after the first on different ink.
        PutCall(s, 0, NetProbe(k));
        PutCall(s, 2, PlainProbe(k));
        seeds.push_back(s);
    }
    // Learning: a known character, a new one, two characters, with and
    // without a size limit on the files.
    const struct {
        size_t ch;
        std::string code;
        int limit;
    } learnings[] = {{0, "\x88\xEA", 0}, {1, "\x93\xF1", 1}, {2, "\x8F\x5C", 5}, {3, "\x9F\x40", 0},
                     {4, "\x90\x6C\x88\xEA", 0}, {0, "\x88\xEA", 200}, {3, "\x8C\xFB", 4}};
    for (const auto& l : learnings) {
        Seed s;
        // The ink is read, taught and read again, so the last call runs with whatever the learning
        // changed.
        const Points ink = CharacterOf(page, l.ch);
        PutCall(s, 0, ink);
        PutCall(s, 3, ink, l.code, l.limit);
        PutCall(s, 0, ink);
        seeds.push_back(s);
    }
    {
        Seed s;  // answers that are not readings
        PutCall(s, 0, Points{{1, 0, 0}});
        PutCall(s, 1, Points{{1, 0, 0}, {2, 5, 5}});
        // The code here is a single byte, while the learning calls above pass two or four.
        PutCall(s, 3, Points{{1, 0, 0}, {3, 5, 5}}, "\x88");
        seeds.push_back(s);
    }
    return seeds;
}

std::vector<Seed> PageSeeds() {
    std::vector<Seed> seeds;
    const pagegen::Page page = SamplePage();
    seeds.push_back(pagegen::EncodePageFile(page.points));
    // The first character's records start at 0, so everything up to its endRecord is that
    // character alone.
    Points first(page.points.begin(), page.points.begin() + static_cast<long>(page.chars.at(0).endRecord));
    seeds.push_back(pagegen::EncodePageFile(first));
    // Two lines of probe characters, written larger.
    Points probes;
    for (int line = 0; line < 2; ++line)
        for (int col = 0; col < 4; ++col)
            for (auto p : (col % 2 ? PlainProbe(col + 1) : NetProbe(col + 2))) {
                // Each probe is doubled in size and moved into a grid cell 140 wide and 160 high,
                // with a margin of 60. A point at x = 10 in column 2 lands at 20 + 60 + 280 = 360.
                // p is a copy, so the probe itself is not altered.
                p.x = static_cast<int16_t>(p.x * 2 + 60 + col * 140);
                p.y = static_cast<int16_t>(p.y * 2 + 60 + line * 160);
                probes.push_back(p);
            }
    seeds.push_back(pagegen::EncodePageFile(probes));
    Seed small = pagegen::EncodePageFile(Points{{1, 0, 0}, {2, 5, 5}, {3, 5, 5}});
    seeds.push_back(small);
    // Three records make 18 bytes. The extra one gives 19, a file that ends in the middle of a
    // record.
    small.push_back(7);
    seeds.push_back(small);
    return seeds;
}

std::vector<Seed> SvgSeeds() {
    std::vector<Seed> seeds;
    // Lead byte 0 has its low bit clear, which makes RunSvg read the rest as a whole SVG file.
    for (const auto& svg : OwnSvgSamples()) seeds.push_back(With(0, FromText(svg)));
    // Absolute commands, their relative forms, numbers packed without separators, and a lone move
    // that draws nothing. In the third, 1.5.5-3e2 is the three numbers 1.5, 0.5 and -300.
    const char* paths[] = {
        "M10,10 L20,20 H30 V40 C1,2,3,4,5,6 S7,8,9,10 Q1,2,3,4 T5,6 Z",
        "m10,10l5,5h3v4c1,2,3,4,5,6s1,2,3,4q1,2,3,4t5,6z",
        "M1.5.5-3e2,4L1e1-2.5 3 4",
        "M0 0",
    };
    // Odd values select path data in RunSvg, and adding 6 keeps them odd. The modes 1, 7, 13 and
    // 19 give 1, 4, 7 and 10 segments there.
    std::uint8_t mode = 1;
    for (const char* d : paths) {
        seeds.push_back(With(mode, FromText(d)));
        mode = static_cast<std::uint8_t>(mode + 6);
    }
    return seeds;
}

std::vector<Seed> ZipSeeds() {
    std::vector<std::pair<std::string, std::string>> entries;
    // The names are matched to the samples by index, so this array must have the same order and at
    // least as many entries as OwnSvgSamples.
    const char* files[] = {"kanji/04e00.svg", "kanji/04e8c.svg", "kanji/05341.svg", "kanji/053e3.svg", "kanji/04eba.svg"};
    for (size_t i = 0; i < OwnSvgSamples().size(); ++i) entries.emplace_back(files[i], OwnSvgSamples()[i]);
    std::vector<Seed> seeds = {MakeZip(entries, true), MakeZip(entries, false)};
    // A long run of one letter deflates to far fewer bytes than it holds, so the two size fields
    // differ widely.
    seeds.push_back(MakeZip({{"a", std::string(300, 'a')}}, true));
    // An archive without entries consists of the end record alone.
    seeds.push_back(MakeZip({}, false));
    return seeds;
}

std::vector<Seed> PageTextSeeds() {
    // Between them the texts hold a # line, a CRLF ending, an empty line, a wide blank, characters
    // outside the samples and lines of many characters. The last text is a three-byte UTF-8
    // character cut after two bytes.
    return {FromText("一二十口人\n（人）「口」\n"), FromText("# a comment\n十　二 人\r\n\n【一】ＡＢＣ\n"),
            FromText("一二三四五六七八九十\n口口口口口口口口口口口口口口口口口口口口\n"), FromText("\xE4\xB8")};
}

}  // namespace

// The names must be spelled as in the table of Targets(). An unknown name gives no seeds and no
// error.
std::vector<std::vector<std::uint8_t>> SeedsFor(std::string_view name) {
    if (name.starts_with("data_")) return DataSeeds(name);
    if (name == "recognition") return RecognitionSeeds();
    if (name == "page") return PageSeeds();
    if (name == "svg") return SvgSeeds();
    if (name == "zip") return ZipSeeds();
    if (name == "page_text") return PageTextSeeds();
    return {};
}

}  // namespace scrivan_fuzz
