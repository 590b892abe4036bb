// Start-up pieces that need no window: the command line, the program's folders, the stored
// window placement and the locale.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <functional>
#include <optional>
#include <vector>

#include "support/StoredSettings.h"
#include "support/FileWrites.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "base/AppFolders.h"
#include "program/CommandLine.h"
#include "base/UserLocale.h"
#include "base/XdgFolders.h"
#include "program/WindowPlacement.h"
#include "settings/RegistryKey.h"
#include "table/TextCase.h"

namespace {

// The arguments after the program name are joined with single blanks, each quote turns into a
// blank, and the ends are trimmed. So "/logs/my log.adi" in quotes first gets a blank at either
// end and then loses both, while the blanks that quotes leave inside a name stay.
TEST(CommandLine, JoinsTheArgumentsAndDropsQuotes) {
    const struct {
        std::vector<std::string> args;
        const char* path;
    } cases[] = {
        {{"tallyscope"}, ""},
        {{}, ""},
        {{"tallyscope", "log.adi"}, "log.adi"},
        {{"tallyscope", "/logs/my log.adi"}, "/logs/my log.adi"},
        {{"tallyscope", "/logs/my", "log.adi"}, "/logs/my log.adi"},  // as typed without quotes
        {{"tallyscope", "\"/logs/my log.adi\""}, "/logs/my log.adi"},
        {{"tallyscope", "a\"b.adi"}, "a b.adi"},  // every quote becomes a blank
        {{"tallyscope", "  log.adi\t"}, "log.adi"},
        {{"tallyscope", "", "\"\"", " "}, ""},
        {{"tallyscope", "x", "", "y"}, "x  y"},  // single blanks between arguments, kept inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePathFromArguments(c.args), c.path);

    // The overload for main's own parameters must skip argv[0] and follow the same rules.
    const char* argv[] = {"/usr/bin/tallyscope", "\"/tmp/a b.adi\""};
    EXPECT_EQ(FilePathFromArguments(2, argv), "/tmp/a b.adi");
}

// An existing file wins over the joining rules. Trimming would cut the last blank of " blank ends
// " and the final line break of the third name, and the quotes in the first would turn into
// blanks, so none of these files could be opened from a desktop that passes the exact path.
TEST(CommandLine, ALoneArgumentThatNamesAFileIsTakenAsItStands) {
    TempDir dir;
    for (const char* name : {"a \"quoted\" log.adi", " blank ends ", "line\nbreak\n", "-dash.adi"}) {
        const std::string path = dir.File(name, "<CALL:4>W1AW<EOR>\n");
        EXPECT_EQ(FilePathFromArguments({"tallyscope", path}), path);
    }
    // Not alone, or no such file: the words are joined and the quotes go.
    const std::string quoted = dir.Path() + "/a \"quoted\" log.adi";
    // The file exists, but a second word follows. Each quote gives one blank beside the blank
    // already there, hence the double blanks around the word.
    EXPECT_EQ(FilePathFromArguments({"tallyscope", quoted, "x"}),
              dir.Path() + "/a  quoted  log.adi x");
    EXPECT_EQ(FilePathFromArguments({"tallyscope", dir.Path() + "/\"missing\".adi"}),
              dir.Path() + "/ missing .adi");
}

// Several files that exist: the first of them, and the others are noted; fewer than two
// files among the words, or words that together name a file: the words joined as before.
TEST(CommandLine, OfSeveralExistingFilesTheFirstIsOpened) {
    TempDir dir;
    const std::string a = dir.File("a.adi", "<CALL:4>W1AW<EOR>\n");
    const std::string b = dir.File("b.adi", "<CALL:4>W1AW<EOR>\n");
    const std::string c = dir.File("c.adi", "<CALL:4>W1AW<EOR>\n");
    // Both words of the last case name existing files, yet joined they name this one, and the
    // joined name is tried first.
    dir.File("a.adi b.adi", "<CALL:4>W1AW<EOR>\n");
    const std::string missing = dir.Path() + "/missing.adi";
    const struct {
        std::vector<std::string> args;
        std::string path;
        bool others;
    } cases[] = {
        {{"tallyscope", b, c}, b, true},
        {{"tallyscope", missing, c, b}, c, true},
        {{"tallyscope", a, missing}, a + " " + missing, false},
        {{"tallyscope", dir.Path(), a}, dir.Path() + " " + a, false},  // a folder is no log
        {{"tallyscope", "a.adi", "b.adi"}, "a.adi b.adi", false},  // the blank rule first
    };
    // The current folder belongs to the whole process, so it is put back after the loop; the
    // checks in the loop are EXPECTs, which do not leave the test before that.
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(PathText(dir.Path())));  // for the relative names
    for (const auto& c : cases) {
        const CommandLineFiles files = FilesFromArguments(c.args);
        EXPECT_EQ(files.path, c.path);
        EXPECT_EQ(files.others, c.others) << c.path;
    }
    QDir::setCurrent(previousFolder);
}

// An option counts only as the first argument and in its exact spelling. Anything after it makes
// the usage bad, whereas an option word in a later place is just a part of a file name.
TEST(CommandLine, OnlyALoneFirstHelpOrVersionIsAnOption) {
    const struct {
        std::vector<const char*> argv;
        ProgramOption option;
    } cases[] = {
        {{"tallyscope"}, ProgramOption::None},
        {{"tallyscope", "--help"}, ProgramOption::Help},
        {{"tallyscope", "--version"}, ProgramOption::Version},
        {{"tallyscope", "--help", "log.adi"}, ProgramOption::BadUsage},
        {{"tallyscope", "--version", "--help"}, ProgramOption::BadUsage},
        {{"tallyscope", "./--help"}, ProgramOption::None},  // the way to open such a log
        {{"tallyscope", "log.adi", "--help"}, ProgramOption::None},  // "log.adi --help"
        {{"tallyscope", "-h"}, ProgramOption::None},
        {{"tallyscope", "--Help"}, ProgramOption::None},
        {{"tallyscope", "\"--help\""}, ProgramOption::None},
    };
    // The vectors have no closing null pointer as main's argv has, so the count alone must bound
    // the reading.
    for (const auto& c : cases)
        EXPECT_EQ(ProgramOptionOf(static_cast<int>(c.argv.size()), c.argv.data()), c.option)
            << c.argv.back();
    EXPECT_EQ(FilePathFromArguments({"tallyscope", "./--help"}), "./--help");
}

TEST(UserLocale, TakesTheUsersLocaleButReadsTextsAsUtf8UnderThePlainCLocale) {
    // Copied into a string, because later setlocale calls may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const struct {
        const char* lcAll;
        const char* codeset;
        const char* lowerMuller;  // MÜLLER lower-cased
    } cases[] = {
        {"C", "UTF-8", "m\xC3\xBCller"},
        {"POSIX", "UTF-8", "m\xC3\xBCller"},
        {"de_DE.UTF-8", "UTF-8", "m\xC3\xBCller"},
        {"de_DE.ISO-8859-1", "ISO-8859-1", "m\xE3\x9Cller"},  // the user's own: Latin-1 bytes
    };
    for (const auto& c : cases) {
        // setlocale returns null for a locale that is not installed. C and POSIX exist on every
        // system and need no such trial.
        if (std::strcmp(c.lcAll, "C") != 0 && std::strcmp(c.lcAll, "POSIX") != 0 &&
            !std::setlocale(LC_ALL, c.lcAll))
            continue;  // not installed here
        // Set before UseUserLocale, which takes the locale from the environment; LC_ALL outranks
        // LANG and the other LC_ variables there.
        ScopedEnvVar all("LC_ALL", c.lcAll);
        UseUserLocale();
        EXPECT_STREQ(nl_langinfo(CODESET), c.codeset) << c.lcAll;
        // The input Ü is the bytes C3 9C. Read as UTF-8 it becomes ü, C3 BC. Read as Latin-1 the
        // bytes are two characters: C3 is Ã and becomes E3, and 9C is a control code without a
        // case and stays.
        EXPECT_EQ(LowerCaseText("M\xC3\x9CLLER"), c.lowerMuller) << c.lcAll;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// The folder comes without a closing slash, so a caller adds "/" and a name. This test's own
// executable is the file known to lie there.
TEST(AppFolders, ProgramDirIsTheFolderOfTheExecutable) {
    const std::string dir = ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(QFileInfo(QFile::decodeName(dir.c_str()) + "/test_app_startup").isFile());
}

// Neither "data" nor the folder below it exists at first, so both levels have to be created. The
// argument is the fallback folder and must not show up in the result here.
TEST(AppFolders, DataDirIsCreatedWhenMissing) {
    QTemporaryDir dir;
    ScopedEnvVar xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const std::string expected = QFile::encodeName(dir.filePath("data/Fieldmark")).toStdString();
    EXPECT_EQ(DataDir("/opt/prog"), expected);
    EXPECT_TRUE(QFileInfo(dir.filePath("data/Fieldmark")).isDir());
    EXPECT_EQ(DataDir("/opt/prog"), expected);  // there already: fine
}

// The XDG base directory rules have a relative path ignored, so "not/absolute" counts as unset and
// the default under HOME is taken.
TEST(AppFolders, DataDirUnderHomeWithoutXdgDataHome) {
    QTemporaryDir dir;
    ScopedEnvVar xdg("XDG_DATA_HOME", "not/absolute");
    ScopedEnvVar home("HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(DataDir("/opt/prog"),
              QFile::encodeName(dir.filePath(".local/share/Fieldmark")).toStdString());
    EXPECT_TRUE(QFileInfo(dir.filePath(".local/share/Fieldmark")).isDir());
}

// The fallback folder is returned as it is, with no subfolder added.
TEST(AppFolders, DataDirFallsBackToTheProgramFolder) {
    ScopedEnvVar xdg("XDG_DATA_HOME", QByteArray());
    ScopedEnvVar home("HOME", QByteArray());
    EXPECT_EQ(DataDir("/opt/prog"), "/opt/prog");
}

// The path below the unusable folder is still returned, not the program folder: falling back
// depends on the variables, not on whether the folder could be made.
TEST(AppFolders, AFailedCreationIsIgnored) {
    ScopedUnusableFolder data("XDG_DATA_HOME");
    EXPECT_EQ(DataDir("/opt/prog"), QFile::encodeName(data.Path() + "/Fieldmark").toStdString());
}

// The binary folder exists from the start but the documentation folder does not, so the first call
// has to fall through to the source tree. Creating the README then changes the answer for the same
// argument. An empty file is enough, and both sides are compared as canonical paths, so links in
// the temporary path do not matter.
TEST(AppFolders, DocumentationIsTheInstalledReadmeElseTheSourceTreeOne) {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(TALLYSCOPE_INSTALL_BINDIR);
    const QString doc = prefix.filePath(TALLYSCOPE_INSTALL_DATADIR "/doc/tallyscope");
    ASSERT_TRUE(QDir().mkpath(bin));
    const std::string source =
        QFile::encodeName(QFileInfo(TALLYSCOPE_SOURCE_README).canonicalFilePath()).toStdString();
    EXPECT_EQ(DocumentationFile(QFile::encodeName(bin).toStdString()), source);

    ASSERT_TRUE(QDir().mkpath(doc));
    QFile readme(doc + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    EXPECT_EQ(DocumentationFile(QFile::encodeName(bin).toStdString()),
              QFile::encodeName(QFileInfo(readme).canonicalFilePath()).toStdString());
}

// Both outputs are filled beforehand, so a caller can pass its defaults and keep them when nothing
// is stored. Resetting a placement that was not stored must not create the settings folder either.
TEST(WindowPlacement, MissingKeyKeepsEverythingAndCreatesNothing) {
    ScopedConfigHome config;
    WindowRect rect{1, 2, 3, 4};
    std::int32_t onTop = 0;
    EXPECT_FALSE(ReadWindowPlacement(rect, onTop));
    EXPECT_EQ(rect, (WindowRect{1, 2, 3, 4}));
    EXPECT_EQ(onTop, 0);
    DeleteWindowPlacement();
    EXPECT_TRUE(QDir(config.Path()).isEmpty());
}

// Negative sides are ordinary for a window that reaches over the left or top edge of a screen, and
// their sign has to survive the storing.
TEST(WindowPlacement, StoredSetsReadBack) {
    ScopedConfigHome config;
    ASSERT_TRUE(StoreWindowPlacement({-8, -4, 900, 700}, 1));
    WindowRect rect{1, 2, 3, 4};
    std::int32_t onTop = 0;
    EXPECT_TRUE(ReadWindowPlacement(rect, onTop));
    EXPECT_EQ(rect, (WindowRect{-8, -4, 900, 700}));
    EXPECT_EQ(onTop, 1);
}

// Without a whole set of usable sides there is no placement, and the flag is still read: an
// incomplete set (whose sides are read as they are), a reset, sides that would overflow.
TEST(WindowPlacement, WithoutUsableSidesOnlyTheFlagIsRead) {
    // The rectangle may be partly overwritten although the call returns false: with "Bottom"
    // missing, {1, 2, 3, 4} becomes {10, 20, 30, 4}. Callers must therefore go by the return value
    // before they use the sides. In the last case the store itself succeeds, since the flag is
    // worth keeping, but a width of 2^32 - 1 does not fit in 32 bits and no side is taken over.
    const struct {
        const char* how;
        std::function<void()> store;
        WindowRect read;  // from {1, 2, 3, 4}
    } cases[] = {
        {"three sides",
         [] { StoreKeyNumbers({{"Left", 10}, {"Top", 20}, {"Right", 30}, {"OnTop", 1}}); },
         {10, 20, 30, 4}},
        {"reset",
         [] {
             ASSERT_TRUE(StoreWindowPlacement({10, 20, 30, 40}, 1));
             DeleteWindowPlacement();
         },
         {1, 2, 3, 4}},
        {"no window",
         [] { ASSERT_TRUE(StoreWindowPlacement({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1)); },
         {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A fresh settings folder for each case, so that sides stored by one case cannot complete
        // the set of the next.
        ScopedConfigHome config;
        c.store();
        WindowRect rect{1, 2, 3, 4};
        std::int32_t onTop = 0;
        EXPECT_FALSE(ReadWindowPlacement(rect, onTop));
        EXPECT_EQ(rect, c.read);
        EXPECT_EQ(onTop, 1);
    }
}

TEST(WindowPlacement, StoringAndResettingWriteTheKeyOnce) {
    ScopedConfigHome config;
    // Puts an unrelated value into the key before the counting starts; it also shows below that a
    // reset removes no more than the sides.
    StoreKeyNumbers({{"GridStyle", 2}});
    FileWrites writes(config.KeyFile());
    ASSERT_TRUE(StoreWindowPlacement({10, 20, 830, 640}, 1));
    EXPECT_EQ(writes.Count(), 1) << "the five values are written together";
    DeleteWindowPlacement();
    EXPECT_EQ(writes.Count(), 1) << "the four sides go together";
    RegistryKey key;
    ASSERT_TRUE(key.Open(kTallyscopeKey));
    std::uint32_t v = 0;
    EXPECT_TRUE(key.QueryDWordValue("GridStyle", v));
    // The flag outlives a reset of the placement, which is what lets the "reset" case above still
    // read it.
    EXPECT_TRUE(key.QueryDWordValue("OnTop", v));
    EXPECT_FALSE(key.QueryDWordValue("Left", v));
}

// Sides that touch some screen are kept as they are; others keep their size, cut to the primary
// area, and are centred there. For {-2000, 100, -1000, 800} the size is 1000 x 700, so left is
// (1920 - 1000) / 2 = 460 and top is (1040 - 700) / 2 = 170. The 3000 x 3000 window is cut to 1920
// x 1040 and lands at 0, 0. A width or height from 1 to 32767 is accepted, 32768 is not.
TEST(WindowPlacement, StoredSidesGiveAWindowOnAScreenOrNone) {
    constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    const QRect primary(0, 0, 1920, 1040);  // the area the panels leave
    // The second screen starts 200 pixels above the first, so a negative top can be fully visible.
    const std::vector<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};
    const struct {
        WindowRect stored;
        std::optional<QRect> placed;
    } cases[] = {
        {{100, 80, 1100, 780}, QRect(100, 80, 1000, 700)},
        {{1800, 900, 2800, 1600}, QRect(1800, 900, 1000, 700)},  // partly on a screen: kept
        {{2500, -150, 3000, 300}, QRect(2500, -150, 500, 450)},  // on the second screen
        {{-999, -699, 1, 1}, QRect(-999, -699, 1000, 700)},      // one pixel on a screen
        // Wholly outside every screen: moved to the middle of the primary one.
        {{-2000, 100, -1000, 800}, QRect(460, 170, 1000, 700)},
        {{kMin, kMin, kMin + 900, kMin + 640}, QRect(510, 200, 900, 640)},
        {{kMax - 900, kMax - 640, kMax, kMax}, QRect(510, 200, 900, 640)},
        {{5000, 5000, 8000, 8000}, QRect(0, 0, 1920, 1040)},  // no larger than the primary one
        // No window: an empty, negative or absurd size, or one that overflows 32 bits.
        {{100, 80, 100, 780}, std::nullopt},
        {{100, 80, 1100, 79}, std::nullopt},
        {{kMin, kMin, kMax, kMax}, std::nullopt},
        {{kMax, kMax, kMin, kMin}, std::nullopt},
        {{0, 0, 32768, 600}, std::nullopt},
        {{0, 0, 32767, 32767}, QRect(0, 0, 32767, 32767)},
    };
    for (const auto& c : cases) {
        const WindowRect& r = c.stored;
        EXPECT_EQ(RestoredWindowRect(r, screens, primary), c.placed)
            << r.left << " " << r.top << " " << r.right << " " << r.bottom;
        // Both functions must draw the same line: a rectangle is usable exactly when it can be
        // restored, wherever it lies.
        EXPECT_EQ(IsUsableWindowRect(r), c.placed.has_value());
    }
    // The right and bottom sides are exclusive, unlike QRect's own right() and bottom(): -8 + 900
    // = 892 and -4 + 700 = 696.
    EXPECT_EQ(WindowRectOf(QRect(-8, -4, 900, 700)), (WindowRect{-8, -4, 892, 696}));
    // A rectangle that ends on the last pixel there is: its exclusive right side is cut.
    EXPECT_EQ(WindowRectOf(QRect(QPoint(kMax - 10, 0), QPoint(kMax, 699))),
              (WindowRect{kMax - 10, 0, kMax, 700}));
}

// Unlike the creation of the data folder, a failed store is reported to the caller.
TEST(WindowPlacement, StoringWithoutAUsableFolderFails) {
    ScopedUnusableFolder config("XDG_CONFIG_HOME");
    EXPECT_FALSE(StoreWindowPlacement({10, 20, 30, 40}, 0));
}

}  // namespace
