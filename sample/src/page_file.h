// Reading a stored page file: headerless 6-byte pen-point records.
#pragma once

#include <string>
#include <vector>

#include "ScrivanEx.h"

namespace sorvansample {

enum class PageFileStatus { Ok, Missing };

struct PageFile {
    PageFileStatus status = PageFileStatus::Missing;
    std::vector<PenPoint> points;  // size / 6 records; trailing bytes ignored
};

// Reads the whole file at `path` (a path as the file system spells it).
// Throws std::bad_alloc when memory runs out.
PageFile ReadPageFile(const std::string& path);

}  // namespace sorvansample
