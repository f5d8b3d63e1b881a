// The recognition library as the data build reads with it: opened on the
// tree being built, it reads a part of a character written alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "databuild/build_tree.h"

namespace databuild {

// Calls the library's exports; the program links the library.
class LibraryReader final : public PartReader {
public:
    bool Open(const std::string& folder) override;
    std::uint16_t Read(const std::vector<PenPoint>& points) override;
    void Close() override;
};

}  // namespace databuild
