// Windows bitmap files: 24-bit files as the programs save them, and the
// uncompressed 24- and 32-bit files they load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mapped_file.h"
#include "platform/window/surface.h"

namespace platform {

// Encodes the surface as a 24-bit bitmap file: 14-byte file header, 40-byte
// info header, rows bottom first, each padded to 4 bytes; no resolution.
std::vector<std::uint8_t> EncodeBmp(const Surface& s);
// Decodes a bitmap file; throws RuntimeError when the bytes are not an
// uncompressed 24- or 32-bit bitmap or are cut short.
Surface DecodeBmp(const std::uint8_t* data, std::size_t size);

// File forms of the above (UTF-8 paths); both throw RuntimeError on failure.
// The save replaces a file whole or not at all.
// The load reads a regular file only, and only one of at most `maxBytes`
// bytes: a larger file is refused unread.
void SaveBmpFile(const Surface& s, const std::string& path);
Surface LoadBmpFile(const std::string& path, std::uint64_t maxBytes = kAnyFileSize);

}  // namespace platform
