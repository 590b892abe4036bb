#include "base/LargeAllocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void* AllocateLarge(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    void* memory;
    if (bytes >= 2 * kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        memory = std::aligned_alloc(kHugePage, rounded);
#if defined(MADV_HUGEPAGE)
        if (memory) ::madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    } else {
        memory = std::malloc(bytes);
    }
    if (!memory) throw std::bad_alloc();
    return memory;
}

void FreeLarge(void* memory) noexcept { std::free(memory); }

namespace {

// Mapped regions are rounded to huge pages and start on one, so the system can back them by
// huge pages; the head of the mapping before that start is unmapped again.
std::size_t MappedBytes(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
    if (bytes < 2 * kHugePage) {
        void* memory = std::calloc(1, bytes ? bytes : 1);
        if (!memory) throw std::bad_alloc();
        return memory;
    }
    const std::size_t size = MappedBytes(bytes);
    void* mapping = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(mapping, aligned - start);
    if (const std::size_t tail = kHugePage - (aligned - start))
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    ::madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
}

void FreeZeroed(void* memory, std::size_t bytes) noexcept {
    if (!memory) return;
    if (bytes < 2 * kHugePage)
        std::free(memory);
    else
        ::munmap(memory, MappedBytes(bytes));
}
