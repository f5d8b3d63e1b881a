/*
 * Moves whole data files between disk and memory for a base folder and a relative path, both in
 * Shift-JIS. The two are joined first and converted to a native path afterwards, and a path that
 * cannot be converted counts as a failure. Reading fills the caller's buffer and turns each
 * failure into one of the load codes; writing goes through a file replacement.
 */
#include "scrivan/data_files.h"

#include <filesystem>
#include <new>

#include "platform/file_replace.h"
#include "platform/mapped_file.h"
#include "platform/sjis.h"

namespace scrivan {

std::optional<std::string> NativeDataPath(std::string_view baseSjis, std::string_view relSjis) {
    std::string full(baseSjis);
    full.append(relSjis);
    return platform::NativePath(full);
}

namespace {

// One body serves both buffer types of the public overloads, so their failure codes cannot drift
// apart.
template <class Bytes>
int ReadInto(std::string_view baseSjis, std::string_view relSjis, Bytes& bytes) {
    auto path = NativeDataPath(baseSjis, relSjis);
    if (!path) return kCannotOpen;
    // The file is copied into memory anyway: reading it straight into the
    // buffer (whose room is reused from file to file) saves the faults of a
    // mapping. The failure steps are a mapping's.
    platform::MapStatus status;
    try {
        status = platform::ReadWholeFile(*path, bytes);
    } catch (const std::bad_alloc&) {
        // Running out of memory leaves an empty buffer, not a partly filled one.
        bytes.clear();
        return kNoMemory;
    }
    switch (status) {
        case platform::MapStatus::Ok: break;
        case platform::MapStatus::CannotOpen: return kCannotOpen;
        case platform::MapStatus::CannotMap: return kCannotMap;
        case platform::MapStatus::CannotView: return kCannotView;
    }
    return kLoaded;
}

}  // namespace

int ReadDataFile(std::string_view baseSjis, std::string_view relSjis, std::vector<uint8_t>& bytes) {
    return ReadInto(baseSjis, relSjis, bytes);
}

int ReadDataFile(std::string_view baseSjis, std::string_view relSjis, platform::Table<uint8_t>& bytes) {
    return ReadInto(baseSjis, relSjis, bytes);
}

bool WriteDataFile(std::string_view baseSjis, std::string_view relSjis, std::span<const uint8_t> bytes) {
    auto path = NativeDataPath(baseSjis, relSjis);
    if (!path) return false;
    std::error_code ec;
    std::filesystem::path p(*path);
    // The error code is not examined; the result of the function comes from the replacement alone.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return static_cast<bool>(
        platform::ReplaceFile(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

}  // namespace scrivan
