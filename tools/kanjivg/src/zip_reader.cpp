/*
 * Loads a whole zip archive into memory, lists its members from the central directory, and unpacks
 * one member at a time. open() must succeed before read(): it fills data_ and entries_, and read()
 * follows an entry's localHeaderOffset into the same bytes. Sizes, method and checksum come from
 * the directory entry, while the local header only helps to find where the member's data begins.
 * Failures are reported by the return value, with the reason left in error_.
 */
#include "kanjivg/zip_reader.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace kanjivg {
namespace {

// Reads a little-endian value: the bytes 0x34 0x12 give 0x1234. Going through unsigned char
// matters, because a signed char of 0x80 or more would be sign-extended and spoil the high byte.
std::uint16_t U16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}
std::uint32_t U32(const char* p) {
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}

}  // namespace

bool ZipReader::open(const std::string& path) {
    path_ = path;
    entries_.clear();
    data_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = path + ": cannot open the archive";
        return false;
    }
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const size_t n = data_.size();
    // The end-of-directory record lies within the last 64 KiB + 22 bytes.
    size_t eocd = std::string::npos;
    // The scan runs backwards from the shortest possible record, 22 bytes, so the reads up to e +
    // 19 stay inside the data. A file under 22 bytes never enters the loop.
    for (size_t back = 22; back <= n && back <= 65535 + 22; ++back) {
        const char* p = data_.data() + n - back;
        if (U32(p) == 0x06054b50) {
            eocd = n - back;
            break;
        }
    }
    if (eocd == std::string::npos) {
        error_ = path + ": not a zip archive (no end-of-directory record)";
        return false;
    }
    const char* e = data_.data() + eocd;
    const std::uint16_t count = U16(e + 10);
    const std::uint32_t dirSize = U32(e + 12);
    const std::uint32_t dirOffset = U32(e + 16);
    // The sum is taken in 64 bits, since 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and pass.
    if (static_cast<std::uint64_t>(dirOffset) + dirSize > n) {
        error_ = path + ": damaged zip directory";
        return false;
    }
    size_t pos = dirOffset;
    for (unsigned i = 0; i < count; ++i) {
        // The fixed part of an entry is 46 bytes, and its room is tested before the signature is
        // read.
        if (pos + 46 > n || U32(data_.data() + pos) != 0x02014b50) {
            error_ = path + ": damaged zip directory entry " + std::to_string(i);
            return false;
        }
        const char* c = data_.data() + pos;
        Entry entry;
        entry.method = U16(c + 10);
        entry.crc = U32(c + 16);
        entry.compressedSize = U32(c + 20);
        entry.size = U32(c + 24);
        const std::uint16_t nameLen = U16(c + 28);
        const std::uint16_t extraLen = U16(c + 30);
        const std::uint16_t commentLen = U16(c + 32);
        entry.localHeaderOffset = U32(c + 42);
        if (pos + 46 + nameLen > n) {
            error_ = path + ": damaged zip directory entry " + std::to_string(i);
            return false;
        }
        entry.name.assign(c + 46, nameLen);
        entries_.push_back(std::move(entry));
        // The three variable parts follow the fixed one: a 15-byte name with no extra field or
        // comment moves pos by 61.
        pos += 46u + nameLen + extraLen + commentLen;
    }
    error_.clear();
    return true;
}

// Sets error_ only on failure, so an earlier message can remain after a successful read. Go by the
// optional.
std::optional<std::string> ZipReader::read(const Entry& entry) {
    const size_t n = data_.size();
    const size_t off = entry.localHeaderOffset;
    if (off + 30 > n || U32(data_.data() + off) != 0x04034b50) {
        error_ = path_ + ": " + entry.name + ": damaged local header";
        return std::nullopt;
    }
    // The lengths are taken from the local header, because its extra field may differ in length
    // from the directory's.
    const size_t start = off + 30 + U16(data_.data() + off + 26) + U16(data_.data() + off + 28);
    if (start + entry.compressedSize > n) {
        error_ = path_ + ": " + entry.name + ": entry runs past the end of the archive";
        return std::nullopt;
    }
    std::string out;
    if (entry.method == 0) {
        out.assign(data_.data() + start, entry.compressedSize);
    } else if (entry.method == 8) {
        // Deflate expands its data at most 1032 times: a larger declared size
        // is damage, and its room is not taken on trust.
        if (static_cast<std::uint64_t>(entry.size) > static_cast<std::uint64_t>(entry.compressedSize) * 1032 + 1024) {
            error_ = path_ + ": " + entry.name + ": declared size does not fit the deflate data";
            return std::nullopt;
        }
        out.resize(entry.size);
        z_stream zs{};
        // Negative window bits select raw deflate, as zip members carry no zlib header.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
            error_ = path_ + ": " + entry.name + ": cannot start inflating";
            return std::nullopt;
        }
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_.data() + start));
        zs.avail_in = entry.compressedSize;
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = entry.size;
        const int rc = inflate(&zs, Z_FINISH);
        // One call must both reach the stream's end and fill the declared size exactly; shorter or
        // longer data is refused.
        const bool whole = rc == Z_STREAM_END && zs.total_out == entry.size;
        inflateEnd(&zs);
        if (!whole) {
            error_ = path_ + ": " + entry.name + ": damaged deflate data";
            return std::nullopt;
        }
    } else {
        error_ = path_ + ": " + entry.name + ": unsupported compression method " + std::to_string(entry.method);
        return std::nullopt;
    }
    // The checksum covers the unpacked bytes, for stored and deflated members alike.
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
    if (crc != entry.crc) {
        error_ = path_ + ": " + entry.name + ": checksum mismatch";
        return std::nullopt;
    }
    return out;
}

}  // namespace kanjivg
