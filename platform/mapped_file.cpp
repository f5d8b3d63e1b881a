/*
 * Gives callers the whole contents of a regular file, either as a read-only mapping owned by a
 * MappedFile or copied into room the caller supplies. Both routes open through OpenRegularFile and
 * take the size from the open descriptor, not the path, so size and bytes come from the same file.
 * The copying route measures first, asks for room once, then reads; ReadWholeFileInto translates
 * its result into the failure steps of a mapping.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform {

MappedFile::~MappedFile() { close(); }

// The source is left null and zero-sized, so its destructor unmaps nothing and the view keeps one
// owner.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test a self-move would unmap the view and end up empty.
    if (this != &other) {
        close();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

namespace {

// Opens a regular file for reading; -1 for anything else. The open does not
// wait (a FIFO would block it until a writer comes), and a file that is not
// regular counts as missing.
int OpenRegularFile(const std::string& nativePath) {
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

MapStatus MappedFile::open(const std::string& nativePath) {
    // The earlier view goes first, so a failed open leaves the object empty.
    close();
    int fd = OpenRegularFile(nativePath);
    if (fd < 0) return MapStatus::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        return MapStatus::CannotMap;
    }
    // The mapping outlives the descriptor, which is therefore closed at once, whether mmap
    // succeeded or not.
    void* view = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED) return MapStatus::CannotView;
    data_ = static_cast<const std::uint8_t*>(view);
    size_ = static_cast<std::size_t>(st.st_size);
    return MapStatus::Ok;
}

namespace {

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::int64_t ReadFileStart(int fd, void* to, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(to);
    std::size_t done = 0;
    while (done < count) {
        // A short read only advances done: with count 10 and 4 bytes read, the next call asks for
        // 6 at offset 4. pread leaves the descriptor's own offset alone.
        const ssize_t n = ::pread(fd, bytes + done, count - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

WholeFile ReadRegularFileInto(const std::string& nativePath, std::uint64_t maxBytes,
                              const std::function<std::uint8_t*(std::size_t)>& room) {
    WholeFile read;
    const FileDescriptor file{OpenRegularFile(nativePath)};
    if (file.fd < 0) return read;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return read;
    read.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (read.size == 0) {
        read.status = WholeFileStatus::Empty;
        return read;
    }
    // Measured before any room is asked for: a larger file is not read.
    if (read.size > maxBytes || read.size > std::numeric_limits<std::size_t>::max()) {
        read.status = WholeFileStatus::TooLarge;
        return read;
    }
    const auto size = static_cast<std::size_t>(read.size);
    // room is called with a size of at least 1 and must give that many writable bytes. A file that
    // shrank since fstat yields done < size, hence CannotRead; bytes appended since are not read.
    const std::int64_t done = ReadFileStart(file.fd, room(size), size);
    read.status = done == static_cast<std::int64_t>(size) ? WholeFileStatus::Ok : WholeFileStatus::CannotRead;
    return read;
}

MapStatus ReadWholeFileInto(const std::string& nativePath, const std::function<std::uint8_t*(std::size_t)>& room) {
    switch (ReadRegularFileInto(nativePath, kAnyFileSize, room).status) {
        case WholeFileStatus::Ok: return MapStatus::Ok;
        case WholeFileStatus::CannotOpen: return MapStatus::CannotOpen;
        case WholeFileStatus::Empty:
        // With kAnyFileSize as the limit, TooLarge remains only for a size beyond size_t.
        case WholeFileStatus::TooLarge: return MapStatus::CannotMap;
        case WholeFileStatus::CannotRead: break;
    }
    return MapStatus::CannotView;
}

void MappedFile::close() {
    // The length must be the one mapped; the reset below makes a second close do nothing.
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace platform
