// Folders whose writes fail, for tests of what a failed save leaves behind.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>

namespace platform::testing {

// A folder on a disk that becomes full: a small tmpfs mounted on a new
// folder where the test may mount one, filled up by Fill(). Where it may not,
// the folder is an ordinary one and Fill() lowers the process's file size
// limit to 0 instead, so that every write to a file fails (EFBIG) until the
// object goes. Files put in the folder before Fill() stay readable.
class FullDisk {
public:
    FullDisk();
    // On an existing empty folder, which stays when the object goes.
    explicit FullDisk(std::string folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    const std::string& Folder() const { return folder_; }
    bool Mounted() const { return mounted_; }
    void Fill();
    // Writes work again (the filler removed, the limit restored).
    void Empty();

private:
    std::string folder_;
    bool own_ = true;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit oldLimit_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// A folder that becomes read-only: a tmpfs remounted read-only where the
// test may mount one, else (for a user other than root) a folder without
// write permission. Available() is false where neither stops the writes.
class ReadOnlyFolder {
public:
    ReadOnlyFolder();
    // On an existing empty folder, which stays when the object goes.
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::string& Folder() const { return folder_; }
    bool Available() const { return mounted_ || !root_; }
    // From now on nothing in the folder (or below it) can be written.
    void MakeReadOnly();

private:
    std::string folder_;
    bool own_ = true;
    bool mounted_ = false;
    bool root_ = false;
};

}  // namespace platform::testing
