// Folders on disk (UTF-8) and the Shift-JIS names of the files in them: the
// device folders, the guarded join of a name to its folder, and the
// characters of Shift-JIS text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ink/errors.h"

namespace inkmoor::ink {

// The device folders under DataFolder, by category (0 airpen, 1 Technote,
// 2 Tablet, 3 airpen tablet), as they are named on disk (UTF-8).
inline constexpr std::array<const char*, 4> kDeviceFolderNames = {"airpen", "Technote", "Tablet", "airpenタブレット"};

// Device folder n of a data folder on disk (folder paths stay UTF-8 and never
// need a Shift-JIS spelling).
std::string DeviceFolderPath(std::string_view dataFolder, int n);

// The path on disk of a Shift-JIS name (read from disk, or from a list built
// from one) in a folder on disk: nullopt when the name is empty, holds a
// separator ('\' or '/') or "..", so that it would not stay one path
// component of the folder, or has no spelling on disk.
std::optional<std::string> NameInFolder(std::string_view folder, std::string_view sjisName);

// The characters of Shift-JIS text, each one or two bytes.
std::vector<std::string_view> SjisChars(std::string_view sjis);
// Characters first..last (1-based, inclusive) of Shift-JIS text.
std::string SjisMid(std::string_view sjis, std::size_t first, std::size_t last);

}  // namespace inkmoor::ink
