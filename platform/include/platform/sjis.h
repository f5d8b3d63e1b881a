// Shift-JIS (code page 932) text at the boundary to the file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Converts CP932 text to UTF-8; nullopt when the bytes are not valid CP932.
std::optional<std::string> SjisToUtf8(std::string_view sjis);
// Converts UTF-8 text to CP932; nullopt when a character has no CP932 code.
std::optional<std::string> Utf8ToSjis(std::string_view utf8);
// A name read from disk as the program spells it: its CP932 text, or nullopt
// when there is none that converts back into the same name. Some characters
// are written with the code of a look-alike and come back as that one
// (U+301C 〜 becomes 8160, which reads back as U+FF5E ～): such a name could
// not be opened again under its Shift-JIS spelling.
std::optional<std::string> SjisNameOf(std::string_view utf8Name);

// A Shift-JIS file or folder name as the program spells it (backslashes as
// separators) turned into the UTF-8 path on disk with forward slashes.
// Half-width kana stay half-width: nothing is normalised.
std::optional<std::string> NativePath(std::string_view sjisPath);

// The other way: a UTF-8 folder on disk as the Shift-JIS folder name the
// program passes around, with backslashes and a final backslash (a base
// path). nullopt when the folder is empty or has no CP932 spelling.
std::optional<std::string> SjisFolder(std::string_view utf8Folder);

}  // namespace platform
