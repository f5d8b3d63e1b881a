// A small reader of zip archives: stored and deflated entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kanjivg {

class ZipReader {
public:
    struct Entry {
        std::string name;
        std::uint16_t method = 0;  // 0 stored, 8 deflated
        std::uint32_t compressedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t crc = 0;
        std::uint32_t localHeaderOffset = 0;
    };

    // Reads the archive's directory. On failure returns false and
    // error() says why, naming the file.
    bool open(const std::string& path);
    const std::vector<Entry>& entries() const { return entries_; }
    // The entry's content; nullopt (with error()) when it cannot be read,
    // is of an unknown method or fails its checksum.
    std::optional<std::string> read(const Entry& entry);
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::vector<char> data_;
    std::vector<Entry> entries_;
    std::string error_;
};

}  // namespace kanjivg
