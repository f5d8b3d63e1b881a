/*
 * Builds paths on disk and splits Shift-JIS text into characters. NameInFolder and SjisMid both
 * work through SjisChars, so a double-byte character is never split or mistaken for a separator.
 */
#include "ink/paths.h"

#include "platform/sjis.h"
#include "platform/window/full_width.h"

namespace inkmoor::ink {

std::string DeviceFolderPath(std::string_view dataFolder, int n) {
    std::string path(dataFolder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + kDeviceFolderNames[static_cast<std::size_t>(n)];
}

std::vector<std::string_view> SjisChars(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        const bool lead = platform::IsSjisLeadByte(static_cast<std::uint8_t>(s[i]));
        // A lead byte at the very end has no partner and counts as one character, so the slice
        // stays inside the text.
        const std::size_t n = lead && i + 1 < s.size() ? 2 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// A range past the end is cut short: 1 to 19 of a 6 character row gives all 6.
std::string SjisMid(std::string_view sjis, std::size_t first, std::size_t last) {
    std::string out;
    const auto chars = SjisChars(sjis);
    for (std::size_t k = first; k <= last && k <= chars.size(); ++k) out += chars[k - 1];
    return out;
}

std::optional<std::string> NameInFolder(std::string_view folder, std::string_view name) {
    // Two dots are refused anywhere in the name, so "a..b" fails too.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return std::nullopt;
    for (std::string_view c : SjisChars(name))
        if (c == "\\" || c == "/") return std::nullopt;  // a trail byte 0x5C of a double-byte character is not a separator
    const auto onDisk = platform::SjisToUtf8(name);
    if (!onDisk) return std::nullopt;
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + *onDisk;
}

}  // namespace inkmoor::ink
