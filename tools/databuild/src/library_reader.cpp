/*
 * Reads strokes with the recognition library itself; Read needs a successful Open before it.
 */
#include "databuild/library_reader.h"

#include "ScrivanEx.h"
#include "platform/sjis.h"

namespace databuild {

bool LibraryReader::Open(const std::string& folder) {
    const auto base = platform::SjisFolder(folder);
    return base && Scrivan_Library_Open(base->c_str()) == 1;
}

std::uint16_t LibraryReader::Read(const std::vector<PenPoint>& points) {
    Candidate cand[20] = {};
    if (Scrivan_Pattern_Recognition(static_cast<int>(points.size()), points.data(), cand) != 1) return 0;
    // High byte first: 0x88 and 0x9F give 0x889F. The unsigned casts prevent sign extension, which
    // would spoil the upper bits.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(cand[0].text[0]) << 8 |
                                      static_cast<std::uint8_t>(cand[0].text[1]));
}

void LibraryReader::Close() { Scrivan_Library_Close(); }

}  // namespace databuild
