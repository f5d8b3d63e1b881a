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

// The largest upload file read (some two thousand full pages of the pen's
// memory); a larger one is refused unread.
inline constexpr std::uint64_t kUploadFileLimit = std::uint64_t{32} << 20;

// The upload file: int32 page count P, then per page an int32 record count
// n and n 6-byte records, little-endian, nothing before, between or after.
// The counts come from outside and are checked against the bytes.
struct UploadPages {
    // The record bytes of every page of 3 records or more, in file order
    // (views into the file's bytes); shorter pages make no page file.
    std::vector<std::string_view> pages;
    // The file's last page is the last of `pages` (the one that gets the
    // end record); false when it is a short page.
    bool lastPageKept = false;
};
// nullopt when the counts do not describe the file: a negative count, a
// count that runs past the end of the file, bytes left over, or a file that
// ends inside a count.
std::optional<UploadPages> SplitUploadFile(std::string_view bytes);

// An ink file: a 64-byte header, then 8-byte samples. A pen-down sample
// (status 0xA1 or 0xA5) counts when its byte 6 is 0x10 and gives a record
// of code 1 (first of a stroke) or 2; any other status lifts the pen and
// gives (3, 0, 0).
enum class InkFileStatus {
    Ok,
    Truncated,     // the file ends inside a sample
    BrokenSample,  // a counting pen-down sample whose high 7-bit part has bit 7 set
    NoStroke,      // no pen-down sample that counts (also: 64 bytes or less)
    TooManyPoints, // more records than a page holds points (kPointCapacity)
};
struct InkFileDecode {
    InkFileStatus status = InkFileStatus::Ok;
    std::string pageBytes;     // the page file's bytes when Ok
    std::size_t sample = 0;    // the sample at fault (Truncated, BrokenSample, TooManyPoints)
};
InkFileDecode DecodeInkFile(std::string_view bytes);

}  // namespace inkmoor::ink
