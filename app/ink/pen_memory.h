// The two files that bring pages from outside (internal to the ink room):
// the pen's memory as the pen library uploads it, and a TechNote ink file.
// Both are read whole and checked before any page file is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ink/env.h"
#include "ink/state.h"

namespace inkmoor::ink {

// The two branches of UploadPenData: "sel1" and "sel2".
void UploadPenMemory(InkState& ink, InkEnv& env);
void ImportInkFile(InkState& ink, InkEnv& env);

// The upload file: int32 page count P, then per page an int32 record count
// n and n 6-byte records, little-endian, nothing before, between or after.
// The pages' record bytes in file order (short pages too), or nullopt when
// the counts do not describe the file: a negative count, a count larger
// than the bytes that follow, bytes left over, or a file that ends early.
std::optional<std::vector<std::string>> SplitUploadFile(std::string_view bytes);

// An ink file: a 64-byte header, then 8-byte samples. A pen-down sample
// (status 0xA1 or 0xA5) counts when its byte 6 is 0x10 and gives a record
// of code 1 (first of a stroke) or 2; any other status lifts the pen and
// gives (3, 0, 0).
enum class InkFileStatus {
    Ok,
    Truncated,     // the file ends inside a sample
    BrokenSample,  // a counting pen-down sample whose high 7-bit part has bit 7 set
    NoStroke,      // no pen-down sample that counts (also: 64 bytes or less)
};
struct InkFileDecode {
    InkFileStatus status = InkFileStatus::Ok;
    std::string pageBytes;     // the page file's bytes when Ok
    std::size_t sample = 0;    // the sample at fault (Truncated, BrokenSample)
};
InkFileDecode DecodeInkFile(std::string_view bytes);

}  // namespace inkmoor::ink
