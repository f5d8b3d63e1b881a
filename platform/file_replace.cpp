#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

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

constexpr std::string_view kBesideEnd = ".new";

// The name beside `path` for its new bytes: hidden, and unlike any page or
// data file name: "." + the name (at most kNameKept bytes of it) + "." +
// the process id + "-" + a count + ".new".
std::string NameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name.substr(0, kNameKept) + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + std::string(kBesideEnd);
}

// The number that a run of 1 to 10 decimal digits spells, or -1.
long long Digits(std::string_view s) {
    if (s.empty() || s.size() > 10) return -1;
    long long n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return -1;
        n = 10 * n + (c - '0');
    }
    return n;
}

// The process that made a name of NameBeside's form; 0 for any other name.
pid_t WriterOfNameBeside(std::string_view name) {
    if (name.size() <= kBesideEnd.size() || name.substr(name.size() - kBesideEnd.size()) != kBesideEnd) return 0;
    const std::string_view rest = name.substr(0, name.size() - kBesideEnd.size());
    const std::size_t dash = rest.find_last_of('-');
    if (dash == std::string_view::npos || Digits(rest.substr(dash + 1)) < 0) return 0;
    const std::size_t dot = rest.find_last_of('.', dash);
    if (dot == std::string_view::npos || dot < 2 || dot - 1 > kNameKept || rest[0] != '.') return 0;
    const long long pid = Digits(rest.substr(dot + 1, dash - dot - 1));
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The file a replace writes: `path`, or, while that is a symbolic link, the
// file the link names (relative to the link's folder), existing or not.
// 0, or the errno that stopped the walk (ELOOP after too many links).
int FollowLinks(const std::string& path, std::string& target) {
    constexpr int kMostLinks = 40;
    target = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0) return errno;
        if (n == 0 || static_cast<std::size_t>(n) >= to.size()) return ENAMETOOLONG;
        to.resize(static_cast<std::size_t>(n));
        const std::string folder = FolderOf(target);
        target = to.front() == '/' ? to : (folder == "/" ? folder : folder + "/") + to;
    }
    return ELOOP;
}

// Why the existing file `path` may not be replaced (0: it may): no write
// permission bit at all, which root is held to as well; no right to write
// it for this user; other names than this one.
int RefusedReplace(const std::string& path, const struct stat& old) {
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    if (old.st_nlink > 1) return EMLINK;
    return 0;
}

// Gives the new file the old one's owner and group where the process may,
// then its permission bits (after the owner: a change of owner clears the
// set-id bits). A file that could not be given the old owner and group
// does not take the old set-id bits either.
int KeepProtection(int fd, const struct stat& old, bool& ownerChanged) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // At least the group, when the process belongs to it.
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fstat(fd, &now) != 0) return errno;
        ownerChanged = now.st_uid != old.st_uid || now.st_gid != old.st_gid;
    }
    mode_t mode = old.st_mode & 07777;
    if (ownerChanged) mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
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
    std::string target;
    if (const int error = FollowLinks(nativePath, target)) return {error, false, false};
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (exists) {
        if (const int refused = RefusedReplace(target, old)) return {refused, false, true};
    }
    std::string beside;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        beside = NameBeside(target);
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return {errno, true, exists};
    WriteOutcome done;
    int error = exists ? KeepProtection(fd, old, done.ownerChanged) : 0;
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
    return done;
}

int RemoveInterruptedReplaces(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = WriterOfNameBeside(entry->d_name);
        if (writer == 0 || ProcessRuns(writer)) continue;
        const std::string path = prefix + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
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
        case EMLINK: return "このファイルには別の名前（ハードリンク）もあるため、上書きせずに中止しました。別の名前で保存して下さい。";
        case ELOOP: return "リンクをたどりきれません（循環しているか、多すぎます）。";
        default: return "書き込みに失敗しました（システムのエラー番号 " + std::to_string(outcome.error) + "）。";
    }
}

std::string WriteNote(const WriteOutcome& outcome) {
    if (!outcome || !outcome.ownerChanged) return {};
    return "元のファイルの所有者（ユーザーとグループ）を引き継げなかったため、ファイルの所有者が変わりました。";
}

}  // namespace platform
