// The constant character tables of the segmentation rules.
#pragma once

#include <cstdint>
#include <span>

namespace sorvan {

struct CodePair {
    std::uint16_t from;
    std::uint16_t to;
};

// Small forms and their large forms (ｃ → Ｃ, っ → つ, ァ → ア, ...).
std::span<const CodePair> SmallFormTable();
// The kana that take voicing marks, and 力.
std::span<const std::uint16_t> VoicingBaseTable();
// Voiced and semi-voiced kana accepted for a base kana plus one mark element.
std::span<const std::uint16_t> VoicedTwoElementTable();
// Voiced kana accepted for a base kana plus two mark elements.
std::span<const std::uint16_t> VoicedThreeElementTable();
// Look-alike characters and the canonical code of their group.
std::span<const CodePair> SimilarShapeTable();

// The second member of the first pair whose first member is `code`, else 0.
std::uint16_t LookUpPair(std::span<const CodePair> table, std::uint16_t code);
bool Contains(std::span<const std::uint16_t> table, std::uint16_t code);

// A code whose first byte is a single-byte character (printable ASCII or
// half-width katakana, the second byte ignored) as the full-width character;
// any other code unchanged.
std::uint16_t FullWidthCode(std::uint16_t code);

// The canonical code of the look-alike group of `code`, or `code` itself.
std::uint16_t CanonicalCode(std::uint16_t code);

}  // namespace sorvan
