// Changes to data files that can be taken back: learning appends to several
// files and rewrites one record, and undoes what it wrote when a later step
// fails (a write or the flush to disk), so that a failed call leaves the
// files as they were. A file stays open until it is closed or undone, so
// that an undo after the flush works on the file this update opened, never
// on another file that has taken its name meanwhile.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scrivan {

class FileUpdate {
public:
    FileUpdate() = default;
    ~FileUpdate();
    FileUpdate(const FileUpdate&) = delete;
    FileUpdate& operator=(const FileUpdate&) = delete;

    // Opens an existing file for reading and writing, or creates it when
    // `create` is set. False when it cannot be opened.
    bool Open(const std::string& nativePath, bool create);
    int64_t Size() const { return originalSize_; }
    // Reads `n` bytes at `offset`; bytes past the end read as 0.
    std::vector<uint8_t> ReadAt(int64_t offset, size_t n) const;
    bool Append(std::span<const uint8_t> bytes);
    // Writes at `offset`, filling any gap after the end with zero bytes.
    bool WriteAt(int64_t offset, std::span<const uint8_t> bytes);
    // Ends the file at `size` when it is longer.
    bool CutAt(int64_t size);
    // Flushes the changes to disk; false when that fails. The file stays
    // open: Undo still takes the changes back afterwards.
    bool Commit();
    // Puts the file back as it was at Open and closes it. A file that Open
    // created is removed, unless its name has come to hold another file.
    void Undo();
    // Closes the file; its changes stay as they are.
    void Close();

private:
    void Forget();

    int fd_ = -1;
    std::string path_;
    bool created_ = false;
    int64_t originalSize_ = 0;
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> overwritten_;
};

}  // namespace scrivan
