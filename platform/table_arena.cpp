#include "platform/table_arena.h"

#include <sys/mman.h>

#include <algorithm>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kAlign = 64;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kCheckedHeap = true;
#else
constexpr bool kCheckedHeap = false;
#endif
#else
constexpr bool kCheckedHeap = false;
#endif

std::size_t RoundUp(std::size_t v, std::size_t to) { return (v + to - 1) / to * to; }

}  // namespace

std::shared_ptr<TableArena> TableArena::Create(std::size_t capacity) {
    if (kCheckedHeap || capacity == 0) return nullptr;
    capacity = RoundUp(capacity, kHugePage);
    // One huge page more than asked, so that the range can start on a huge
    // page boundary.
    const std::size_t span = capacity + kHugePage;
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const auto base = RoundUp(start, kHugePage);
    if (base > start) ::munmap(p, base - start);
    if (const std::size_t tail = start + span - (base + capacity); tail > 0)
        ::munmap(reinterpret_cast<void*>(base + capacity), tail);
    ::madvise(reinterpret_cast<void*>(base), capacity, MADV_HUGEPAGE);
    return std::shared_ptr<TableArena>(new TableArena(base, capacity));
}

TableArena::~TableArena() { ::munmap(reinterpret_cast<void*>(base_), capacity_); }

void* TableArena::Allocate(std::size_t bytes) {
    const std::size_t start = RoundUp(used_, kAlign);
    if (start > capacity_ || bytes > capacity_ - start) return nullptr;
    used_ = start + bytes;
    if (used_ > populated_) {
        // Fill the new room a huge page at a time; where the kernel cannot
        // (an old kernel, no huge page free), first touch fills it instead.
        const std::size_t end = std::min(RoundUp(used_, kHugePage), capacity_);
        ::madvise(reinterpret_cast<void*>(base_ + populated_), end - populated_, MADV_POPULATE_WRITE);
        populated_ = end;
    }
    return reinterpret_cast<void*>(base_ + start);
}

}  // namespace platform
