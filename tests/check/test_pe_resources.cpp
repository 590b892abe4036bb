// The PE resource reader on libraries made by the MinGW-w64 toolchain (tests/fixtures/pe,
// rebuilt by rebuild.sh there) and on damaged copies of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "check/PeResources.h"

namespace {

using Lookup = PeResources::Lookup;

std::string Fixture(const std::string& name) {
    return std::string(TALLYSCOPE_FIXTURES) + "/pe/" + name;
}

std::string ReadFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadLibraryFile(Fixture(name), bytes)) << name;
    return bytes;
}

// A found resource must be a view into the image, never past its end.
bool InsideImage(std::string_view data, std::string_view image) {
    return data.empty() || (data.data() >= image.data() &&
                            data.data() + data.size() <= image.data() + image.size());
}

TEST(PeResources, FindsNamedTypeAndIdInBothWordSizes) {
    for (const char* name : {"lists32.dll", "lists64.dll"}) {
        SCOPED_TRACE(name);
        const std::string image = ReadFixture(name);
        PeResources library;
        ASSERT_TRUE(library.Parse(image));
        std::string_view data;
        EXPECT_EQ(library.Find("TEXT", 112, data), Lookup::kFound);
        EXPECT_EQ(data, " 20M\r\n40M\t\r\n\r\n70cm\r\n20M \r\n2190M");
        // 114 is also there in a later language; the first one counts.
        EXPECT_EQ(library.Find("TEXT", 114, data), Lookup::kFound);
        EXPECT_EQ(data, "CW\r\nSSB\r\nFT8\r\n");
        // The type name is compared whole and exactly; the decoy "TEX" 112 is found only by name.
        EXPECT_EQ(library.Find("TEX", 112, data), Lookup::kFound);
        EXPECT_EQ(data, "DECOY\r\n");
        for (const char* type : {"TEXTS", "text", "TE", ""})
            EXPECT_EQ(library.Find(type, 112, data), Lookup::kMissing) << type;
        EXPECT_EQ(library.Find("TEXT", 113, data), Lookup::kMissing);
        EXPECT_TRUE(data.empty());
    }
}

TEST(PeResources, SoundLibrariesWithoutTheResource) {
    const struct {
        const char* file;
        Lookup bands;
        Lookup modes;
    } cases[] = {
        {"modes-only64.dll", Lookup::kMissing, Lookup::kFound},
        {"no-text32.dll", Lookup::kMissing, Lookup::kMissing},  // 112 and 114 are RCDATA
        {"no-resources64.dll", Lookup::kMissing, Lookup::kMissing},
    };
    for (const auto& c : cases) {
        const std::string image = ReadFixture(c.file);
        PeResources library;
        ASSERT_TRUE(library.Parse(image)) << c.file;
        std::string_view data;
        EXPECT_EQ(library.Find("TEXT", 112, data), c.bands) << c.file;
        EXPECT_EQ(library.Find("TEXT", 114, data), c.modes) << c.file;
    }
}

TEST(PeResources, DamagedLibrariesAreRefused) {
    // Each damage shows either when the headers are read or on the way to the resource it is in.
    enum Where { kHeaders, kBands, kModes };
    const struct {
        const char* file;
        Where where;
    } cases[] = {
        {"truncated-headers.dll", kHeaders}, {"truncated-resources.dll", kHeaders},
        {"bad-magic.dll", kHeaders},         {"header-outside.dll", kHeaders},
        {"section-outside.dll", kHeaders},   {"directory-outside.dll", kHeaders},
        {"entry-count-outside.dll", kBands}, {"name-outside.dll", kBands},
        {"data-outside.dll", kBands},        {"data-size-outside.dll", kBands},
        {"loop-to-root.dll", kBands},        {"loop-to-type.dll", kBands},
        {"modes-data-outside.dll", kModes},  {"loop-in-language.dll", kModes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string image = ReadFixture(c.file);
        PeResources library;
        if (c.where == kHeaders) {
            EXPECT_FALSE(library.Parse(image));
            continue;
        }
        ASSERT_TRUE(library.Parse(image));
        std::string_view data;
        EXPECT_EQ(library.Find("TEXT", 112, data),
                  c.where == kBands ? Lookup::kDamaged : Lookup::kFound);
        if (c.where == kModes) {
            EXPECT_EQ(library.Find("TEXT", 114, data), Lookup::kDamaged);
        }
    }
}

TEST(PeResources, NoPrefixOrSingleByteChangeReadsOutsideTheImage) {
    // Every truncation is refused (each section of these libraries runs to the end of the
    // file), and with every byte set to 0xFF in turn the reader refuses or finds data inside
    // the bytes it was given.
    for (const char* name : {"lists32.dll", "lists64.dll"}) {
        SCOPED_TRACE(name);
        const std::string whole = ReadFixture(name);
        for (std::size_t length = 0; length < whole.size(); ++length) {
            PeResources library;
            EXPECT_FALSE(library.Parse(whole.substr(0, length))) << length;
        }
        std::string changed = whole;
        for (std::size_t at = 0; at < whole.size(); ++at) {
            changed[at] = '\xFF';
            PeResources library;
            std::string_view data;
            if (library.Parse(changed)) {
                for (std::uint32_t id : {112u, 114u}) {
                    if (library.Find("TEXT", id, data) == Lookup::kFound) {
                        EXPECT_TRUE(InsideImage(data, changed)) << at;
                    }
                }
            }
            changed[at] = whole[at];
        }
    }
}

TEST(PeResources, TextsAreNoLibrary) {
    for (const std::string& image : {std::string(), std::string("MZ"), std::string(64, 'M'),
                                     std::string("MZ") + std::string(62, '\0') + "PE"}) {
        PeResources library;
        EXPECT_FALSE(library.Parse(image)) << image.size();
        std::string_view data;
        EXPECT_EQ(library.Find("TEXT", 112, data), Lookup::kMissing);
    }
}

TEST(PeResources, ReadsOnlyRegularFiles) {
    std::string bytes = "old";
    EXPECT_FALSE(ReadLibraryFile(Fixture("absent.dll"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadLibraryFile(TALLYSCOPE_FIXTURES, bytes));  // a folder
    ASSERT_TRUE(ReadLibraryFile(Fixture("lists64.dll"), bytes));
    EXPECT_EQ(bytes.size(), std::filesystem::file_size(Fixture("lists64.dll")));
    EXPECT_EQ(bytes.substr(0, 2), "MZ");
}

}  // namespace
