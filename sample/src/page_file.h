// Reading a stored page file: headerless 6-byte pen-point records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScrivanEx.h"

namespace sorvansample {

// The most records a page file may hold, as in the application: the points
// one page holds.
inline constexpr std::uint64_t kPageRecordLimit = 500001;
// The largest page file read: its whole records are judged against the
// limit, and up to 5 stray bytes after them are ignored, as the format says.
inline constexpr std::uint64_t kPageFileLimit = 6 * kPageRecordLimit + 5;

enum class PageFileStatus {
    Ok,
    Missing,   // cannot be opened or read (also: not a regular file)
    TooLarge,  // more than kPageRecordLimit records: nothing read
};

struct PageFile {
    PageFileStatus status = PageFileStatus::Missing;
    std::vector<PenPoint> points;  // size / 6 records; trailing bytes ignored
};

// Reads the whole file at `path` (a path as the file system spells it),
// its size checked before anything is read. Throws std::bad_alloc when
// memory runs out.
PageFile ReadPageFile(const std::string& path);

}  // namespace sorvansample
