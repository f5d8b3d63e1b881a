#include "platform/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(in.size() * 3 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    bool ok = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) &&
              ::iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1);
    ::iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

std::optional<std::string> SjisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis); }

std::optional<std::string> Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

std::optional<std::string> NativePath(std::string_view sjisPath) {
    // Convert first: in Shift-JIS a trail byte may be 0x5C (ソ, 表, ...),
    // in UTF-8 a 0x5C byte is always the backslash itself.
    auto utf8 = SjisToUtf8(sjisPath);
    if (utf8) std::replace(utf8->begin(), utf8->end(), '\\', '/');
    return utf8;
}

}  // namespace platform
