/*
 * Changes a regular file in place so that the changes can be taken back. Open notes the size the
 * file had; WriteAt and CutAt save the old bytes below that size before touching them, while
 * growth needs no saving because Undo cuts the file back. Commit flushes but keeps the saved
 * bytes, so Undo still works after it. Close drops them and leaves the file as written.
 */
#include "scrivan/file_update.h"

#include "platform/file_replace.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scrivan {

FileUpdate::~FileUpdate() { Close(); }

bool FileUpdate::Open(const std::string& nativePath, bool create) {
    Close();
    path_ = nativePath;
    // Never waits in the open (a FIFO); only a regular file is taken below.
    fd_ = ::open(nativePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    created_ = false;
    if (fd_ < 0 && create) {
        // O_EXCL lets created_ become true only for a file made here; if another process makes the
        // name after the first open, this fails and Undo cannot remove that file.
        fd_ = ::open(nativePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created_ = fd_ >= 0;
    }
    if (fd_ < 0) {
        Forget();
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    originalSize_ = st.st_size;
    overwritten_.clear();
    return true;
}

// The result has n bytes whatever the file holds: what cannot be read stays zero, and a closed
// file gives all zeros.
std::vector<uint8_t> FileUpdate::ReadAt(int64_t offset, size_t n) const {
    std::vector<uint8_t> bytes(n, 0);
    if (fd_ >= 0 && n > 0) {
        const ssize_t got = ::pread(fd_, bytes.data(), n, offset);
        (void)got;
    }
    return bytes;
}

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t n, int64_t offset) {
    while (n > 0) {
        const ssize_t put = ::pwrite(fd, data, n, offset);
        if (put <= 0) return false;
        data += put;
        n -= static_cast<size_t>(put);
        offset += put;
    }
    return true;
}

int64_t CurrentSize(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

}  // namespace

bool FileUpdate::Append(std::span<const uint8_t> bytes) {
    if (fd_ < 0) return false;
    const int64_t end = CurrentSize(fd_);
    return end >= 0 && WriteAll(fd_, bytes.data(), bytes.size(), end);
}

bool FileUpdate::WriteAt(int64_t offset, std::span<const uint8_t> bytes) {
    if (fd_ < 0) return false;
    if (offset < originalSize_) {
        // Only bytes inside the original size are saved: with size 100, 8 bytes at 96 save 4, and
        // Undo's truncation drops the rest.
        const size_t kept = static_cast<size_t>(std::min<int64_t>(originalSize_ - offset, static_cast<int64_t>(bytes.size())));
        overwritten_.emplace_back(offset, ReadAt(offset, kept));
    }
    const int64_t end = CurrentSize(fd_);
    if (end < 0) return false;
    if (offset > end) {
        const std::vector<uint8_t> gap(static_cast<size_t>(offset - end), 0);
        if (!WriteAll(fd_, gap.data(), gap.size(), end)) return false;
    }
    return WriteAll(fd_, bytes.data(), bytes.size(), offset);
}

bool FileUpdate::CutAt(int64_t size) {
    if (fd_ < 0) return false;
    const int64_t end = CurrentSize(fd_);
    if (end < 0) return false;
    if (size >= end) return true;
    if (size < originalSize_)
        overwritten_.emplace_back(size, ReadAt(size, static_cast<size_t>(std::min(originalSize_, end) - size)));
    return ::ftruncate(fd_, size) == 0;
}

// A file that is not open counts as committed, so LearnPattern can commit centroids even when it
// added none.
bool FileUpdate::Commit() {
    if (fd_ < 0) return true;
    // EINVAL: a file that knows no flush.
    return ::fsync(fd_) == 0 || errno == EINVAL;
}

void FileUpdate::Undo() {
    if (fd_ < 0) {
        Forget();
        return;
    }
    if (created_) {
        // Removed by name only while the name still holds this file.
        struct stat mine {}, named {};
        if (::fstat(fd_, &mine) == 0 && ::lstat(path_.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino)
            ::unlink(path_.c_str());
        Close();
        return;
    }
    // Newest first: of two writes at one offset, the second saved the first one's bytes, so the
    // older save must land last.
    for (auto it = overwritten_.rbegin(); it != overwritten_.rend(); ++it)
        WriteAll(fd_, it->second.data(), it->second.size(), it->first);
    // Nothing more can be done when these fail; the caller reports its own failure.
    (void)::ftruncate(fd_, originalSize_);
    (void)platform::SyncAndClose(fd_);
    // The descriptor went to SyncAndClose; kept here, it would be closed again by the destructor.
    fd_ = -1;
    Forget();
}

void FileUpdate::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    Forget();
}

void FileUpdate::Forget() {
    path_.clear();
    created_ = false;
    overwritten_.clear();
}

}  // namespace scrivan
