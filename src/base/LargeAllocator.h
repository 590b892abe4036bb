// An allocator for the large arrays of a table (a reference per cell, an index per row).
// Arrays of several megabytes are aligned to huge pages and asked to be backed by them where
// the system offers that, which saves most of the page faults of filling a million rows.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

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

// Zeroed memory for large arrays: fresh pages from the system (which come zeroed, and cost
// nothing until first touched) from 64 kB on, calloc below that. From 2 MB on the system is
// asked to back them by huge pages, unless `hugePages` is false (for memory that may be
// touched only at its beginning: a huge page is zeroed and kept whole on its first touch).
void* AllocateZeroed(std::size_t bytes, bool hugePages = true);
void FreeZeroed(void* memory, std::size_t bytes) noexcept;
// The memory that AllocateZeroed takes for `bytes`, rounded up to its pages.
std::size_t ZeroedBytes(std::size_t bytes);
// Makes the pages of memory from AllocateZeroed present and writable now, where the system
// can: an array that is read before it is written (each cell's old text is looked at before
// a new one is set) would otherwise take a second fault on every page, and one that
// interrupts every other thread of the process.
void PopulateZeroed(void* memory, std::size_t bytes) noexcept;

// How the memory of a ZeroedArray will be written: Whole (every page, soon: huge pages, made
// present at once) or Sparse (a few pages if any: small pages, each zeroed when first written).
enum class ZeroedUse { Whole, Sparse };

// A growable array of a trivially copyable type whose new elements are all zero bytes. Growing
// it to millions of elements writes nothing: the pages are zeroed as they are first written.
template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T>, "elements are copied as bytes");

public:
    ZeroedArray() = default;
    explicit ZeroedArray(std::size_t size) { resize(size); }
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;
    ZeroedArray(ZeroedArray&& other) noexcept { swap(other); }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept {
        ZeroedArray(std::move(other)).swap(*this);
        return *this;
    }
    ~ZeroedArray() {
        if (m_data) FreeZeroed(m_data, m_capacity * sizeof(T));
    }
    void swap(ZeroedArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

    // New elements are zero.
    void resize(std::size_t size, ZeroedUse use = ZeroedUse::Whole) {
        if (size > m_capacity) {
            Reallocate(size, use);
        } else if (size > m_size) {
            std::memset(static_cast<void*>(m_data + m_size), 0, (size - m_size) * sizeof(T));
        }
        m_size = size;
    }
    void push_back(const T& value) {
        if (m_size == m_capacity) Reallocate(m_capacity < 8 ? 8 : 2 * m_capacity);
        m_data[m_size++] = value;
    }
    void shrink_to_fit() {
        if (m_size < m_capacity) Reallocate(m_size);
    }

private:
    void Reallocate(std::size_t capacity, ZeroedUse use = ZeroedUse::Whole) {
        const bool whole = use == ZeroedUse::Whole;
        T* data = capacity ? static_cast<T*>(AllocateZeroed(capacity * sizeof(T), whole)) : nullptr;
        if (data && whole) PopulateZeroed(data, capacity * sizeof(T));
        const std::size_t kept = m_size < capacity ? m_size : capacity;
        if (kept) std::memcpy(static_cast<void*>(data), m_data, kept * sizeof(T));
        if (m_data) FreeZeroed(m_data, m_capacity * sizeof(T));
        m_data = data;
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
