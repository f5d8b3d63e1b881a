#include "platform/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

// One conversion descriptor per direction and thread, opened on first use:
// opening one costs far more than a short conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> operator()(std::string_view in) const {
        if (!ok()) return std::nullopt;
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        std::string out(in.size() * 3 + 8, '\0');
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        const bool done = ::iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) &&
                          ::iconv(cd_, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1);
        if (!done) return std::nullopt;
        out.resize(out.size() - dstLeft);
        return out;
    }

private:
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

}  // namespace

std::optional<std::string> SjisToUtf8(std::string_view sjis) {
    thread_local const Converter convert("UTF-8", "CP932");
    return convert(sjis);
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
    thread_local const Converter convert("CP932", "UTF-8");
    return convert(utf8);
}

std::optional<std::string> SjisNameOf(std::string_view utf8Name) {
    auto sjis = Utf8ToSjis(utf8Name);
    if (!sjis || SjisToUtf8(*sjis) != utf8Name) return std::nullopt;
    return sjis;
}

std::optional<std::string> NativePath(std::string_view sjisPath) {
    // Convert first: in Shift-JIS a trail byte may be 0x5C (ソ, 表, ...),
    // in UTF-8 a 0x5C byte is always the backslash itself.
    auto utf8 = SjisToUtf8(sjisPath);
    if (utf8) std::replace(utf8->begin(), utf8->end(), '\\', '/');
    return utf8;
}

std::optional<std::string> SjisFolder(std::string_view utf8Folder) {
    if (utf8Folder.empty()) return std::nullopt;
    auto sjis = Utf8ToSjis(utf8Folder);
    if (!sjis) return std::nullopt;
    // '/' (0x2F) is never a byte of a double-byte character.
    std::replace(sjis->begin(), sjis->end(), '/', '\\');
    // Tested on the UTF-8 text: a Shift-JIS name may end in a 0x5C trail byte.
    if (utf8Folder.back() != '/' && utf8Folder.back() != '\\') sjis->push_back('\\');
    return sjis;
}

}  // namespace platform
