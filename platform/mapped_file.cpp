#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace platform {

MappedFile::~MappedFile() { close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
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
    close();
    int fd = OpenRegularFile(nativePath);
    if (fd < 0) return MapStatus::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        return MapStatus::CannotMap;
    }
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

MapStatus ReadWholeFileInto(const std::string& nativePath, const std::function<std::uint8_t*(std::size_t)>& room) {
    const FileDescriptor file{OpenRegularFile(nativePath)};
    if (file.fd < 0) return MapStatus::CannotOpen;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || st.st_size <= 0) return MapStatus::CannotMap;
    const auto size = static_cast<std::size_t>(st.st_size);
    std::uint8_t* to = room(size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(file.fd, to + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done == size ? MapStatus::Ok : MapStatus::CannotView;
}

void MappedFile::close() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace platform
