// The two files through which pages arrive from a pen device: the pen's
// memory as its library uploads it, and a TechNote ink file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ScrivanEx.h"

namespace pagegen {

// The upload file of the pen's memory: int32 page count, then per page an
// int32 record count and its 6-byte records, little-endian.
std::string EncodeUploadFile(const std::vector<std::vector<PenPoint>>& pages);

// A TechNote ink file: 64 zero bytes, then one 8-byte sample per record:
// status 0xA1 for a point of a stroke and 0xA0 for the pen-up, x and y as
// low and high 7-bit parts, byte 6 the marker 0x10. nullopt when a point
// lies outside the digitizer's 14-bit range.
std::optional<std::string> EncodeInkFile(const std::vector<PenPoint>& points);

}  // namespace pagegen
