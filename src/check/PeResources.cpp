#include "check/PeResources.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Places in the PE/COFF format (Microsoft's "PE Format" description).
constexpr std::uint64_t kDosHeaderSize = 64;
constexpr std::uint64_t kNewHeaderPointer = 0x3C;  // e_lfanew
constexpr std::uint64_t kCoffHeaderSize = 20;      // after the 4-byte signature "PE\0\0"
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint64_t kDirectoriesPe32 = 96;  // data directories in the optional header
constexpr std::uint64_t kDirectoriesPe32Plus = 112;
constexpr std::uint64_t kResourceDirectory = 2;  // index of the resource table
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kDirectoryTableSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;  // name is a string / entry is a subdirectory

// True when `size` bytes from `at` lie within `total` bytes. Sizes come from the file, so the
// test is written to never overflow.
bool Fits(std::uint64_t total, std::uint64_t at, std::uint64_t size) {
    return at <= total && size <= total - at;
}

// Little-endian reads; the caller has checked that the bytes are there.
std::uint16_t U16(std::string_view bytes, std::uint64_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t U32(std::string_view bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) |
           static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

}  // namespace

bool PeResources::Parse(std::string_view image) {
    *this = PeResources();
    const std::uint64_t size = image.size();
    if (size < kDosHeaderSize || image[0] != 'M' || image[1] != 'Z')
        return false;

    const std::uint64_t pe = U32(image, kNewHeaderPointer);
    if (!Fits(size, pe, 4 + kCoffHeaderSize) ||
        image.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return false;
    const std::uint64_t coff = pe + 4;
    const std::uint64_t sectionCount = U16(image, coff + 2);
    const std::uint64_t optionalSize = U16(image, coff + 16);
    const std::uint64_t optional = coff + kCoffHeaderSize;
    if (!Fits(size, optional, optionalSize) || optionalSize < 2)
        return false;

    std::uint64_t directories;
    switch (U16(image, optional)) {
        case kMagicPe32:
            directories = kDirectoriesPe32;
            break;
        case kMagicPe32Plus:
            directories = kDirectoriesPe32Plus;
            break;
        default:
            return false;
    }
    if (optionalSize < directories)
        return false;
    const std::uint64_t directoryCount = U32(image, optional + directories - 4);

    // Every section's bytes must be in the file: one that runs past its end is truncated.
    // Sections without bytes in the file (uninitialised data) have no place to check.
    const std::uint64_t sectionTable = optional + optionalSize;
    if (!Fits(size, sectionTable, sectionCount * kSectionHeaderSize))
        return false;
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t header = sectionTable + i * kSectionHeaderSize;
        const std::uint64_t rawSize = U32(image, header + 16);
        if (rawSize != 0 && !Fits(size, U32(image, header + 20), rawSize))
            return false;
    }
    if (directoryCount <= kResourceDirectory)
        return true;  // no resource table at all
    const std::uint64_t entry = directories + kResourceDirectory * 8;
    if (optionalSize < entry + 8)
        return false;
    // The table's stated size is not needed: every place inside it is checked against the
    // section that holds it.
    const std::uint64_t resourceRva = U32(image, optional + entry);

    m_image = image;
    m_sectionTable = sectionTable;
    m_sectionCount = sectionCount;
    if (resourceRva == 0)
        return true;
    if (!SectionRest(resourceRva, m_resources) || m_resources.size() < kDirectoryTableSize) {
        *this = PeResources();
        return false;
    }
    return true;
}

// The bytes of the file from `rva` to the end of the section that holds it. A section's file
// bytes end at its raw size or at its virtual size, whichever is smaller; beyond them the
// loader would give zeros that the file does not hold.
bool PeResources::SectionRest(std::uint64_t rva, std::string_view& rest) const {
    for (std::uint64_t i = 0; i < m_sectionCount; ++i) {
        const std::uint64_t header = m_sectionTable + i * kSectionHeaderSize;
        const std::uint64_t virtualSize = U32(m_image, header + 8);
        const std::uint64_t address = U32(m_image, header + 12);
        std::uint64_t bytes = U32(m_image, header + 16);
        if (virtualSize != 0 && virtualSize < bytes)
            bytes = virtualSize;
        if (rva >= address && rva - address < bytes) {
            rest = m_image.substr(U32(m_image, header + 20) + (rva - address),
                                  bytes - (rva - address));
            return true;
        }
    }
    return false;
}

