/*
 * Builds small inputs in memory for the seeds and for the page generator. Stroke path data written
 * in the source is wrapped into SVG text, and that text is parsed back to extend the project's
 * stroke table into one sorted corpus. Both results sit in function-level statics, built at the
 * first call and then shared by reference. The zip writer is independent of them: it takes names
 * and contents and lays out the archive byte by byte, using zlib for the checksum and the optional
 * compression.
 */
#include "samples.h"

#include <zlib.h>

#include <algorithm>

#include "kanjivg/svg.h"

namespace scrivan_fuzz {

namespace {

struct SampleChar {
    const char* hex;      // code point, five hex digits as KanjiVG names files
    const char* element;  // the character
    std::vector<const char*> paths;
};

// The ids derive from the hex code: for 04e8c the character group is kvg:04e8c, its second stroke
// kvg:04e8c-s2 and the inner group kvg:04e8c-g1. Stroke numbers start at 1.
std::string Svg(const SampleChar& c) {
    const std::string id = std::string("kvg:") + c.hex;
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"109\" height=\"109\" viewBox=\"0 0 109 109\">\n"
        "<g id=\"kvg:StrokePaths_" + std::string(c.hex) + "\" style=\"fill:none;stroke:#000000;stroke-width:3;\">\n"
        "<g id=\"" + id + "\" kvg:element=\"" + c.element + "\">\n";
    // The last stroke sits in a component group of its own.
    for (size_t i = 0; i < c.paths.size(); ++i) {
        // A character of one stroke gets no inner group. For two strokes the condition holds at i
        // = 1, so the group opens before stroke 2 and closes right after it.
        const bool grouped = i + 1 == c.paths.size() && c.paths.size() > 1;
        if (grouped) s += "\t<g id=\"" + id + "-g1\" kvg:element=\"" + c.element + "\" kvg:position=\"bottom\">\n";
        s += "\t<path id=\"" + id + "-s" + std::to_string(i + 1) + "\" d=\"" + c.paths[i] + "\"/>\n";
        if (grouped) s += "\t</g>\n";
    }
    s += "</g>\n</g>\n</svg>\n";
    return s;
}

// Zip fields are little-endian, so the low byte goes first. Bits above the low 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
// The low half goes first as well: 0x04034b50 comes out as 50 4B 03 04, the bytes "PK" and 3, 4.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string Deflate(const std::string& data) {
    z_stream zs{};
    // Negative window bits ask zlib for a raw deflate stream. Zip entries hold such streams
    // without the zlib header and trailer, because the archive carries its own CRC and sizes.
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound must be taken after deflateInit2, since it depends on the settings. It leaves
    // enough room for a single deflate call with Z_FINISH to write the whole stream.
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer from the bound to the bytes really written. total_out is read before
    // deflateEnd releases the stream's state.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace

const std::vector<std::string>& OwnSvgSamples() {
    static const std::vector<std::string> samples = [] {
        const SampleChar chars[] = {
            {"04e00", "一", {"M14,55c20,-2 52,-4 82,-3"}},
            {"04e8c", "二", {"M28,30C40,31 62,29 80,28", "M12,80c26,-2 60,-3 86,-2"}},
            {"05341", "十", {"M12,52L96,50", "M54,10v88"}},
            {"053e3", "口", {"M24,30V84", "M24,30h58c2,0 3,1 3,3l-3,51", "M26,82H80"}},
            {"04eba", "人", {"M52,12Q50,60 14,96", "M50,44q18,32 46,50"}},
        };
        std::vector<std::string> out;
        for (const auto& c : chars) out.push_back(Svg(c));
        return out;
    }();
    return samples;
}

const kanjivg::Corpus& SmallCorpus() {
    static const kanjivg::Corpus corpus = [] {
        kanjivg::Corpus c;
        // The project's own table goes in first, so its strokes win over a sample with the same
        // code.
        c.chars = kanjivg::OwnStrokeTable();
        for (const auto& svg : OwnSvgSamples()) {
            auto parsed = kanjivg::ParseKanjiVgSvg(svg, nullptr);
            if (!parsed) continue;
            kanjivg::CorpusChar ch;
            ch.utf8 = parsed->element;
            ch.code = kanjivg::SjisCodeOf(ch.utf8);
            ch.strokes = std::move(parsed->strokes);
            // A code of 0 or one already present is passed over. The code is set before this point
            // because both tests need it.
            if (ch.code != 0 && !c.find(ch.code)) c.chars.push_back(std::move(ch));
        }
        // The samples were appended behind the table, so the characters are put in order of code
        // once they are all in.
        std::sort(c.chars.begin(), c.chars.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
        return c;
    }();
    return corpus;
}

// Local headers and data go straight to out, while the matching central directory records gather
// in a second buffer that is appended at the end. No entries gives just the 22-byte end record.
std::vector<std::uint8_t> MakeZip(const std::vector<std::pair<std::string, std::string>>& entries, bool deflate) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const auto& [name, content] : entries) {
        const std::string stored = deflate ? Deflate(content) : content;
        // The checksum covers the uncompressed content in both modes, as the zip format requires.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        // Taken before the local header is written, because the directory must point at the
        // header's first byte and not at the data.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t method = deflate ? 8 : 0;
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, method);
        Put32(out, 0);  // time and date
        Put32(out, crc);
        Put32(out, static_cast<std::uint32_t>(stored.size()));
        Put32(out, static_cast<std::uint32_t>(content.size()));
        Put16(out, static_cast<std::uint32_t>(name.size()));
        Put16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), stored.begin(), stored.end());

        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, method);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, static_cast<std::uint32_t>(stored.size()));
        Put32(directory, static_cast<std::uint32_t>(content.size()));
        Put16(directory, static_cast<std::uint32_t>(name.size()));
        Put16(directory, 0);  // extra
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory.insert(directory.end(), name.begin(), name.end());
    }
    // The directory's start is known once the last entry is written, and must be read before the
    // directory is appended.
    const auto dirOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, dirOffset);
    Put16(out, 0);
    return out;
}

}  // namespace scrivan_fuzz
