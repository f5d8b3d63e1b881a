// Writing the data tree so that the library never opens a half-written one:
// every file goes into a staging folder, which replaces the tree's folders
// only when it is complete.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace databuild {

class TreeWriter {
public:
    // `outDir`: the folder (UTF-8) that receives the data tree.
    explicit TreeWriter(std::string outDir);
    ~TreeWriter();  // removes the staging folder when not committed

    // Creates a fresh staging folder; false (with error()) on failure.
    bool begin();
    // Writes one file under the staging folder; `relSjis` is the Shift-JIS
    // name with backslashes, as the library spells it.
    bool write(const std::string& relSjis, std::span<const std::uint8_t> bytes);
    // Moves the staged folders into place. The code-table folder, which the
    // library reads first, is removed first and put back last, so that an
    // interrupted commit leaves a tree the library refuses to open.
    bool commit();
    const std::string& error() const { return error_; }
    const std::string& stagingDir() const { return staging_; }

private:
    std::string out_, staging_, error_;
    bool committed_ = false;
};

}  // namespace databuild