bool PeResources::MapRange(std::uint64_t rva, std::uint64_t size, std::string_view& bytes) const {
    if (size == 0) {
        bytes = {};
        return true;
    }
    std::string_view rest;
    if (!SectionRest(rva, rest) || rest.size() < size)
        return false;
    bytes = rest.substr(0, size);
    return true;
}

// The entries of the directory table at `offset` in the resource section, all of them inside it.
bool PeResources::DirectoryEntries(std::uint64_t offset, std::string_view& entries) const {
    if (!Fits(m_resources.size(), offset, kDirectoryTableSize))
        return false;
    const std::uint64_t count =
        std::uint64_t{U16(m_resources, offset + 12)} + U16(m_resources, offset + 14);
    const std::uint64_t first = offset + kDirectoryTableSize;
    if (!Fits(m_resources.size(), first, count * kDirectoryEntrySize))
        return false;
    entries = m_resources.substr(first, count * kDirectoryEntrySize);
    return true;
}

// Compares the counted UTF-16 string at `offset` in the resource section with an ASCII name.
bool PeResources::NameEquals(std::uint64_t offset, std::string_view name, bool& equal) const {
    if (!Fits(m_resources.size(), offset, 2))
        return false;
    const std::uint64_t length = U16(m_resources, offset);
    if (!Fits(m_resources.size(), offset + 2, length * 2))
        return false;
    equal = length == name.size();
    for (std::uint64_t i = 0; equal && i < length; ++i)
        equal = U16(m_resources, offset + 2 + i * 2) == static_cast<unsigned char>(name[i]);
    return true;
}

PeResources::Lookup PeResources::Find(std::string_view type, std::uint32_t id,
                                      std::string_view& data) const {
    data = {};
    if (m_resources.empty())
        return Lookup::kMissing;

    // Three levels: type, name, language. The directories met on the way are kept, so that a
    // subdirectory pointing back up is seen as the loop it is.
    std::uint64_t path[3] = {0, 0, 0};
    std::string_view entries;
    std::uint32_t value = 0;
    for (int level = 0; level < 3; ++level) {
        if (!DirectoryEntries(path[level], entries))
            return Lookup::kDamaged;
        bool found = false;
        for (std::uint64_t at = 0; !found && at < entries.size(); at += kDirectoryEntrySize) {
            const std::uint32_t name = U32(entries, at);
            const bool named = (name & kHighBit) != 0;
            if (level == 0 && named) {
                if (!NameEquals(name & ~kHighBit, type, found))
                    return Lookup::kDamaged;
            } else if (level == 1) {
                found = !named && name == id;
            } else if (level == 2) {
                found = true;  // the first language listed
            }
            value = U32(entries, at + 4);
        }
        if (!found)
            return Lookup::kMissing;
        const bool subdirectory = (value & kHighBit) != 0;
        if (level == 2) {
            if (subdirectory)
                return Lookup::kDamaged;  // deeper than the format goes
            break;
        }
        if (!subdirectory)
            return Lookup::kDamaged;
        path[level + 1] = value & ~kHighBit;
        for (int up = 0; up <= level; ++up)
            if (path[up] == path[level + 1])
                return Lookup::kDamaged;
    }

    if (!Fits(m_resources.size(), value, kDataEntrySize))
        return Lookup::kDamaged;
    if (!MapRange(U32(m_resources, value), U32(m_resources, value + 4), data))
        return Lookup::kDamaged;
    return Lookup::kFound;
}

bool ReadLibraryFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad())
        return false;
    bytes.resize(static_cast<std::size_t>(file.gcount()));  // a file that shrank meanwhile
    return true;
}
