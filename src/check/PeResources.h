// Resources of a Windows library (a PE32 or PE32+ file of the PE/COFF format), read from the
// file's bytes by our own parser, so that no loader of an operating system is needed.
//
// Every offset and size the file states is checked against the bytes at hand before it is
// used, the walk down the resource tree has a fixed depth and refuses loops, and nothing is
// allocated here: found data is a view into the image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class PeResources {
public:
    enum class Lookup {
        kFound,
        kMissing,  // the library is sound but has no such resource
        kDamaged,  // the way to the resource leads outside the file or in a circle
    };

    // Checks the headers, the section table and the place of the resource directory. False
    // when the image is not a PE file, is truncated or states places outside itself. The image
    // is not copied: it must outlive this object.
    bool Parse(std::string_view image);

    // The data of the resource whose type is the name `type` (ASCII, compared exactly) and
    // whose name is the integer `id`, in the first language the library lists for it.
    Lookup Find(std::string_view type, std::uint32_t id, std::string_view& data) const;

private:
    bool SectionRest(std::uint64_t rva, std::string_view& rest) const;
    bool MapRange(std::uint64_t rva, std::uint64_t size, std::string_view& bytes) const;
    bool DirectoryEntries(std::uint64_t offset, std::string_view& entries) const;
    bool NameEquals(std::uint64_t offset, std::string_view name, bool& equal) const;

    std::string_view m_image;
    std::uint64_t m_sectionTable = 0;  // file offset of the section table
    std::uint64_t m_sectionCount = 0;
    std::string_view m_resources;  // from the resource directory to the end of its section
};

// Reads a whole regular file into `bytes`; false when there is none or it cannot be read. At
// most the size the file has when it is opened is allocated.
bool ReadLibraryFile(const std::string& path, std::string& bytes);
