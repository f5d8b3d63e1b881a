// The file boundary of the recognition data: Shift-JIS names under a
// Shift-JIS base path become UTF-8 paths on disk; whole files are read
// into heap memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table_arena.h"

namespace scrivan {

// Results of the file loader; they are the open's results as well.
enum LoadResult : int {
    kLoaded = 1,
    kCannotOpen = -11,    // missing file, not a regular file, or unusable path
    kCannotMap = -12,     // empty file, or contents that do not fit the format
    kCannotView = -13,
    kNoMemory = -14,
};

// The path on disk of `relSjis` (backslash-separated) under `baseSjis`, which
// may end in '\' or '/'; nullopt when the text is not valid Shift-JIS.
std::optional<std::string> NativeDataPath(std::string_view baseSjis, std::string_view relSjis);

// Reads a whole file: kLoaded, kCannotOpen, kCannotMap (also empty),
// kCannotView or kNoMemory. `bytes` (whose room is reused) holds the file on
// success and is empty on failure.
int ReadDataFile(std::string_view baseSjis, std::string_view relSjis, std::vector<uint8_t>& bytes);
int ReadDataFile(std::string_view baseSjis, std::string_view relSjis, platform::Table<uint8_t>& bytes);

// Writes a file whole (replacing an old one only once the new bytes are on
// disk), creating missing folders; false on any failure, the old file then
// as it was. For the tools and test fixtures that build data trees.
bool WriteDataFile(std::string_view baseSjis, std::string_view relSjis, std::span<const uint8_t> bytes);

}  // namespace scrivan
