// The lock that makes learnings of several processes into one data tree
// take turns: an advisory lock on the tree's class-count file, held for the
// length of one learning. Readers take no lock.
#pragma once

#include <chrono>
#include <string>

namespace scrivan {

class TreeLock {
public:
    enum class Result { Locked, NoFile, Busy };

    TreeLock() = default;
    ~TreeLock();
    TreeLock(const TreeLock&) = delete;
    TreeLock& operator=(const TreeLock&) = delete;

    // Takes the exclusive lock on the regular file `nativePath`, waiting
    // while another holder has it, at most `wait`. NoFile when the file
    // cannot be opened, Busy when the wait ran out.
    Result Lock(const std::string& nativePath, std::chrono::milliseconds wait);
    void Unlock();

private:
    int fd_ = -1;
};

}  // namespace scrivan
