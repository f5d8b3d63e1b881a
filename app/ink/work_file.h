// The stroke work file "$$tempairAtab" of the current page: a headerless run
// of 6-byte PenPoint records in the program folder, open for reading and
// appending while the program runs. The shell locks the file for the run
// (a lock belongs to the file's inode), so the file is only ever emptied in
// place here, never deleted and created again; only the shutdown deletes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace inkmoor::ink {

inline constexpr const char* kWorkFileName = "$$tempairAtab";
inline constexpr const char* kUploadFileName = "temp@work";
// ReadWords: every record of the file.
inline constexpr std::size_t kEveryRecord = SIZE_MAX;

class WorkFile {
public:
    WorkFile() = default;
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    // Closes the open file (if any), then opens `nativePath` (a path on
    // disk) for reading and writing, creating it when missing and emptying
    // it. Throws platform::RuntimeError when that fails.
    void Create(const std::string& nativePath);
    // Empties the open file in place: the page view was cleared and the work
    // file starts again. Throws platform::RuntimeError when that fails.
    void Recreate();
    // Closes the file; it stays on disk.
    void Close();
    // Close and delete the file from disk (shutdown).
    void CloseAndDelete();

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Length in bytes (0 when not open).
    std::int64_t Size() const;
    // Appends the words as little-endian int16 at the end of the file: 0,
    // or the errno of the write that failed (a full disk), the file then as
    // it was before the call (no part of the words stays).
    [[nodiscard]] int AppendWords(const std::int16_t* words, std::size_t count);
    // The file's first records, at most `maxRecords` of them, as
    // little-endian int16 words (three a record; a trailing odd byte is left
    // out); only what is returned is read. Throws platform::RuntimeError
    // when the read fails.
    std::vector<std::int16_t> ReadWords(std::size_t maxRecords) const;

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace inkmoor::ink
