// Shift-JIS file names inside, paths on disk outside: the conversions and
// the guarded join of a name read from disk to its folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ink/errors.h"

namespace inkmoor::ink {

// The device folders under DataFolder, by category (0 airpen, 1 Technote,
// 2 Tablet, 3 airpen tablet), as the program spells them (Shift-JIS).
inline constexpr const char* kDeviceFolderNames[4] = {
    "\\airpen", "\\Technote", "\\Tablet",
    "\\airpen\x83\x5E\x83\x75\x83\x8C\x83\x62\x83\x67",  // airpenタブレット
};

// The path on disk of a Shift-JIS path ('\' separators); raises a file
// error when it has no spelling on disk.
std::string DiskPath(std::string_view sjisPath);

// Folder + '\' + name, for a name read from disk or from a list built from
// one: nullopt when the name is empty, holds a separator ('\' or '/'), or
// ".." (it must stay one path component of the folder).
std::optional<std::string> JoinComponent(std::string_view sjisFolder, std::string_view sjisName);

// The characters of Shift-JIS text, each one or two bytes.
std::vector<std::string_view> SjisChars(std::string_view sjis);
// Characters first..last (1-based, inclusive) of Shift-JIS text.
std::string SjisMid(std::string_view sjis, std::size_t first, std::size_t last);

}  // namespace inkmoor::ink
