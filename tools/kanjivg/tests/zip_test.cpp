/*
 * Builds small zip archives byte by byte, writes them to the temporary folder and reads them back
 * through ZipReader. MakeZip lays out the local headers with their data, then the directory, then
 * the end record, at the offsets the reader uses. The failure tests damage such an archive in one
 * place and check which call refuses it and what its message names.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kanjivg/zip_reader.h"

using kanjivg::ZipReader;

namespace {

// Low byte first, as zip fields are stored; Put32 likewise writes its low half first.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned long v) {
    Put16(s, v & 0xFFFF);
    Put16(s, (v >> 16) & 0xFFFF);
}

std::string Deflate(const std::string& in) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Deflating in one call needs room for the worst case; the resize below cuts the buffer to the
    // bytes really written.
    std::string out(compressBound(in.size()) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = in.size();
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = out.size();
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

struct Member {
    std::string name, content;
    bool deflate;
    // Comes last with a default, so most members can be listed without it.
    bool badCrc = false;
};

// A zip archive with the given members, written the way zip tools do.
std::string MakeZip(const std::vector<Member>& members) {
    std::string body, dir;
    for (const auto& m : members) {
        const std::string data = m.deflate ? Deflate(m.content) : m.content;
        unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(m.content.data()), m.content.size());
        // The changed value goes into both headers, so open() accepts the archive and only the
        // checksum test in read() fails.
        if (m.badCrc) crc ^= 1;
        // Must be taken before the header is appended, since the directory has to point at the
        // header's first byte.
        const unsigned long offset = body.size();
        // These fields make up the 30 fixed bytes of a local header; the name and data follow
        // directly, as the extra length is 0.
        Put32(body, 0x04034b50); Put16(body, 20); Put16(body, 0); Put16(body, m.deflate ? 8 : 0);
        Put16(body, 0); Put16(body, 0); Put32(body, crc); Put32(body, data.size()); Put32(body, m.content.size());
        Put16(body, m.name.size()); Put16(body, 0);
        body += m.name + data;
        // The 46 fixed bytes of a directory entry, ending with the local header's offset at byte
        // 42.
        Put32(dir, 0x02014b50); Put16(dir, 20); Put16(dir, 20); Put16(dir, 0); Put16(dir, m.deflate ? 8 : 0);
        Put16(dir, 0); Put16(dir, 0); Put32(dir, crc); Put32(dir, data.size()); Put32(dir, m.content.size());
        Put16(dir, m.name.size()); Put16(dir, 0); Put16(dir, 0); Put16(dir, 0); Put16(dir, 0); Put32(dir, 0);
        Put32(dir, offset);
        dir += m.name;
    }
    std::string out = body + dir;
    Put32(out, 0x06054b50); Put16(out, 0); Put16(out, 0); Put16(out, members.size()); Put16(out, members.size());
    Put32(out, dir.size()); Put32(out, body.size()); Put16(out, 0);
    return out;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(ZipReader, ReadsStoredAndDeflatedEntries) {
    const std::string text(5000, 'k');
    const auto path = WriteTemp("ok.zip", MakeZip({{"kanji/03042.svg", text, true}, {"a.txt", "plain", false}}));
    ZipReader zip;
    ASSERT_TRUE(zip.open(path)) << zip.error();
    ASSERT_EQ(zip.entries().size(), 2u);
    EXPECT_EQ(zip.entries()[0].name, "kanji/03042.svg");
    EXPECT_EQ(zip.read(zip.entries()[0]), text);
    EXPECT_EQ(zip.read(zip.entries()[1]), "plain");
}

TEST(ZipReader, FailuresNameTheArchiveAndTheEntry) {
    // One reader serves all the cases, so each open() also has to replace what the previous one
    // left.
    ZipReader zip;
    EXPECT_FALSE(zip.open(testing::TempDir() + "missing.zip"));
    EXPECT_NE(zip.error().find("missing.zip"), std::string::npos);

    EXPECT_FALSE(zip.open(WriteTemp("junk.zip", std::string(100, 'x'))));
    EXPECT_NE(zip.error().find("not a zip"), std::string::npos);

    ASSERT_TRUE(zip.open(WriteTemp("crc.zip", MakeZip({{"kanji/x.svg", "abc", false, true}}))));
    EXPECT_FALSE(zip.read(zip.entries()[0]));
    EXPECT_NE(zip.error().find("kanji/x.svg"), std::string::npos);

    // A truncated archive: the directory points past the data.
    std::string cut = MakeZip({{"kanji/y.svg", std::string(300, 'y'), true}});
    // The end record keeps its old numbers. They put the directory's end 22 bytes before the old
    // end of file, which is now 18 bytes past the new one. The && keeps entries()[0] from being
    // touched when open() fails.
    cut.erase(10, 40);
    EXPECT_FALSE(zip.open(WriteTemp("cut.zip", cut)) && zip.read(zip.entries()[0]));
}

TEST(ZipReader, ADeclaredSizeBeyondWhatDeflateCanGiveIsRefused) {
    // Without the check the reader made room for the declared size first.
    std::string zip = MakeZip({{"kanji/z.svg", std::string(300, 'z'), true}});
    const size_t dir = zip.find("PK\x01\x02");
    ASSERT_NE(dir, std::string::npos);
    // Bytes 24 to 27 of the entry hold the unpacked size, low byte first, so this turns 300 into
    // 0x7F00012C. open() does not compare sizes, hence the refusal is expected from read().
    zip[dir + 27] = '\x7F';  // declared size about 2 GB
    ZipReader reader;
    ASSERT_TRUE(reader.open(WriteTemp("bomb.zip", zip)));
    EXPECT_FALSE(reader.read(reader.entries()[0]));
    EXPECT_NE(reader.error().find("declared size"), std::string::npos);
}
