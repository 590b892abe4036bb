// Reference lists: where each list comes from, the fallbacks, and the two line rules.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "check/ListLines.h"
#include "check/ReferenceLists.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A program folder and a data folder of their own for each test.
class ReferenceListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(ProgramDir());
        fs::create_directory(DataDir());
    }

    std::string ProgramDir() const { return m_root.Path() + "/program"; }
    std::string DataDir() const { return m_root.Path() + "/data"; }

    void InstallLibrary(const std::string& fixture) const {
        fs::copy_file(std::string(TALLYSCOPE_FIXTURES) + "/pe/" + fixture,
                      ProgramDir() + "/Templates.dll", fs::copy_options::overwrite_existing);
    }
    ReferenceLists Load() const {
        ReferenceLists lists;
        LoadReferenceLists(lists, ProgramDir(), DataDir());
        return lists;
    }

    TempDir m_root;
};

const Names kLibraryBands = {"20M", "40M", "70cm", "20M", "2190M"};  // resource 112 of lists*.dll
const Names kLibraryModes = {"CW", "SSB", "FT8"};                    // resource 114

TEST(ReferenceListsBuiltIn, HaveTheirSizesAndOrder) {
    ASSERT_EQ(BuiltInBandList().size(), 32u);
    EXPECT_EQ(BuiltInBandList().front(), "2190M");
    EXPECT_EQ(BuiltInBandList()[18], "1.25M");
    EXPECT_EQ(BuiltInBandList().back(), "1MM");
    ASSERT_EQ(BuiltInModeList().size(), 46u);
    EXPECT_EQ(BuiltInModeList().front(), "AM");
    EXPECT_EQ(BuiltInModeList()[7], "DIGITALVOICE");
    EXPECT_EQ(BuiltInModeList().back(), "WSPR");
}

