// Files written whole or not at all. A file is replaced by writing the new
// bytes to a new file beside it and renaming that over the old one once
// every write, the flush to disk and the close have succeeded; a failed step
// leaves the old file with its bytes and removes what was written. The old
// file is never written in place, so a folder in which no new file can be
// made refuses the replace.
//
// What protected the old file stays with its name: a file that this user
// may not write, or that has no write permission for anybody (which root
// respects too), is refused and left as it is; a symbolic link, dangling or
// not, is followed to the file it names, which is written (made when
// missing) by a new file beside that file, and the link stays; the new file
// gets the old one's permission bits and, where the process may give them,
// its owner and group. A file with more names than one (hard links) is
// refused: a new file under one name would leave the old bytes under the
// others.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What a write came to: 0, or the system's error number (errno) of the
// first step that failed; whether that step was making the new file in the
// folder, and whether an old file was to be replaced. A file refused for
// its protection gives EACCES (or EROFS), one with other names EMLINK.
// ownerChanged: written, but the old file's owner or group could not be
// given to the new one, which belongs to this process's user instead.
struct WriteOutcome {
    int error = 0;
    bool atCreate = false;
    bool replacing = false;
    bool ownerChanged = false;
    explicit operator bool() const { return error == 0; }
};

// Puts `bytes` in place of the file at `nativePath`, or creates it, as the
// header says: links followed, protections kept or the write refused. A
// new file gets 0666 less the umask.
WriteOutcome ReplaceFile(const std::string& nativePath, std::string_view bytes);

// Removes from `folder` the hidden files that replaces cut short by a crash
// left there: regular files whose names have exactly the form ReplaceFile
// gives them, of a process that no longer runs. Nothing else is touched.
// The number removed.
int RemoveInterruptedReplaces(const std::string& folder);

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

// What a write that succeeded has to tell the writer (UTF-8): that the
// file's owner changed; empty otherwise.
std::string WriteNote(const WriteOutcome& outcome);

}  // namespace platform
