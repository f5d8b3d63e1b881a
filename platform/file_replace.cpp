#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr std::size_t kNameKept = 120;  // of the old name, in the new file's name

int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes, flushes and closes; the descriptor is closed in every case.
int WriteSyncClose(int fd, std::string_view bytes) {
    const int written = WriteAll(fd, bytes);
    if (written != 0) {
        ::close(fd);
        return written;
    }
    return SyncAndClose(fd);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name beside `path` for its new bytes: hidden, and unlike any page or
// data file name.
std::string NameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name.substr(0, kNameKept) + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + ".new";
}

// The file a replace writes: the target of a symbolic link, else the path.
std::string ReplacedPath(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The file is in place already; a folder that cannot be flushed changes nothing of that.
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

int SyncAndClose(int fd) {
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) error = errno;  // EINVAL: a file that knows no flush
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

WriteOutcome ReplaceFile(const std::string& nativePath, std::string_view bytes) {
    const std::string target = ReplacedPath(nativePath);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::string beside;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        beside = NameBeside(target);
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return {errno, true, exists};
    int error = 0;
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (error == 0) {
        error = WriteSyncClose(fd, bytes);
    } else {
        ::close(fd);
    }
    if (error == 0 && ::rename(beside.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(beside.c_str());
        return {error, false, exists};
    }
    SyncFolder(FolderOf(target));
    return {};
}

WriteOutcome CreateNewFile(const std::string& nativePath, std::string_view bytes) {
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return {errno, true, false};
    const int error = WriteSyncClose(fd, bytes);
    if (error != 0) {
        ::unlink(nativePath.c_str());
        return {error, false, false};
    }
    SyncFolder(FolderOf(nativePath));
    return {};
}

std::string WriteFailureReason(const WriteOutcome& outcome) {
    switch (outcome.error) {
        case 0: return {};
        case ENOSPC:
        case EDQUOT: return "ディスクの空き容量が足りません。";
        case EACCES:
        case EPERM:
            if (outcome.atCreate && outcome.replacing)
                return "このフォルダには新しいファイルを作る権限がないため、元のファイルに上書きせずに中止しました。";
            return "書き込む権限がありません。";
        case ENOENT:
        case ENOTDIR: return "フォルダが見つかりません。";
        case EROFS: return "読み取り専用のディスクです。";
        case EFBIG: return "ファイルが大きすぎます。";
        case EEXIST: return "同じ名前のファイルがあります。";
        case ENAMETOOLONG: return "ファイル名が長すぎます。";
        case EISDIR: return "同じ名前のフォルダがあります。";
        default: return "書き込みに失敗しました（システムのエラー番号 " + std::to_string(outcome.error) + "）。";
    }
}

}  // namespace platform
