/*
 * Turns Shift-JIS text into text made only of two-byte characters, and cuts such text at character
 * boundaries. The conversion walks the bytes once: pairs pass through as they are, single bytes go
 * through a Unicode detour to their wide code, and a half-width sound mark is merged into the kana
 * written just before it. What has no wide form becomes a black square, so nothing is dropped.
 */
#include "platform/window/full_width.h"

#include <QChar>
#include <QString>

#include "platform/sjis.h"

namespace platform {
namespace {

constexpr std::uint16_t kIdeographicSpace = 0x8140;
constexpr std::uint16_t kBlackSquare = 0x81A1;  // ■
constexpr std::uint16_t kVoicedMark = 0x814A;   // ゛
constexpr std::uint16_t kSemiVoicedMark = 0x814B;  // ゜

// The Shift-JIS code of one Unicode character, 0 when it has none.
std::uint16_t SjisCodeOf(char32_t u) {
    const QString s = QString::fromUcs4(&u, 1);
    const auto sjis = Utf8ToSjis(s.toStdString());
    // A one-byte result counts as none too, since callers need a full-width code.
    if (!sjis || sjis->size() != 2) return 0;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>((*sjis)[0]) << 8 | static_cast<std::uint8_t>((*sjis)[1]));
}

// The full-width Unicode character of a printable ASCII byte.
char32_t WideAscii(std::uint8_t byte) {
    switch (byte) {
        case 0x22: return U'\u201D';  // ”
        case 0x27: return U'\u2019';  // ’
        case 0x5C: return U'\uFFE5';  // ￥
        case 0x7E: return U'\uFFE3';  // ￣
        default: return 0xFF01 + (byte - 0x21);
    }
}

// The kana ｶ to ﾄ and ﾊ to ﾎ. ｳ (0xB3) is left out, so a mark after it stays a character of its
// own.
bool Voiceable(std::uint8_t byte) { return (byte >= 0xB6 && byte <= 0xC4) || (byte >= 0xCA && byte <= 0xCE); }
bool SemiVoiceable(std::uint8_t byte) { return byte >= 0xCA && byte <= 0xCE; }

void Append(std::string& out, std::uint16_t code) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

}  // namespace

std::uint16_t FullWidthCode(std::uint8_t byte) {
    if (byte == 0x20 || byte == 0x7F || byte == 0xA0) return kIdeographicSpace;
    if (byte == 0xDE) return kVoicedMark;
    if (byte == 0xDF) return kSemiVoicedMark;
    char32_t wide = 0;
    if (byte >= 0x21 && byte <= 0x7E) {
        wide = WideAscii(byte);
    } else if (byte >= 0xA1 && byte <= 0xDD) {
        // The half-width katakana U+FF61.. decompose to their full-width forms.
        const QString d = QChar(static_cast<char16_t>(0xFF61 + (byte - 0xA1))).decomposition();
        if (d.size() == 1) wide = d.at(0).unicode();
    }
    // For example 0xB6 gives U+FF76, which decomposes to U+30AB, code 0x834A. Control bytes, 0x80
    // to 0x9F and 0xE0 upwards leave wide at 0 and end as the square.
    const std::uint16_t code = wide ? SjisCodeOf(wide) : 0;
    return code ? code : kBlackSquare;
}

std::string ToFullWidth(std::string_view sjis) {
    std::string out;
    std::uint8_t lastSingle = 0;  // the single byte behind the last character written, 0 for none
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(sjis[i]);
        if (IsSjisLeadByte(byte)) {
            if (i + 1 < sjis.size()) {
                out += sjis.substr(i, 2);
                ++i;
            } else {
                Append(out, kBlackSquare);
            }
            lastSingle = 0;
            continue;
        }
        // JIS places the voiced form right after its kana, the semi-voiced
        // one after that.
        const int mark = byte == 0xDE && Voiceable(lastSingle) ? 1 : (byte == 0xDF && SemiVoiceable(lastSingle) ? 2 : 0);
        if (mark) {
            // ｶ then ﾞ: 0x834A becomes 0x834B. The trail byte never carries for these kana.
            // Clearing lastSingle makes a second mark stand alone.
            out.back() = static_cast<char>(static_cast<std::uint8_t>(out.back()) + mark);
            lastSingle = 0;
            continue;
        }
        Append(out, FullWidthCode(byte));
        lastSingle = byte;
    }
    return out;
}

// Counts characters, not bytes: one single byte and two pairs with n = 2 give 3 bytes. A lead byte
// at the very end counts as one character; n of zero or less gives an empty string.
std::string LeftChars(std::string_view sjis, int n) {
    std::size_t end = 0;
    for (int k = 0; k < n && end < sjis.size(); ++k)
        end += IsSjisLeadByte(static_cast<std::uint8_t>(sjis[end])) && end + 1 < sjis.size() ? 2 : 1;
    return std::string(sjis.substr(0, end));
}

}  // namespace platform
