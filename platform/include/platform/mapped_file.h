// Read-only view of a whole file, the stand-in for a file mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Why a file could not be mapped; the steps follow the order of the
// kernel calls they replace: open the file, create a mapping, map a view.
enum class MapStatus { Ok, CannotOpen, CannotMap, CannotView };

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file at `nativePath` (a path as the file system spells it).
    // An empty file cannot be mapped (CannotMap), as with the kernel call;
    // anything but a regular file (a folder, a FIFO, a device) cannot be
    // opened (CannotOpen), and the open never waits.
    MapStatus open(const std::string& nativePath);
    void close();

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool isOpen() const { return data_ != nullptr; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A whole file read into memory, its size checked before anything is read or
// allocated: a file larger than its reader takes is refused unread, however
// large (or sparse) it is.
enum class WholeFileStatus {
    Ok,
    CannotOpen,  // missing, not a regular file (a folder, a FIFO, a device), or refused by the system
    Empty,
    TooLarge,    // more than the reader's limit: nothing read
    CannotRead,  // the bytes could not be read (or the file shrank meanwhile)
};
struct WholeFile {
    WholeFileStatus status = WholeFileStatus::CannotOpen;
    std::uint64_t size = 0;  // the file's size, whenever it could be opened
};

inline constexpr std::uint64_t kAnyFileSize = ~std::uint64_t{0};

// Reads the regular file at `nativePath` (a symbolic link is followed) into
// the room that `room(size)` gives, when it holds 1 to `maxBytes` bytes.
WholeFile ReadRegularFileInto(const std::string& nativePath, std::uint64_t maxBytes,
                              const std::function<std::uint8_t*(std::size_t)>& room);

namespace detail {
// Room in a byte container (its capacity is reused), growing by doubling so
// that a buffer reused for files of growing sizes is not allocated anew for
// each of them.
template <class Bytes>
auto RoomIn(Bytes& out) {
    return [&out](std::size_t n) {
        const auto have = static_cast<std::size_t>(out.capacity());
        if (n > have) out.reserve(n > 2 * have ? n : 2 * have);
        out.resize(n);
        return reinterpret_cast<std::uint8_t*>(out.data());
    };
}
}  // namespace detail

// The same into a byte container; `out` is left empty unless the status is Ok.
template <class Bytes>
WholeFile ReadRegularFile(const std::string& nativePath, std::uint64_t maxBytes, Bytes& out) {
    out.clear();
    const WholeFile read = ReadRegularFileInto(nativePath, maxBytes, detail::RoomIn(out));
    if (read.status != WholeFileStatus::Ok) out.clear();
    return read;
}

// Reads up to `count` bytes from the start of the open file `fd` into `to`:
// the number read (fewer at the end of the file), -1 when a read fails.
std::int64_t ReadFileStart(int fd, void* to, std::size_t count);

// Reads a whole file of any size as ReadRegularFileInto does, with the
// failure steps of a mapping: CannotOpen (also anything but a regular file),
// CannotMap (also an empty file), CannotView (the bytes cannot be read).
// Faster than a mapping for a file that is copied into memory anyway.
MapStatus ReadWholeFileInto(const std::string& nativePath, const std::function<std::uint8_t*(std::size_t)>& room);

// The same into a byte container (its capacity is reused); `out` is left
// empty on failure.
template <class Bytes>
MapStatus ReadWholeFile(const std::string& nativePath, Bytes& out) {
    out.clear();
    const MapStatus status = ReadWholeFileInto(nativePath, detail::RoomIn(out));
    if (status != MapStatus::Ok) out.clear();
    return status;
}

}  // namespace platform
