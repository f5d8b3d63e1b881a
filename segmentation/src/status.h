// Result codes of a page call.
#pragma once

namespace sorvan::status {

constexpr int NotOpen = -1;
constexpr int NoMemory = -2;
constexpr int LoneLastPoint = -3;   // the last stroke has a single point
constexpr int BadCodes = -4;        // first not PenDown, second not PenMove or last not PenUp
constexpr int TooFewPoints = -5;    // fewer than 4 records
constexpr int TextTooLarge = -6;    // the page's text does not fit the caller's buffer
constexpr int RowFull = -7;         // a character found no free cell left in its row

}  // namespace sorvan::status
