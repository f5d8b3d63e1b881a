// Full-width forms of Shift-JIS text, as the forms runtime converts it for
// typed and entered text: every single-byte character (JIS X 0201) becomes
// its double-byte counterpart (JIS X 0208), double-byte characters stay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The full-width code of one single-byte character: the blank, 0x7F and
// 0xA0 give the ideographic space 0x8140; 0x21..0x7E the full-width sign,
// digit or letter (0x5C ￥, 0x7E ￣, as JIS X 0201 reads them); the
// half-width katakana and marks 0xA1..0xDF their full-width forms; any other
// byte ■ (0x81A1).
std::uint16_t FullWidthCode(std::uint8_t byte);

// A whole Shift-JIS text in full width. A half-width voiced mark directly
// after a half-width ｶ..ﾄ or ﾊ..ﾎ voices that kana (ｶﾞ gives ガ), a
// semi-voiced mark after ﾊ..ﾎ gives its semi-voiced form (ﾊﾟ gives パ);
// elsewhere the marks become ゛ and ゜. A lead byte without its second byte
// at the end becomes ■.
std::string ToFullWidth(std::string_view sjis);

// The first `n` characters of a Shift-JIS text, a double-byte character
// counting as one.
std::string LeftChars(std::string_view sjis, int n);

// Whether `byte` starts a double-byte Shift-JIS character.
constexpr bool IsSjisLeadByte(std::uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace platform
