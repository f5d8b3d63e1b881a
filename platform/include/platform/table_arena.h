// Memory for the large read-only tables a program loads at start.
//
// Every fresh page of ordinary memory costs a page fault on first touch,
// and on virtual machines that is the bulk of the time spent loading tens
// of megabytes of tables. An arena reserves one range of address space,
// hands it out from the start, and backs what it hands out with huge pages
// filled in one call, so the tables cost a handful of faults instead of
// thousands.
//
// Space handed out by an arena is given back only when the arena goes; an
// arena lives as long as the last container that allocated from it (the
// allocator holds it). Allocations that do not fit, and every allocation
// without an arena, come from the ordinary heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace platform {

class TableArena {
public:
    // An arena of at most `capacity` bytes, or nullptr where none can be
    // made (no address space; in sanitizer builds, which check heap bounds).
    static std::shared_ptr<TableArena> Create(std::size_t capacity);
    ~TableArena();
    TableArena(const TableArena&) = delete;
    TableArena& operator=(const TableArena&) = delete;

    // `bytes` aligned to 64, or nullptr when the arena is full.
    void* Allocate(std::size_t bytes);
    bool Owns(const void* p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        return a >= base_ && a < base_ + capacity_;
    }

private:
    TableArena(std::uintptr_t base, std::size_t capacity) : base_(base), capacity_(capacity) {}
    std::uintptr_t base_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::size_t populated_ = 0;
};

template <class T>
class TableAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    TableAllocator() noexcept = default;
    explicit TableAllocator(std::shared_ptr<TableArena> arena) noexcept : arena_(std::move(arena)) {}
    template <class U>
    TableAllocator(const TableAllocator<U>& other) noexcept : arena_(other.arena()) {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        if (arena_)
            if (void* p = arena_->Allocate(n * sizeof(T))) return static_cast<T*>(p);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept {
        if (arena_ && arena_->Owns(p)) return;  // the arena's space goes with the arena
        ::operator delete(p);
    }
    const std::shared_ptr<TableArena>& arena() const noexcept { return arena_; }

    template <class U>
    bool operator==(const TableAllocator<U>& other) const noexcept {
        return arena_ == other.arena();
    }

private:
    std::shared_ptr<TableArena> arena_;
};

// A table whose room may come from an arena.
template <class T>
using Table = std::vector<T, TableAllocator<T>>;

}  // namespace platform
