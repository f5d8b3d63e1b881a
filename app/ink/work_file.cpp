/*
 * Keeps one file on disk open through a descriptor and treats its contents as little-endian 16-bit
 * words, appended at the end and read back from the start. A descriptor of -1 means closed; the
 * path outlives it, so the file can still be reopened or deleted after Close. Create comes first:
 * until then AppendWords answers EBADF and ReadWords an empty list. Failures to open, empty,
 * measure or read go through Fail, whereas AppendWords returns the errno.
 */
#include "ink/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "ink/errors.h"
#include "platform/mapped_file.h"

namespace inkmoor::ink {
namespace {

[[noreturn]] void Fail(const std::string& path, const char* step) {
    FileError(path + ": " + step + ": " + std::strerror(errno));
}

}  // namespace

WorkFile::~WorkFile() { Close(); }

void WorkFile::Create(const std::string& nativePath) {
    Close();
    path_ = nativePath;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail(path_, "cannot create the work file");
}

void WorkFile::Recreate() {
    // Create is handed path_ itself here, so Close must leave path_ as it is.
    if (fd_ < 0) {
        Create(path_);
        return;
    }
    if (::ftruncate(fd_, 0) != 0) Fail(path_, "cannot empty the work file");
}

void WorkFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void WorkFile::CloseAndDelete() {
    Close();
    if (!path_.empty()) ::unlink(path_.c_str());
}

std::int64_t WorkFile::Size() const {
    if (fd_ < 0) return 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(path_, "cannot measure the work file");
    return st.st_size;
}

int WorkFile::AppendWords(const std::int16_t* words, std::size_t count) {
    if (fd_ < 0) return EBADF;
    std::string bytes(count * 2, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        // Going through the unsigned type keeps sign bits out of the shift: -2 becomes 0xFFFE and
        // is stored as FE FF.
        const auto v = static_cast<std::uint16_t>(words[i]);
        bytes[2 * i] = static_cast<char>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(v >> 8);
    }
    // Always at the end, wherever a reload left the position.
    const off_t at = ::lseek(fd_, 0, SEEK_END);
    if (at < 0) return errno;
    // pwrite may take fewer bytes than asked, so the loop goes on from at + done; at itself stays
    // the old length, to which a failure cuts the file back.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // No part of a record stays behind: the file holds whole strokes.
            const int error = n < 0 ? errno : EIO;
            if (::ftruncate(fd_, at) != 0) {
                // The write's own failure is the one reported.
            }
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

std::vector<std::int16_t> WorkFile::ReadWords(std::size_t maxRecords) const {
    std::vector<std::int16_t> words;
    if (fd_ < 0) return words;
    const auto size = static_cast<std::uint64_t>(Size());
    // The guard keeps 6 * maxRecords from wrapping, so kEveryRecord leaves the decision to the
    // file size. With 20 bytes in the file and maxRecords 2, 12 bytes are read and give 6 words.
    const std::uint64_t limit = maxRecords > UINT64_MAX / 6 ? UINT64_MAX : 6 * static_cast<std::uint64_t>(maxRecords);
    std::string bytes(static_cast<std::size_t>(std::min(size, limit)), '\0');
    const std::int64_t done = platform::ReadFileStart(fd_, bytes.data(), bytes.size());
    if (done < 0) Fail(path_, "cannot read the work file");
    bytes.resize(static_cast<std::size_t>(done));
    words.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                             (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    return words;
}

}  // namespace inkmoor::ink
