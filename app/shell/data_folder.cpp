/*
 * Finds the documents folder, prepares the folders below it and guards the work file with a lock.
 * The documents folder is settled from the environment, the user's configuration file or a
 * default, in that order. Folders that cannot be used end in a thrown FolderError, while sample
 * pages that cannot be copied are passed over. The device folders are reached by index through
 * ink::DeviceFolderPath, so the loops here share one numbering.
 */
#include "shell/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_replace.h"
#include "shell/errors.h"

namespace inkmoor::shell {
namespace fs = std::filesystem;

// The size test leaves a lone slash standing and lets an empty string through: "/home/u//" becomes
// "/home/u", "///" becomes "/".
std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

namespace {

// Why a folder of start-up cannot be used.
constexpr const char* kCannotMake = "フォルダを作成できません";
constexpr const char* kNotAFolder = "同じ名前のファイルがあるため、フォルダを作成できません";
constexpr const char* kLinkToNothing = "リンク先のフォルダがありません";
constexpr const char* kCannotMakeWorkFile = "作業ファイルを作成できません";

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a line
// XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path in quotes.
std::string FromUserDirsFile(const std::string& file, const std::string& home) {
    // A file that cannot be opened yields no lines, so the result is empty and the caller goes on
    // to its default.
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        // The key must be the first thing after any blanks, which also passes over lines commented
        // out with #.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs"; 5 is the length of "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The first line giving an absolute path wins; a relative or empty value is passed over
        // and the search goes on.
        if (!value.empty() && value.front() == '/') return WithoutTrailingSlash(value);
    }
    return {};
}

}  // namespace

std::string DocumentsFolder(const std::function<const char*(const char*)>& getenv, const std::string& home) {
    // Without an absolute home the result is empty even when XDG_DOCUMENTS_DIR is set.
    if (home.empty() || home.front() != '/') return {};
    const char* direct = getenv("XDG_DOCUMENTS_DIR");
    if (direct && direct[0] == '/') return WithoutTrailingSlash(direct);
    const char* config = getenv("XDG_CONFIG_HOME");
    const std::string configFolder = (config && config[0] == '/') ? std::string(config) : home + "/.config";
    const std::string fromFile = FromUserDirsFile(configFolder + "/user-dirs.dirs", WithoutTrailingSlash(home));
    if (!fromFile.empty()) return fromFile;
    return WithoutTrailingSlash(home) + "/Documents";
}

std::string CurrentDocumentsFolder() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        // The password entry is asked only when HOME is missing or relative. Its string lies in
        // storage that getpwuid may reuse, hence the copy into home.
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return DocumentsFolder([](const char* name) { return std::getenv(name); }, home);
}

void MakeDataFolders(const std::string& dataFolder) {
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    // Success is judged by the error code and the folder itself, since create_directories also
    // returns false for a folder that already exists.
    if (ec || !fs::is_directory(dataFolder, ec)) RaiseFolderError(dataFolder, FolderReason(kCannotMake, ec));
    for (std::size_t n = 0; n < kDeviceFolderNames.size(); ++n) {
        const std::string device = ink::DeviceFolderPath(dataFolder, static_cast<int>(n));
        // Follows links, so a link to a folder counts as a folder and is accepted on the next
        // line.
        const fs::file_status target = fs::status(device, ec);
        if (fs::is_directory(target)) continue;
        // Has to come before the test for existence: a link to nothing does not count as existing
        // and would fall through to create_directory.
        if (fs::is_symlink(fs::symlink_status(device, ec))) RaiseFolderError(device, kLinkToNothing);
        if (fs::exists(target)) RaiseFolderError(device, kNotAFolder);
        if (!fs::create_directory(device, ec) || ec) RaiseFolderError(device, FolderReason(kCannotMake, ec));
    }
}

void CopySamplePages(const std::string& programFolder, const std::string& dataFolder) {
    for (const SamplePage& sample : kSamplePages) {
        const fs::path from = fs::path(programFolder) / sample.name;
        std::error_code ec;
        if (!fs::is_regular_file(from, ec)) continue;
        const fs::path to = fs::path(ink::DeviceFolderPath(dataFolder, sample.device)) / sample.name;
        // copy_file would write through a link into the file it points to, so the link goes first;
        // if it cannot be removed, the sample is skipped.
        if (fs::is_symlink(fs::symlink_status(to, ec)) && !fs::remove(to, ec)) continue;
        // The error code is left unread on purpose of the skip rule: it keeps copy_file from
        // throwing, and the loop moves on to the next sample.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
}

void RemoveInterruptedSaves(const std::string& workFolder, const std::string& dataFolder) {
    platform::RemoveInterruptedReplaces(workFolder);
    platform::RemoveInterruptedReplaces(dataFolder);
    for (std::size_t n = 0; n < kDeviceFolderNames.size(); ++n)
        platform::RemoveInterruptedReplaces(ink::DeviceFolderPath(dataFolder, static_cast<int>(n)));
}

WorkFileLock::Result WorkFileLock::Acquire(const std::string& path) {
    Release();
    // Without O_TRUNC the contents survive when another copy holds the lock. O_CLOEXEC keeps the
    // descriptor out of programs started from here, which would otherwise hold the lock after this
    // one ends. O_NOFOLLOW makes a link in the file's place fail.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const std::error_code ec(errno, std::generic_category());
        RaiseFolderError(fs::path(path).parent_path().string(), FolderReason(kCannotMakeWorkFile, ec));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldByOther;
        RaiseError(kErrPathAccess, "cannot lock the work file " + path);
    }
    // Stored only once the lock is taken, so Held is true just while this object has it.
    fd_ = fd;
    return Result::Acquired;
}

// Closing the descriptor drops the lock; the reset to -1 makes a second call, such as the
// destructor's, do nothing.
void WorkFileLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace inkmoor::shell
