/*
 * Replaces a data tree by way of a staging folder inside the output folder. The calls go begin,
 * write for each file, then commit, which moves the finished folders into place; without a
 * successful commit the destructor removes the staging folder. A failing step returns false and
 * leaves its reason in error_.
 */
#include "databuild/tree_writer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sjis.h"
#include "scrivan/format.h"

namespace fs = std::filesystem;

namespace databuild {
namespace {

// An empty result marks a name that cannot be converted; write tests for it.
std::string Utf8Name(const std::string& sjis) {
    auto p = platform::NativePath(sjis);
    return p ? *p : std::string();
}

}  // namespace

TreeWriter::TreeWriter(std::string outDir) : out_(std::move(outDir)) {}

TreeWriter::~TreeWriter() {
    if (!committed_ && !staging_.empty()) {
        std::error_code ec;
        fs::remove_all(staging_, ec);
    }
}

bool TreeWriter::begin() {
    std::error_code ec;
    fs::create_directories(out_, ec);
    // Staging inside the output folder keeps the later renames on one file system, and the process
    // id keeps concurrent runs apart.
    staging_ = (fs::path(out_) / (".scrivan-data-staging-" + std::to_string(::getpid()))).string();
    fs::remove_all(staging_, ec);
    // create_directories also returns false for a folder that already exists, hence the removal of
    // leftovers first.
    if (!fs::create_directories(staging_, ec)) {
        error_ = staging_ + ": cannot create the staging folder: " + ec.message();
        return false;
    }
    return true;
}

bool TreeWriter::write(const std::string& relSjis, std::span<const std::uint8_t> bytes) {
    const std::string rel = Utf8Name(relSjis);
    if (rel.empty()) {
        error_ = "not a valid Shift-JIS file name";
        return false;
    }
    const fs::path path = fs::path(staging_) / rel;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches errors that appear only then.
    f.close();
    if (!f) {
        error_ = path.string() + ": cannot write";
        return false;
    }
    return true;
}

bool TreeWriter::commit() {
    namespace n = scrivan::names;
    const std::string first = Utf8Name(n::OtherTablesFolder());
    std::vector<std::string> folders = {Utf8Name(n::LibraryFolder()), Utf8Name(n::NetFolder())};
    std::error_code ec;
    // Without its code tables no tree opens: take them away first.
    fs::remove_all(fs::path(out_) / first, ec);
    if (ec) {
        error_ = (fs::path(out_) / first).string() + ": cannot remove: " + ec.message();
        return false;
    }
    // Moved in last, so a failure halfway leaves a tree that does not open instead of a mixed one.
    folders.push_back(first);
    for (const auto& folder : folders) {
        const fs::path target = fs::path(out_) / folder;
        fs::remove_all(target, ec);
        // A folder that was never staged makes the rename fail, so each of the three needs at
        // least one written file.
        fs::rename(fs::path(staging_) / folder, target, ec);
        if (ec) {
            error_ = target.string() + ": cannot move into place: " + ec.message();
            return false;
        }
    }
    // The handwriting folder holds the writer's pattern logs: it is created
    // when missing and otherwise left as it is.
    const fs::path hand = fs::path(out_) / Utf8Name(n::HandwritingFolder());
    if (!fs::exists(hand)) fs::rename(fs::path(staging_) / Utf8Name(n::HandwritingFolder()), hand, ec);
    fs::remove_all(staging_, ec);
    committed_ = true;
    return true;
}

}  // namespace databuild
