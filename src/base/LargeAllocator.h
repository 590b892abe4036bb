// An allocator for the large arrays of a table (a reference per cell, an index per row).
// Arrays of several megabytes are aligned to huge pages and asked to be backed by them where
// the system offers that, which saves most of the page faults of filling a million rows.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory) noexcept;

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { FreeLarge(p); }

    template <class U>
    bool operator==(const LargeAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const LargeAllocator<U>&) const { return false; }
};
