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

// Reads a whole file into the room that `room(size)` gives for its size,
// with the same failure steps as a mapping: CannotOpen (also anything but a
// regular file), CannotMap (also an empty file), CannotView (the bytes
// cannot be read). Faster than a mapping for a file that is copied into
// memory anyway.
MapStatus ReadWholeFileInto(const std::string& nativePath, const std::function<std::uint8_t*(std::size_t)>& room);

// The same into a byte container (its capacity is reused); `out` is left
// empty on failure.
template <class Bytes>
MapStatus ReadWholeFile(const std::string& nativePath, Bytes& out) {
    out.clear();
    const MapStatus status = ReadWholeFileInto(nativePath, [&out](std::size_t n) {
        // Room grows by doubling, so that a buffer reused for files of
        // growing sizes is not allocated anew for each of them.
        if (n > out.capacity()) out.reserve(n > 2 * out.capacity() ? n : 2 * out.capacity());
        out.resize(n);
        return out.data();
    });
    if (status != MapStatus::Ok) out.clear();
    return status;
}

}  // namespace platform
