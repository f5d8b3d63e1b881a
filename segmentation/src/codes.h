// Shift-JIS codes the segmentation rules name (high byte << 8 | low byte).
#pragma once

#include <cstdint>

namespace sorvan::code {

using Code = std::uint16_t;

constexpr Code Blank = 0x8140;         // full-width space: an empty cell or an unread grouping
constexpr Code SevenOrKu = 0xE0B0;     // marker: two strokes read as ７ or ク, resolved by the writer

constexpr Code Touten = 0x8141;        // 、
constexpr Code Kuten = 0x8142;         // 。
constexpr Code FwComma = 0x8143;       // ，
constexpr Code FwPeriod = 0x8144;      // ．
constexpr Code MiddleDot = 0x8145;     // ・
constexpr Code Circumflex = 0x814F;    // ＾
constexpr Code Overline = 0x8150;      // ￣
constexpr Code Underline = 0x8151;     // ＿
constexpr Code ProlongMark = 0x815B;   // ー
constexpr Code HorizontalBar = 0x815C; // ―
constexpr Code Slash = 0x815E;         // ／
constexpr Code Backslash = 0x815F;     // ＼
constexpr Code MaruSign = 0x815A;      // 〇
constexpr Code LeftQuote = 0x8165;     // ‘
constexpr Code RightQuote = 0x8166;    // ’
constexpr Code Minus = 0x817C;         // －
constexpr Code Degree = 0x818B;        // °
constexpr Code Prime = 0x818C;         // ′
constexpr Code WhiteCircle = 0x819B;   // ○

constexpr Code Digit1 = 0x8250;        // １
constexpr Code Digit2 = 0x8251;        // ２
constexpr Code Digit7 = 0x8256;        // ７
constexpr Code Digit9 = 0x8258;        // ９
constexpr Code LatinL = 0x826B;        // Ｌ
constexpr Code LatinM = 0x826C;        // Ｍ
constexpr Code LatinO = 0x826E;        // Ｏ
constexpr Code LatinU = 0x8274;        // Ｕ
constexpr Code SmallL = 0x828C;        // ｌ
constexpr Code SmallQ = 0x8291;        // ｑ
constexpr Code SmallU = 0x8295;        // ｕ

constexpr Code HiraganaFirst = 0x829F; // ぁ
constexpr Code SmallI = 0x82A1;        // ぃ
constexpr Code I = 0x82A2;             // い
constexpr Code SmallO = 0x82A7;        // ぉ
constexpr Code O = 0x82A8;             // お
constexpr Code Ka = 0x82A9;            // か
constexpr Code Ga = 0x82AA;            // が
constexpr Code Gi = 0x82AC;            // ぎ
constexpr Code Ko = 0x82B1;            // こ
constexpr Code Shi = 0x82B5;           // し
constexpr Code SmallTsu = 0x82C1;      // っ
constexpr Code Tsu = 0x82C2;           // つ
constexpr Code Po = 0x82DB;            // ぽ
constexpr Code Ri = 0x82E8;            // り
constexpr Code HiraganaLast = 0x82F1;  // ん

constexpr Code KataU = 0x8345;         // ウ
constexpr Code KataSmallU = 0x8344;    // ゥ
constexpr Code KataKa = 0x834A;        // カ
constexpr Code KataKu = 0x834E;        // ク
constexpr Code KataKe = 0x8350;        // ケ
constexpr Code KataTa = 0x835E;        // タ
constexpr Code KataChi = 0x8360;       // チ
constexpr Code KataSmallTsu = 0x8362;  // ッ
constexpr Code KataTsu = 0x8363;       // ツ
constexpr Code KataTo = 0x8367;        // ト
constexpr Code KataNi = 0x836A;        // ニ
constexpr Code KataHa = 0x836E;        // ハ
constexpr Code KataFu = 0x8374;        // フ
constexpr Code KataHo = 0x837A;        // ホ
constexpr Code KataPo = 0x837C;        // ポ
constexpr Code KataRi = 0x838A;        // リ
constexpr Code KataRe = 0x838C;        // レ
constexpr Code KataN = 0x8393;         // ン
constexpr Code KataVu = 0x8394;        // ヴ
constexpr Code KataSmallKa = 0x8395;   // ヵ
constexpr Code KataSmallKe = 0x8396;   // ヶ

constexpr Code KanjiOne = 0x88EA;      // 一
constexpr Code KanjiTwo = 0x93F1;      // 二
constexpr Code KanjiEight = 0x94AA;    // 八
constexpr Code KanjiThousand = 0x90E7; // 千
constexpr Code KanjiEvening = 0x975B;  // 夕
constexpr Code KanjiTree = 0x96D8;     // 木
constexpr Code KanjiPower = 0x97CD;    // 力

inline bool InRange(Code c, Code first, Code last) { return c >= first && c <= last; }

}  // namespace sorvan::code