TEST_F(ReferenceListsTest, SourcesAndFallbacks) {
    const Names builtIn = {"(built in)"};
    const struct {
        const char* what;
        const char* library;  // fixture installed as Templates.dll, or none
        std::optional<std::string> bandsFile;
        std::optional<std::string> modesFile;
        Names bands;
        Names modes;
    } cases[] = {
        {"no library: files ignored", nullptr, "X\n", "Y\n", builtIn, builtIn},
        {"64-bit library", "lists64.dll", {}, {}, kLibraryBands, kLibraryModes},
        {"32-bit library", "lists32.dll", {}, {}, kLibraryBands, kLibraryModes},
        {"bands.fk replaces 112 only",
         "lists64.dll",
         "160M\r\n80M\n",
         {},
         {"160M", "80M"},
         kLibraryModes},
        {"modes.fk trimmed, empty line",
         "lists32.dll",
         {},
         " cw \n\nSSB\n",
         kLibraryBands,
         {"cw", "SSB"}},
        {"empty bands.fk", "lists64.dll", "", {}, {}, kLibraryModes},
        {"blank-only modes.fk", "lists64.dll", {}, " \t\r\n\r\n", kLibraryBands, {}},
        {"112 missing", "modes-only64.dll", {}, {}, {}, kLibraryModes},
        {"112 missing, bands.fk", "modes-only64.dll", "6M\n", {}, {"6M"}, kLibraryModes},
        {"no TEXT type", "no-text32.dll", {}, {}, {}, {}},
        {"no TEXT type, modes.fk", "no-text32.dll", {}, "FM", {}, {"FM"}},
        {"no resources", "no-resources64.dll", {}, {}, {}, {}},
        {"LF alone and NUL", "line-rules32.dll", {}, {}, {"160M\n80M\n40M"}, {"CW", "SSB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(ProgramDir() + "/Templates.dll");
        fs::remove(DataDir() + "/bands.fk");
        fs::remove(DataDir() + "/modes.fk");
        if (c.library)
            InstallLibrary(c.library);
        if (c.bandsFile)
            WriteFile(DataDir() + "/bands.fk", *c.bandsFile);
        if (c.modesFile)
            WriteFile(DataDir() + "/modes.fk", *c.modesFile);

        const ReferenceLists lists = Load();
        EXPECT_EQ(lists.bands, c.bands == builtIn ? BuiltInBandList() : c.bands);
        EXPECT_EQ(lists.modes, c.modes == builtIn ? BuiltInModeList() : c.modes);
    }
}

TEST_F(ReferenceListsTest, UnreadableLibrariesGiveTheBuiltInLists) {
    // The list files would change both lists if the library counted as opened.
    WriteFile(DataDir() + "/bands.fk", "X\n");
    WriteFile(DataDir() + "/modes.fk", "Y\n");
    for (const char* fixture :
         {"truncated-headers.dll", "truncated-resources.dll", "bad-magic.dll", "header-outside.dll",
          "section-outside.dll", "directory-outside.dll"}) {
        InstallLibrary(fixture);
        const ReferenceLists lists = Load();
        EXPECT_EQ(lists.bands, BuiltInBandList()) << fixture;
        EXPECT_EQ(lists.modes, BuiltInModeList()) << fixture;
    }
    for (const std::string& junk : {std::string(), std::string("BANDS\r\n20M\r\n")}) {
        fs::remove(ProgramDir() + "/Templates.dll");
        WriteFile(ProgramDir() + "/Templates.dll", junk);
        EXPECT_EQ(Load().bands, BuiltInBandList()) << junk.size();
    }
    fs::remove(ProgramDir() + "/Templates.dll");
    fs::create_directory(ProgramDir() + "/Templates.dll");
    EXPECT_EQ(Load().modes, BuiltInModeList());
}

// A library that opens, but whose way to a resource leads outside the file or in a circle:
// that resource cannot be loaded, so its list is empty or comes from its file, as when the
// resource is missing; the other list is untouched by the damage.
TEST_F(ReferenceListsTest, DamagedResourcesAreEmptyListsOrTheirFiles) {
    const struct {
        const char* library;
        Names bands;
        Names modes;
    } cases[] = {
        {"entry-count-outside.dll", {}, {}},
        {"name-outside.dll", {}, {}},
        {"loop-to-root.dll", {}, {}},
        {"data-outside.dll", {}, kLibraryModes},
        {"data-size-outside.dll", {}, kLibraryModes},
        {"loop-to-type.dll", {}, kLibraryModes},
        {"modes-data-outside.dll", kLibraryBands, {}},
        {"loop-in-language.dll", kLibraryBands, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        InstallLibrary(c.library);
        fs::remove(DataDir() + "/bands.fk");
        fs::remove(DataDir() + "/modes.fk");
        ReferenceLists lists = Load();
        EXPECT_EQ(lists.bands, c.bands);
        EXPECT_EQ(lists.modes, c.modes);

        WriteFile(DataDir() + "/bands.fk", "X\n");
        WriteFile(DataDir() + "/modes.fk", "Y\n");
        lists = Load();
        EXPECT_EQ(lists.bands, Names{"X"});
        EXPECT_EQ(lists.modes, Names{"Y"});
    }
}

TEST_F(ReferenceListsTest, EachLoadReadsTheFilesAnew) {
    InstallLibrary("lists64.dll");
    ReferenceLists lists;
    WriteFile(DataDir() + "/modes.fk", "CW\n");
    LoadReferenceLists(lists, ProgramDir(), DataDir());
    EXPECT_EQ(lists.modes, Names{"CW"});

    WriteFile(DataDir() + "/modes.fk", "SSB\nFM\n");
    LoadReferenceLists(lists, ProgramDir(), DataDir());
    EXPECT_EQ(lists.modes, (Names{"SSB", "FM"}));

    fs::remove(DataDir() + "/modes.fk");
    LoadReferenceLists(lists, ProgramDir(), DataDir());
    EXPECT_EQ(lists.modes, kLibraryModes);
    EXPECT_EQ(lists.bands, kLibraryBands);
}

TEST_F(ReferenceListsTest, AFolderNamedLikeAListFileReplacesNothing) {
    InstallLibrary("lists32.dll");
    fs::create_directory(DataDir() + "/bands.fk");
    EXPECT_EQ(Load().bands, kLibraryBands);
}

// What is no regular file of a list's size replaces nothing, and reading it never waits or
// grows without end: a FIFO that nothing writes to, a device that never ends, a folder, a
// file far larger than any list.
TEST_F(ReferenceListsTest, ListFilesThatAreNoListsReplaceNothing) {
    InstallLibrary("lists32.dll");
    const std::string fifo = DataDir() + "/fifo.fk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing (and never written to), the FIFO blocks a reader's read, not its
    // open; closing it at the end ends any read still waiting.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string folder = DataDir() + "/folder.fk";
    fs::create_directory(folder);
    const std::string large = DataDir() + "/large.fk";
    WriteFile(large, "20M\n");
    fs::resize_file(large, 64u << 20);

    for (const std::string& path : {fifo, std::string("/dev/zero"), folder, large}) {
        SCOPED_TRACE(path);
        auto read = std::async(std::launch::async, [path] {
            Names names = {"old"};
            const bool replaced = ReplaceFromListFile(path, names);
            return replaced || names != Names{"old"};
        });
        const bool ended = read.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        if (!ended)
            ::close(writer);  // ends a read of the FIFO
        ASSERT_TRUE(ended) << "still reading";
        EXPECT_FALSE(read.get());
    }
    ::close(writer);

    fs::rename(fifo, DataDir() + "/bands.fk");
    EXPECT_EQ(Load().bands, kLibraryBands);
}

TEST(ListLines, ResourceText) {
    const struct {
        std::string text;
        Names names;
    } cases[] = {
        {"A\r\nB", {"A", "B"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A\nB"}},  // an LF alone ends no line
        {"A\rB", {"A", "B"}},  // a CR does, even without its LF
        {"A\r\r\nB", {"A", "B"}},
        {"\r\n\r\n", {}},
        {"", {}},
        {" A \r\n\t\v\fB\f\r\n  \r\n", {"A", "B"}},
        {std::string("A\r\nB\0C\r\nD", 10), {"A", "B"}},  // the text ends at its NUL
        {"a b\r\nA", {"a b", "A"}},
    };
    for (const auto& c : cases) {
        Names names;
        AppendResourceLines(c.text, names);
        EXPECT_EQ(names, c.names) << testing::PrintToString(c.text);
    }
}

TEST_F(ReferenceListsTest, ListFileLines) {
    const struct {
        std::string text;
        Names names;
    } cases[] = {
        {"cw\r\n\r\nSSB", {"cw", "SSB"}},
        {" cw \n\nSSB\n", {"cw", "SSB"}},
        {"A\rB\n", {"A\rB"}},  // only LF ends a line
        {"\v20M\f\n", {"20M"}},
        {"", {}},
        {"\t \n\r\n", {}},
        // A line far longer than any name is no name; the lines around it still are.
        {"cw\n" + std::string(5000, 'x') + "\nSSB", {"cw", "SSB"}},
    };
    const std::string path = DataDir() + "/list.fk";
    for (const auto& c : cases) {
        WriteFile(path, c.text);
        Names names = {"old"};
        EXPECT_TRUE(ReplaceFromListFile(path, names));
        EXPECT_EQ(names, c.names) << testing::PrintToString(c.text);
    }
    Names names = {"old"};
    EXPECT_FALSE(ReplaceFromListFile(DataDir() + "/absent.fk", names));
    EXPECT_EQ(names, Names{"old"});
}

}  // namespace
