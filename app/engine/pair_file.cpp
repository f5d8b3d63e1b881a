/*
 * Loads a pair table into memory and looks up triples in it. ReadPairFile works from the file's
 * size first: it derives the record count, refuses counts the bytes cannot fill or the index
 * cannot reach, and only then decodes. A failure is reported through `problem` with no records,
 * not by an exception of its own.
 */
#include "engine/pair_file.h"

#include <cstdint>

#include "platform/mapped_file.h"

namespace inkmoor::engine {
namespace {

// size / 6 to the nearest whole number, a half to the even one.
std::int64_t RecordCount(std::int64_t size) {
    // 9 bytes are 1 record and a half, which goes up to 2; 15 bytes are 2 and a half, which stays
    // at 2.
    const std::int64_t whole = size / 6, rest = size % 6;
    if (rest > 3 || (rest == 3 && whole % 2 == 1)) return whole + 1;
    return whole;
}

}  // namespace

PairFile ReadPairFile(const std::string& path) {
    PairFile f;
    // Measured before it is read: a table of more records than its index
    // reaches is refused unread (the largest readable one has 3 bytes past
    // its last whole record).
    std::string bytes;
    const platform::WholeFile read = platform::ReadRegularFile(path, 6 * kMaxPairRecords + 3, bytes);
    switch (read.status) {
        case platform::WholeFileStatus::Ok:
        case platform::WholeFileStatus::Empty:
        // Too large is not answered here: the size alone makes one of the two count checks below
        // fail, so the bytes are not touched and the message can give the figures.
        case platform::WholeFileStatus::TooLarge: break;
        case platform::WholeFileStatus::CannotOpen:
            f.missing = true;
            f.problem = "ペアテーブル " + path + " を開けません。";
            return f;
        case platform::WholeFileStatus::CannotRead:
            f.problem = "ペアテーブル " + path + " を読めません。";
            return f;
    }
    const auto size = static_cast<std::int64_t>(read.size);
    const std::int64_t count = RecordCount(size);
    // Rounding up means the last record is only partly there: 10 bytes count as 2 records but hold
    // 1.
    if (count > size / 6) {
        f.problem = "ペアテーブル " + path + " の大きさ " + std::to_string(size) +
                    " バイトでは最後のレコードが欠けています。";
        return f;
    }
    if (count > kMaxPairRecords) {
        f.problem = "ペアテーブル " + path + " のレコード数 " + std::to_string(count) + " は " +
                    std::to_string(kMaxPairRecords) + " を超えています。";
        return f;
    }
    f.records.resize(static_cast<std::size_t>(count));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < f.records.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t at = i * 6 + k * 2;
            // Read as unsigned bytes so that a high byte is not sign-extended: A0 82 gives 0x82A0,
            // which is negative as a 16-bit signed entry. HasPair casts back before it compares.
            f.records[i][k] = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)));
        }
    return f;
}

bool HasPair(std::span<const PairEntry> table, std::uint16_t first, std::uint16_t second, std::uint16_t whole) {
    for (const PairEntry& e : table)
        if (static_cast<std::uint16_t>(e[0]) == first && static_cast<std::uint16_t>(e[1]) == second &&
            static_cast<std::uint16_t>(e[2]) == whole)
            return true;
    return false;
}

}  // namespace inkmoor::engine
