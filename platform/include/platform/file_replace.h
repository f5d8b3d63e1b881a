// Files written whole or not at all. A file is replaced by writing the new
// bytes to a new file beside it and renaming that over the old one once
// every write, the flush to disk and the close have succeeded; a failed step
// leaves the old file with its bytes and removes what was written. The old
// file is never written in place, so a folder in which no new file can be
// made refuses the replace.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What a write came to: 0, or the system's error number (errno) of the
// first step that failed; whether that step was making the new file in the
// folder, and whether an old file was to be replaced.
struct WriteOutcome {
    int error = 0;
    bool atCreate = false;
    bool replacing = false;
    explicit operator bool() const { return error == 0; }
};

// Puts `bytes` in place of the file at `nativePath`, or creates it. A
// symbolic link is followed: its target is replaced. The replaced file keeps
// its permission bits; a new one gets 0666 less the umask.
WriteOutcome ReplaceFile(const std::string& nativePath, std::string_view bytes);

// Creates the file at `nativePath` with `bytes`, never over an existing name
// (EEXIST) and never through a symbolic link; a file that could not be
// written whole is removed again.
WriteOutcome CreateNewFile(const std::string& nativePath, std::string_view bytes);

// Flushes an open file to disk and closes it; 0 or the errno of the step
// that failed. The descriptor is closed in every case.
int SyncAndClose(int fd);

// Why a write failed, in Japanese for the writer (UTF-8), for the common
// causes: no space, no right to write, no such folder, a read-only disk;
// empty for a write that succeeded.
std::string WriteFailureReason(const WriteOutcome& outcome);

}  // namespace platform
