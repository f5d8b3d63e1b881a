/*
 * Packs pen points into byte strings in two layouts: pages with little-endian counts in front, and
 * a zeroed 64-byte header followed by 8-byte samples. Each result is built whole in memory, and
 * only the second layout can refuse its input.
 */
#include "pagegen/pen_files.h"

#include "pagegen/page_layout.h"

namespace pagegen {
namespace {

void PutInt(std::string& out, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

}  // namespace

std::string EncodeUploadFile(const std::vector<std::vector<PenPoint>>& pages) {
    std::string out;
    PutInt(out, static_cast<std::uint32_t>(pages.size()), 4);
    for (const auto& page : pages) {
        PutInt(out, static_cast<std::uint32_t>(page.size()), 4);
        const std::vector<std::uint8_t> records = EncodePageFile(page);  // the page file's records
        out.append(records.begin(), records.end());
    }
    return out;
}

std::optional<std::string> EncodeInkFile(const std::vector<PenPoint>& points) {
    std::string out(64, '\0');
    for (const PenPoint& p : points) {
        // The sample stores each coordinate as two 7-bit halves, so 16383 is the largest that
        // fits: x = 300 becomes 44 and 2. One point outside gives up the whole file.
        if (p.x < 0 || p.x > 16383 || p.y < 0 || p.y > 16383) return std::nullopt;
        const char sample[8] = {static_cast<char>(p.code == PenUp ? 0xA0 : 0xA1),
                                static_cast<char>(p.x & 0x7F), static_cast<char>(p.x >> 7),
                                static_cast<char>(p.y & 0x7F), static_cast<char>(p.y >> 7),
                                0, 0x10, 0};
        out.append(sample, sizeof sample);
    }
    return out;
}

}  // namespace pagegen
