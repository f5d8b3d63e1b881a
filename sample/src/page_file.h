// Reading a stored page file: headerless 6-byte pen-point records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScrivanEx.h"

namespace sorvansample {

// The largest page file read, as in the application: 500001 records, the
// points one page holds.
inline constexpr std::uint64_t kPageFileLimit = 6 * 500001ull;

enum class PageFileStatus {
    Ok,
    Missing,   // cannot be opened or read (also: not a regular file)
    TooLarge,  // more than kPageFileLimit bytes: nothing read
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
