// Scratch folders of the fuzz entries, and data trees in them that can be
// put back exactly as they were after a run changed them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace scrivan_fuzz {

// A fresh folder (UTF-8, ending in '/') inside this process's scratch folder,
// which lies under $SCRIVAN_FUZZ_SCRATCH, /dev/shm or /tmp and is removed
// when the process ends normally.
std::string NewScratchFolder(const std::string& label);

// Shift-JIS base path with backslashes for a UTF-8 folder ending in '/'.
std::string SjisBase(const std::string& folderUtf8);

bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadFile(const std::string& path);
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h = 14695981039346656037ull);

// A data tree in a scratch folder whose files are remembered as they were
// when it was made, so that they can be put back after a run.
class ScratchTree {
public:
    explicit ScratchTree(const std::string& label);

    // Copies every file of `sourceUtf8` into the tree and remembers them.
    bool CopyFrom(const std::string& sourceUtf8);
    // Remembers the files as they are now (after a writer filled the tree).
    void Remember();

    const std::string& root() const { return root_; }  // UTF-8, ends in '/'
    const std::string& sjisBase() const { return sjisBase_; }
    // The path on disk of a data file named in Shift-JIS, relative to the tree.
    std::string PathOf(const std::string& relSjis) const;
    std::int64_t SizeOf(const std::string& relSjis) const;  // -1 when missing

    // Writes a file of the tree; Restore writes the remembered one back.
    bool Replace(const std::string& relSjis, std::span<const std::uint8_t> bytes);
    // Something may have changed the files: the next Restore looks at them all.
    void MarkChanged() { changed_ = true; }
    bool changed() const { return changed_; }
    // Puts every file back as remembered and removes files that were not
    // there. Files are only ever appended to, except the replaced ones and
    // those that are rewritten in place, so a file of the remembered size
    // that is not of these holds the remembered bytes.
    void Restore();

    // A hash of every file of the tree: names, sizes and bytes. A file whose
    // size and modification time are those of the last look is not read
    // again (every write, an undoing one too, moves the time on).
    std::uint64_t Hash() const;

private:
    std::string root_;
    std::string sjisBase_;
    std::map<std::string, std::vector<std::uint8_t>> files_;  // by path relative to the root
    std::set<std::string> replaced_;
    std::set<std::string> rewrittenInPlace_;
    bool changed_ = false;
    struct Seen {
        std::uint64_t size = 0;
        std::int64_t mtime = 0;
        std::uint64_t hash = 0;
    };
    mutable std::map<std::string, Seen> seen_;
};

}  // namespace scrivan_fuzz
