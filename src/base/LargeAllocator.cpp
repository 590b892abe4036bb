#include "base/LargeAllocator.h"

#include <sys/mman.h>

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

// Arrays from 64 kB on are mapped on their own; from 2 MB on they are rounded to huge pages,
// so the system can back them by huge pages. (Not trimmed to start on one: unmapping the
// excess would interrupt every thread of the process.)
constexpr std::size_t kMapped = std::size_t{64} << 10;
constexpr std::size_t kPage = 4096;

std::size_t MappedBytes(std::size_t bytes) {
    const std::size_t unit = bytes >= kHugePage ? kHugePage : kPage;
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void* AllocateZeroed(std::size_t bytes, bool hugePages) {
    if (bytes < kMapped) {
        void* memory = std::calloc(1, bytes ? bytes : 1);
        if (!memory) throw std::bad_alloc();
        return memory;
    }
    const std::size_t size = MappedBytes(bytes);
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (hugePages && bytes >= kHugePage) ::madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
}

void PopulateZeroed(void* memory, std::size_t bytes) noexcept {
#if defined(MADV_POPULATE_WRITE)
    if (bytes >= kMapped) ::madvise(memory, MappedBytes(bytes), MADV_POPULATE_WRITE);
#else
    (void)memory;
    (void)bytes;
#endif
}

void FreeZeroed(void* memory, std::size_t bytes) noexcept {
    if (!memory) return;
    if (bytes < kMapped)
        std::free(memory);
    else
        ::munmap(memory, MappedBytes(bytes));
}
