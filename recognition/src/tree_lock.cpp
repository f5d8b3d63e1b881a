#include "scrivan/tree_lock.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scrivan {

TreeLock::~TreeLock() { Unlock(); }

TreeLock::Result TreeLock::Lock(const std::string& nativePath, std::chrono::milliseconds wait) {
    Unlock();
    // A lock of its own open file, so that closing other descriptors of the
    // same file (learning opens it again to rewrite it) keeps the lock.
    fd_ = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Result::NoFile;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Unlock();
        return Result::NoFile;
    }
    // The wait is bounded: polled, with pauses that grow to a few
    // milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return Result::Locked;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    Unlock();
    return Result::Busy;
}

void TreeLock::Unlock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
    fd_ = -1;
}

}  // namespace scrivan
