/*
 * Makes writes fail on demand. Each class tries to mount a tmpfs on its folder and otherwise falls
 * back on a process limit or on folder permissions. mounted_ records which way was taken, and the
 * later calls and the destructor follow it, so that the matching change is undone before the
 * folder is removed.
 */
#include "full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::testing {

namespace {

std::string NewFolder(const char* kind) {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/" + kind + "_XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    return tmpl;
}

bool MountTmpfs(const std::string& folder, const char* options) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
}

// A lazy detach, so that a file still open in the folder does not make the unmount fail as busy.
void Unmount(const std::string& folder) {
    ::umount2(folder.c_str(), MNT_DETACH);
}

constexpr const char* kFiller = ".filler";

}  // namespace

FullDisk::FullDisk() : FullDisk(NewFolder("full_disk")) { own_ = true; }

FullDisk::FullDisk(std::string folder) : folder_(std::move(folder)), own_(false) {
    mounted_ = MountTmpfs(folder_, "size=512k,mode=0755");
}

FullDisk::~FullDisk() {
    Empty();
    if (mounted_) Unmount(folder_);
    std::error_code ec;
    if (own_) std::filesystem::remove_all(folder_, ec);
}

void FullDisk::Fill() {
    if (!mounted_) {
        // A second call would save the limit of 0 as the old one, and Empty would then restore 0.
        if (limited_) return;
        ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
        // SIGXFSZ ends the process by default; ignored, it lets the write return EFBIG.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = oldLimit_;
        // Only the soft limit drops: an ordinary user may raise it again up to the hard limit, but
        // could not raise a lowered hard limit.
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        limited_ = true;
        return;
    }
    const std::string filler = folder_ + "/" + kFiller;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot make the filler");
    const std::string block(4096, 'x');
    // Whole blocks fill the disk quickly, then single bytes use up what is left.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

void FullDisk::Empty() {
    if (limited_) {
        ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
        std::signal(SIGXFSZ, oldHandler_);
        limited_ = false;
    }
    if (mounted_) ::unlink((folder_ + "/" + kFiller).c_str());
}

ReadOnlyFolder::ReadOnlyFolder() : ReadOnlyFolder(NewFolder("read_only")) { own_ = true; }

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)), own_(false), root_(::geteuid() == 0) {
    mounted_ = MountTmpfs(folder_, "size=4m,mode=0755");
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_) {
        Unmount(folder_);
    } else {
        std::error_code ec;
        // Entries of a folder without write permission cannot be deleted by an ordinary user, so
        // the owner's rights come back before remove_all.
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder_, ec))
            if (e.is_directory(ec)) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    }
    std::error_code ec;
    if (own_) std::filesystem::remove_all(folder_, ec);
}

void ReadOnlyFolder::MakeReadOnly() {
    if (mounted_) {
        // A remount sets the flags anew, so nosuid and nodev are given again.
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            throw std::runtime_error("cannot remount the folder read-only");
        return;
    }
    std::error_code ec;
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder_, ec))
        if (e.is_directory(ec)) std::filesystem::permissions(e.path(), readOnly, ec);
    std::filesystem::permissions(folder_, readOnly, ec);
}

}  // namespace platform::testing
