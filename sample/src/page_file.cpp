/*
 * Loads a stored page in one read and decodes it into pen points, leaving the status at Missing
 * for failures other than an oversized file.
 */
#include "page_file.h"

#include <cstdint>

#include "platform/mapped_file.h"

namespace sorvansample {

PageFile ReadPageFile(const std::string& path) {
    PageFile page;
    std::vector<unsigned char> bytes;
    switch (platform::ReadRegularFile(path, kPageFileLimit, bytes).status) {
        case platform::WholeFileStatus::Ok:
        case platform::WholeFileStatus::Empty: break;
        case platform::WholeFileStatus::TooLarge: page.status = PageFileStatus::TooLarge; return page;
        default: return page;
    }
    page.status = PageFileStatus::Ok;
    // Integer division drops an incomplete last record: 17 bytes give 2 points.
    const std::size_t n = bytes.size() / 6;
    page.points.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* r = &bytes[i * 6];
        // Low byte first: FE FF becomes 0xFFFE, which is -2 as int16_t.
        auto word = [&](int k) { return static_cast<int16_t>(static_cast<uint16_t>(r[k] | r[k + 1] << 8)); };
        page.points[i] = PenPoint {word(0), word(2), word(4)};
    }
    return page;
}

}  // namespace sorvansample
