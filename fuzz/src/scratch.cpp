/*
 * Keeps file trees that a run may change and puts them back cheaply afterwards. A single
 * process-wide temporary folder holds numbered subfolders, and a tree lives in one of them with
 * its files' bytes remembered in memory, keyed by relative path. The normal order is to fill the
 * tree, remember it, let a run change it with the changed flag set, and then restore. Hashing is
 * separate from that cycle and uses its own cache of sizes, times and content hashes to avoid
 * reading unchanged files again.
 */
#include "scratch.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "platform/sjis.h"
#include "scrivan/format.h"

namespace fs = std::filesystem;

namespace scrivan_fuzz {

namespace {

// The process's own scratch folder, removed at a normal exit.
class ScratchRoot {
public:
    ScratchRoot() {
        std::string parent;
        // A variable that is set but empty counts as unset. /dev/shm is preferred to /tmp when it
        // is writable, as it is held in memory.
        if (const char* env = std::getenv("SCRIVAN_FUZZ_SCRATCH"); env && *env) parent = env;
        else if (::access("/dev/shm", W_OK) == 0) parent = "/dev/shm";
        else parent = "/tmp";
        std::string pattern = parent + "/scrivan_fuzz_XXXXXX";
        // mkdtemp replaces the six X characters inside pattern itself, so it needs a writable
        // string. On failure path_ stays empty and the destructor has nothing to remove.
        if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchRoot() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

ScratchRoot& Root() {
    // Made at first use and destroyed with the other statics. std::abort skips static destructors,
    // so a run that aborts leaves its folder behind.
    static ScratchRoot root;
    return root;
}

// The path of a file found under `root` (which ends in '/'), relative to it.
std::string Relative(const fs::path& file, const std::string& root) {
    std::string path = file.string();
    std::string prefix = root;
    // A root without the slash is accepted too: with root /d/tree, the file /d/tree/a/b.bin
    // becomes a/b.bin. A path outside the root comes back unchanged.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

}  // namespace

std::string NewScratchFolder(const std::string& label) {
    static int serial = 0;
    // Japanese in the name, so that every path goes through Shift-JIS.
    const std::string folder = Root().path() + "/" + label + std::to_string(++serial) + "/認識データ/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// An empty string means that the folder name has no Shift-JIS form.
std::string SjisBase(const std::string& folderUtf8) { return platform::SjisFolder(folderUtf8).value_or(std::string()); }

bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // Opening at the end makes tellg the file size. A failed tellg gives -1, which is clamped to 0
    // before it becomes an unsigned size.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read keeps just the bytes that arrived. The caller cannot tell an unreadable file
    // from an empty one.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Passing an earlier result as h continues that hash, so several pieces can be chained. The
// multiplication is meant to wrap at 64 bits.
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h) {
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// sjisBase_ is computed from root_, which works because root_ is declared first in the class. The
// names are converted from Shift-JIS so that they compare equal to the relative paths used as keys
// in files_.
ScratchTree::ScratchTree(const std::string& label) : root_(NewScratchFolder(label)), sjisBase_(SjisBase(root_)) {
    for (const auto& name : {scrivan::names::ClassCounts(), scrivan::names::ClassReloadList()})
        rewrittenInPlace_.insert(platform::NativePath(name).value_or(std::string()));
}

// Files already in the tree stay and are remembered along with the copied ones. The result is
// false when the source is no folder, a write fails or the tree ends up without files.
bool ScratchTree::CopyFrom(const std::string& sourceUtf8) {
    std::error_code ec;
    if (!fs::is_directory(sourceUtf8, ec)) return false;
    for (const auto& entry : fs::recursive_directory_iterator(sourceUtf8, ec)) {
        const std::string rel = Relative(entry.path(), sourceUtf8);
        if (entry.is_directory()) {
            fs::create_directories(root_ + rel, ec);
        } else if (entry.is_regular_file()) {
            fs::create_directories(fs::path(root_ + rel).parent_path(), ec);
            if (!WriteFile(root_ + rel, ReadFile(entry.path().string()))) return false;
        }
    }
    Remember();
    return !files_.empty();
}

// The present state becomes the new baseline, so earlier replacements no longer count as changes.
void ScratchTree::Remember() {
    files_.clear();
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec))
        if (entry.is_regular_file()) files_[Relative(entry.path(), root_)] = ReadFile(entry.path().string());
    replaced_.clear();
    changed_ = false;
}

std::string ScratchTree::PathOf(const std::string& relSjis) const {
    // A name that cannot be converted maps to a file called "?" directly under the root, not to
    // the root itself.
    return root_ + platform::NativePath(relSjis).value_or(std::string("?"));
}

std::int64_t ScratchTree::SizeOf(const std::string& relSjis) const {
    std::error_code ec;
    const auto size = fs::file_size(PathOf(relSjis), ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

bool ScratchTree::Replace(const std::string& relSjis, std::span<const std::uint8_t> bytes) {
    // Recorded before the write, so that even a write that fails halfway is undone by Restore. A
    // replacement of equal length would otherwise pass its size check.
    replaced_.insert(platform::NativePath(relSjis).value_or(std::string()));
    changed_ = true;
    return WriteFile(PathOf(relSjis), bytes);
}

void ScratchTree::Restore() {
    if (!changed_) return;
    std::error_code ec;
    // Unknown files are gathered and removed after the walk, because deleting entries while the
    // iterator runs may or may not affect it.
    std::vector<fs::path> extra;
    std::set<std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = Relative(entry.path(), root_);
        const auto it = files_.find(rel);
        if (it == files_.end()) {
            extra.push_back(entry.path());
            continue;
        }
        seen.insert(rel);
        // A remembered file of 120 bytes that now has 126 is written back. One that still has 120
        // and is in neither set is left alone, which saves reading it.
        if (entry.file_size() != it->second.size() || replaced_.count(rel) || rewrittenInPlace_.count(rel))
            WriteFile(entry.path().string(), it->second);
    }
    for (const auto& path : extra) fs::remove(path, ec);
    for (const auto& [rel, bytes] : files_) {
        // What remains was deleted during the run, perhaps with its folder, so the parent is
        // created again first.
        if (seen.count(rel)) continue;
        fs::create_directories(fs::path(root_ + rel).parent_path(), ec);
        WriteFile(root_ + rel, bytes);
    }
    replaced_.clear();
    changed_ = false;
}

std::uint64_t ScratchTree::Hash() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec))
        if (entry.is_regular_file()) names.push_back(Relative(entry.path(), root_));
    // The order of a directory walk is unspecified. Sorting makes equal trees give equal hashes.
    std::sort(names.begin(), names.end());
    // File times have the coarse clock's steps: a file written moments ago
    // may be written again within the same step, so it is not taken as seen.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // Now minus 100 ms, in nanoseconds. The coarse clock is read for comparison with file times.
    const std::int64_t settled = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - 100000000;
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& name : names) {
        struct stat st {};
        if (::stat((root_ + name).c_str(), &st) != 0) continue;
        const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        Seen& seen = seen_[name];
        // A time of 0 marks an entry that must be read: a new one, or one that was too fresh at
        // the last look.
        if (seen.size != static_cast<std::uint64_t>(st.st_size) || seen.mtime != mtime || seen.mtime == 0) {
            const auto bytes = ReadFile(root_ + name);
            // The bytes through the standard library's string hash (fast).
            seen = {bytes.size(), mtime,
                    std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))};
            // A file written 40 ms ago is later than settled, so its time is stored as 0 and the
            // next call reads it again even if size and time match.
            if (mtime > settled) seen.mtime = 0;
        }
        // The extra byte is the string's terminating zero, which separates the name from the
        // numbers that follow.
        h = Fnv1a({reinterpret_cast<const std::uint8_t*>(name.data()), name.size() + 1}, h);
        const std::uint64_t content[2] = {seen.size, seen.hash};
        h = Fnv1a({reinterpret_cast<const std::uint8_t*>(content), sizeof content}, h);
    }
    // std::hash promises equal results just within one run of a program, so this value should not
    // be stored and compared with that of another run.
    return h;
}

}  // namespace scrivan_fuzz
