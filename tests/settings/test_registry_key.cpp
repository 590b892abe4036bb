// The key layer: a key is a file that readers never create, values of two types survive a
// round trip, the file stays readable and editable by a person, and failures are quiet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/FileWrites.h"
#include "support/SmallFileSystem.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "settings/RegistryKey.h"

namespace {

// Many tests write or read config.KeyFile() directly and go through this key as well, so both must
// name the same file.
constexpr char kKey[] = "SOFTWARE\\Corvane\\Fieldmark\\Tallyscope";

// FilePathOf drops the leading SOFTWARE, turns the middle parts into folders and the last part
// into the name of the .ini file. The base folder comes from the environment, so every block sets
// the variables it depends on.
TEST(RegistryKey, FileLivesUnderTheConfigurationFolder) {
    {
        ScopedEnvVar xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(RegistryKey::FilePathOf(kKey), "/tmp/cfg/Corvane/Fieldmark/Tallyscope.ini");
    }
    {
        ScopedEnvVar xdg("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: ignored
        ScopedEnvVar home("HOME", "/home/op");
        EXPECT_EQ(RegistryKey::FilePathOf(kKey),
                  "/home/op/.config/Corvane/Fieldmark/Tallyscope.ini");
    }
    {
        ScopedEnvVar xdg("XDG_CONFIG_HOME", QByteArray());
        ScopedEnvVar home("HOME", QByteArray());
        // With neither variable giving a folder there is no path at all, and Create has to fail on
        // that rather than put the file in some other place.
        EXPECT_TRUE(RegistryKey::FilePathOf(kKey).isEmpty());
        RegistryKey key;
        EXPECT_FALSE(key.Create(kKey));
    }
    // A usable folder is set again here, so the two empty results below can come only from the key
    // names. A ".." part would climb out of the configuration folder, and a slash inside a part
    // would add a folder level.
    ScopedEnvVar xdg("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_TRUE(RegistryKey::FilePathOf("SOFTWARE\\..\\Tallyscope").isEmpty());
    EXPECT_TRUE(RegistryKey::FilePathOf("SOFTWARE\\a/b").isEmpty());
}

TEST(RegistryKey, OpeningNeverCreatesTheKey) {
    ScopedConfigHome config;
    RegistryKey key;
    EXPECT_FALSE(key.Open(kKey));
    EXPECT_FALSE(key.IsOpen());
    std::uint32_t v = 0;
    // A key that failed to open refuses reads and writes by returning false, and the write must
    // not create the file as a side effect.
    EXPECT_FALSE(key.QueryDWordValue("Left", v));
    EXPECT_FALSE(key.SetDWordValue("Left", 1));
    EXPECT_TRUE(QDir(config.Path()).isEmpty()) << "not even a folder is made";

    // Create makes the file at once, before any value is set, which is why a plain Open succeeds
    // afterwards.
    ASSERT_TRUE(key.Create(kKey));
    EXPECT_TRUE(QFileInfo(config.KeyFile()).isFile());
    RegistryKey again;
    EXPECT_TRUE(again.Open(kKey));
}

TEST(RegistryKey, ValuesRoundTripAndReadAsTheyAreStored) {
    ScopedConfigHome config;
    {
        // The writing key lives only in this block. The checks below use a new object, so they see
        // what reached the file and not what the writer still remembered.
        RegistryKey key;
        ASSERT_TRUE(key.Create(kKey));
        EXPECT_TRUE(key.SetDWordValue("Left", static_cast<std::uint32_t>(-8)));
        EXPECT_TRUE(key.SetDWordValue("GridBackColor", 0x00FFEEDD));
        EXPECT_TRUE(key.SetDWordValue("Max", 0xFFFFFFFF));
        EXPECT_TRUE(key.SetStringValue("GridFont", "Tahoma,8,400,0"));
        EXPECT_TRUE(key.SetStringValue("Odd", "a \"b\" \\c\nd\re"));
        // The explicit length of 7 carries the zero byte and "def" into the call. The stored text
        // ends at the zero, so "abc" comes back.
        EXPECT_TRUE(key.SetStringValue("Cut", std::string_view("abc\0def", 7)));
        EXPECT_TRUE(key.SetStringValue("Empty", ""));
        EXPECT_TRUE(key.SetDWordValue("Left", 12));  // replaced in place
    }
    RegistryKey key;
    ASSERT_TRUE(key.Open(kKey));
    std::uint32_t v = 0;
    std::string s;
    EXPECT_TRUE(key.QueryDWordValue("Left", v));
    EXPECT_EQ(v, 12u);
    EXPECT_TRUE(key.QueryDWordValue("gridbackcolor", v));  // names ignore ASCII case
    EXPECT_EQ(v, 0x00FFEEDDu);
    EXPECT_TRUE(key.QueryDWordValue("Max", v));
    EXPECT_EQ(v, 0xFFFFFFFFu);
    EXPECT_TRUE(key.QueryStringValue("GridFont", s));
    EXPECT_EQ(s, "Tahoma,8,400,0");
    EXPECT_TRUE(key.QueryStringValue("Odd", s));
    EXPECT_EQ(s, "a \"b\" \\c\nd\re");
    EXPECT_TRUE(key.QueryStringValue("Cut", s));
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(key.QueryStringValue("Empty", s));
    EXPECT_EQ(s, "");
    // A value of the other type does not read.
    EXPECT_FALSE(key.QueryDWordValue("GridFont", v));
    EXPECT_FALSE(key.QueryStringValue("Left", s));
    EXPECT_FALSE(key.QueryDWordValue("Missing", v));

    // One value per line, in a form a person can read.
    const QList<QByteArray> lines = ReadFile(config.KeyFile()).split('\n');
    EXPECT_TRUE(lines.contains("Left=dword:0000000c"));
    EXPECT_TRUE(lines.contains("GridBackColor=dword:00ffeedd"));
    EXPECT_TRUE(lines.contains("GridFont=\"Tahoma,8,400,0\""));
    // In the file this value is one line: the quotes and the backslash are escaped, and the line
    // breaks appear as the two-character forms \n and \r. A raw line break would split the value
    // over two lines.
    EXPECT_TRUE(lines.contains("Odd=\"a \\\"b\\\" \\\\c\\nd\\re\""));
    EXPECT_EQ(lines.count("Left=dword:0000000c"), 1);
    // Writes leave no temporary files behind.
    EXPECT_EQ(QDir(QFileInfo(config.KeyFile()).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST(RegistryKey, ReadsAFileEditedByHand) {
    ScopedConfigHome config;
    WriteFile(config.KeyFile(),
             "; my notes\r\n"
             "[SOFTWARE\\Corvane\\Fieldmark\\Tallyscope]\r\n"
             "  GridStyle = DWORD:2  \r\n"
             "GridFont=Courier New,10,700,1\r\n"
             "Quoted=\"x\" trailing\n"
             "Open=\"no end\n"
             "BadHex=dword:12g4\n"
             "TooLong=dword:123456789\n"
             "GridScroll=dword:1\n"
             "GridScroll=dword:0\n"
             "no value line\n");
    RegistryKey key;
    ASSERT_TRUE(key.Open(kKey));
    std::uint32_t v = 0;
    std::string s;
    // Spaces around the name and the value, the carriage return, the upper-case DWORD and a single
    // digit instead of eight are all accepted.
    EXPECT_TRUE(key.QueryDWordValue("GridStyle", v));
    EXPECT_EQ(v, 2u);
    EXPECT_TRUE(key.QueryStringValue("GridFont", s));  // a bare text
    EXPECT_EQ(s, "Courier New,10,700,1");
    // A text that opens with a quote must also end with one. "Quoted" has words after its closing
    // quote and "Open" has no closing quote, so neither reads, not even as a bare text.
    EXPECT_FALSE(key.QueryStringValue("Quoted", s));
    EXPECT_FALSE(key.QueryStringValue("Open", s));
    // One bad digit rejects the whole number, so the "12" before the "g" is not taken. Nine hex
    // digits are more than 32 bits can hold.
    EXPECT_FALSE(key.QueryDWordValue("BadHex", v));
    EXPECT_FALSE(key.QueryDWordValue("TooLong", v));
    EXPECT_TRUE(key.QueryDWordValue("GridScroll", v));  // the first of two
    EXPECT_EQ(v, 1u);

    // A write keeps the person's other lines and leaves one line for the value.
    EXPECT_TRUE(key.SetDWordValue("GridScroll", 0));
    const QByteArray after = ReadFile(config.KeyFile());
    // The rewrite keeps the text of the lines but ends them with a plain line feed: the carriage
    // return after "my notes" is gone.
    EXPECT_TRUE(after.startsWith("; my notes\n[SOFTWARE"));
    EXPECT_TRUE(after.contains("no value line\n"));
    EXPECT_EQ(after.count("GridScroll="), 1);
}

// Numbers as people type them, without the "dword:" of the written form.
TEST(RegistryKey, ReadsNumbersTypedWithoutTheirPrefix) {
    // Decimal numbers are taken from -2147483648 to 4294967295. Negative ones are stored as their
    // 32-bit pattern, so -8 becomes 0xFFFFFFF8. The whole text must be a number: "12ab" and "1 2"
    // are refused rather than cut short.
    const struct {
        const char* line;
        bool reads;
        std::uint32_t value;
    } cases[] = {
        {"V=3", true, 3},
        {"V = 120 ", true, 120},
        {"V=-8", true, static_cast<std::uint32_t>(-8)},
        {"V=4294967295", true, 0xFFFFFFFFu},
        {"V=-2147483648", true, 0x80000000u},
        {"V=0x00FFEEDD", true, 0x00FFEEDDu},
        {"V=0XfF", true, 0xFFu},
        {"V=4294967296", false, 0},
        {"V=-2147483649", false, 0},
        {"V=0x123456789", false, 0},
        {"V=0x", false, 0},
        {"V=12ab", false, 0},
        {"V=1 2", false, 0},
        {"V=-", false, 0},
        {"V=", false, 0},
        {"V=\"5\"", false, 0},  // quoted: a text
    };
    ScopedConfigHome config;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(WriteFile(config.KeyFile(), QByteArray(c.line) + "\n"));
        RegistryKey key;
        ASSERT_TRUE(key.Open(kKey));
        // The 7 is a marker: a query that fails must leave the caller's variable as it was.
        std::uint32_t v = 7;
        EXPECT_EQ(key.QueryDWordValue("V", v), c.reads);
        EXPECT_EQ(v, c.reads ? c.value : 7u);
    }
}

TEST(RegistryKey, DeletesValuesAndKeepsAnotherWritersValues) {
    ScopedConfigHome config;
    RegistryKey first, second;
    ASSERT_TRUE(first.Create(kKey));
    ASSERT_TRUE(second.Open(kKey));
    EXPECT_TRUE(first.SetDWordValue("Left", 1));
    // A write has to start from the file as it is now. If this key wrote back what it saw when it
    // was opened, "Left" would be lost.
    EXPECT_TRUE(second.SetDWordValue("Top", 2));  // opened before "Left" was written
    EXPECT_TRUE(second.DeleteValue("Top"));
    EXPECT_FALSE(second.DeleteValue("Top"));

    RegistryKey key;
    ASSERT_TRUE(key.Open(kKey));
    std::uint32_t v = 0;
    EXPECT_TRUE(key.QueryDWordValue("Left", v));
    EXPECT_EQ(v, 1u);
    EXPECT_FALSE(key.QueryDWordValue("Top", v));
}

TEST(RegistryKey, ChangesHeldBackAreWrittenTogetherOverAnotherWritersValues) {
    ScopedConfigHome config;
    RegistryKey key, other;
    ASSERT_TRUE(key.Create(kKey));
    ASSERT_TRUE(key.SetDWordValue("Gone", 1));
    ASSERT_TRUE(other.Open(kKey));
    // Made after the setup, so the writes above are not counted. Count gives the writes since the
    // previous call, which is why it is 1 again after each single write below.
    FileWrites writes(config.KeyFile());

    key.BeginChanges();
    EXPECT_TRUE(key.SetDWordValue("Left", 1));
    EXPECT_TRUE(key.SetDWordValue("Left", 2));
    EXPECT_TRUE(key.SetStringValue("GridFont", "Arial,9,400,0"));
    // Deleting looks at the held-back state: "Gone" is still in the file after this call, yet the
    // second delete already finds nothing.
    EXPECT_TRUE(key.DeleteValue("Gone"));
    EXPECT_FALSE(key.DeleteValue("Gone"));
    // A refused name fails at once and does not spoil the batch, since the commit below still
    // succeeds.
    EXPECT_FALSE(key.SetDWordValue("a=b", 1));
    std::uint32_t v = 0;
    EXPECT_TRUE(key.QueryDWordValue("Left", v));  // read back at once
    EXPECT_EQ(v, 2u);
    EXPECT_FALSE(key.QueryDWordValue("Gone", v));
    EXPECT_EQ(writes.Count(), 0);
    EXPECT_TRUE(other.SetDWordValue("Top", 7));  // meanwhile, another writer
    EXPECT_EQ(writes.Count(), 1);

    // The held-back changes are applied to the file as it stands at this moment, so "Top", written
    // by the other key in between, survives.
    EXPECT_TRUE(key.CommitChanges());
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_TRUE(key.SetDWordValue("Right", 3));  // written at once again
    EXPECT_EQ(writes.Count(), 1);

    RegistryKey read;
    ASSERT_TRUE(read.Open(kKey));
    std::string s;
    const struct {
        const char* name;
        bool there;
        std::uint32_t value;
    } values[] = {{"Left", true, 2}, {"Top", true, 7}, {"Right", true, 3}, {"Gone", false, 0}};
    for (const auto& value : values) {
        EXPECT_EQ(read.QueryDWordValue(value.name, v), value.there) << value.name;
        if (value.there) {
            EXPECT_EQ(v, value.value) << value.name;
        }
    }
    EXPECT_TRUE(read.QueryStringValue("GridFont", s));
    EXPECT_EQ(s, "Arial,9,400,0");
    EXPECT_EQ(ReadFile(config.KeyFile()).count("Left="), 1);
}

TEST(RegistryKey, ClosingCommitsWhatIsHeldBack) {
    ScopedConfigHome config;
    {
        RegistryKey key;
        ASSERT_TRUE(key.Create(kKey));
        key.BeginChanges();
        // There is no CommitChanges here on purpose: the destructor at the end of the block has to
        // write the value.
        key.SetDWordValue("OnTop", 1);
    }
    RegistryKey key;
    ASSERT_TRUE(key.Open(kKey));
    std::uint32_t v = 0;
    EXPECT_TRUE(key.QueryDWordValue("OnTop", v));
    EXPECT_EQ(v, 1u);
    RegistryKey closed;
    closed.BeginChanges();  // not open: nothing to hold back, nothing to commit
    EXPECT_FALSE(closed.SetDWordValue("OnTop", 0));
    EXPECT_FALSE(closed.CommitChanges());
}

TEST(RegistryKey, AnUnusableConfigurationFolderFailsQuietly) {
    ScopedUnusableFolder config("XDG_CONFIG_HOME");
    RegistryKey key;
    EXPECT_FALSE(key.Open(kKey));
    EXPECT_FALSE(key.Create(kKey));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.SetStringValue("GridFont", "x"));
}

// A disk that fills up or turns read-only under the key: a rewrite that cannot be finished
// leaves the file as it was (every line of it) and says why.
TEST(RegistryKey, AWriteThatCannotBeFinishedKeepsTheOldFileAndSaysWhy) {
    const struct {
        const char* disk;
        bool (SmallFileSystem::*spoil)();
        const char* reason;
    } cases[] = {
        {"full", &SmallFileSystem::FillUp, "No space left on device"},
        {"read-only", &SmallFileSystem::MakeReadOnly, "not writable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        SmallFileSystem disk;
        // The file system may not be available on this machine. The skip leaves the test function,
        // so the remaining cases are not run either.
        if (!disk.IsMounted())
            GTEST_SKIP() << disk.SkipReason();
        ScopedEnvVar xdg("XDG_CONFIG_HOME", QFile::encodeName(disk.Path()));
        // The path depends on XDG_CONFIG_HOME, so it is asked for after the variable points at the
        // small disk.
        const QString file = RegistryKey::FilePathOf(kKey);
        // The user's own lines: a comment, a value of another program, a long note.
        const QByteArray before = "; kept by hand\nGridStyle=dword:00000002\nNote=\"" +
                                  QByteArray(2000, 'n') + "\"\n";
        ASSERT_TRUE(WriteFile(file, before));
        RegistryKey key;
        ASSERT_TRUE(key.Open(kKey));
        // The disk is spoiled only after the file is written and the key is open, so the failures
        // below come from the rewrite and not from the setup.
        ASSERT_TRUE((disk.*c.spoil)());

        // Both ways of writing are tried: a single value written at once, and a batch, where the
        // commit is what reports the failure.
        EXPECT_FALSE(key.SetDWordValue("GridStyle", 1));
        key.BeginChanges();
        key.SetDWordValue("Left", 1);
        key.SetStringValue("GridFont", "Tahoma,8,400,0");
        EXPECT_FALSE(key.CommitChanges());
        EXPECT_TRUE(key.ErrorString().contains(file)) << key.ErrorString().toStdString();
        EXPECT_TRUE(key.ErrorString().contains(c.reason)) << key.ErrorString().toStdString();
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{"Tallyscope.ini"})
            << "no temporary file is left behind";
    }
}

TEST(RegistryKey, RefusesNamesThatWouldNotReadBack) {
    ScopedConfigHome config;
    RegistryKey key;
    ASSERT_TRUE(key.Create(kKey));
    // Each of these clashes with the line format: the first "=" ends a name, outer spaces are
    // trimmed, ";" starts a comment, "[" a section line, and a line break would split the entry.
    for (const char* name : {"", "a=b", " lead", "trail ", ";x", "[x", "two\nlines"})
        EXPECT_FALSE(key.SetDWordValue(name, 1)) << name;
}

}  // namespace
