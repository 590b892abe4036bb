// Start-up pieces that need no window: the command line, the program's folders, the stored
// window placement and the locale.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "support/ScopedEnvironment.h"
#include "base/AppFolders.h"
#include "app/CommandLine.h"
#include "app/UserLocale.h"
#include "app/WindowPlacement.h"
#include "settings/RegistryKey.h"
#include "table/TextCase.h"

namespace {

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

    const char* argv[] = {"/usr/bin/tallyscope", "\"/tmp/a b.adi\""};
    EXPECT_EQ(FilePathFromArguments(2, argv), "/tmp/a b.adi");
}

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
    for (const auto& c : cases)
        EXPECT_EQ(ProgramOptionOf(static_cast<int>(c.argv.size()), c.argv.data()), c.option)
            << c.argv.back();
    EXPECT_EQ(FilePathFromArguments({"tallyscope", "./--help"}), "./--help");
}

TEST(UserLocale, TakesTheUsersLocaleButReadsTextsAsUtf8UnderThePlainCLocale) {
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
        if (std::strcmp(c.lcAll, "C") != 0 && std::strcmp(c.lcAll, "POSIX") != 0 &&
            !std::setlocale(LC_ALL, c.lcAll))
            continue;  // not installed here
        ScopedEnvVar all("LC_ALL", c.lcAll);
        UseUserLocale();
        EXPECT_STREQ(nl_langinfo(CODESET), c.codeset) << c.lcAll;
        EXPECT_EQ(LowerCaseText("M\xC3\x9CLLER"), c.lowerMuller) << c.lcAll;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(AppFolders, ProgramDirIsTheFolderOfTheExecutable) {
    const std::string dir = ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(QFileInfo(QFile::decodeName(dir.c_str()) + "/test_app_startup").isFile());
}

TEST(AppFolders, DataDirIsCreatedWhenMissing) {
    QTemporaryDir dir;
    ScopedEnvVar xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const std::string expected = QFile::encodeName(dir.filePath("data/Fieldmark")).toStdString();
    EXPECT_EQ(DataDir("/opt/prog"), expected);
    EXPECT_TRUE(QFileInfo(dir.filePath("data/Fieldmark")).isDir());
    EXPECT_EQ(DataDir("/opt/prog"), expected);  // there already: fine
}

TEST(AppFolders, DataDirUnderHomeWithoutXdgDataHome) {
    QTemporaryDir dir;
    ScopedEnvVar xdg("XDG_DATA_HOME", "not/absolute");
    ScopedEnvVar home("HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(DataDir("/opt/prog"),
              QFile::encodeName(dir.filePath(".local/share/Fieldmark")).toStdString());
    EXPECT_TRUE(QFileInfo(dir.filePath(".local/share/Fieldmark")).isDir());
}

TEST(AppFolders, DataDirFallsBackToTheProgramFolder) {
    ScopedEnvVar xdg("XDG_DATA_HOME", QByteArray());
    ScopedEnvVar home("HOME", QByteArray());
    EXPECT_EQ(DataDir("/opt/prog"), "/opt/prog");
}

TEST(AppFolders, AFailedCreationIsIgnored) {
    ScopedUnusableFolder data("XDG_DATA_HOME");
    EXPECT_EQ(DataDir("/opt/prog"), QFile::encodeName(data.Path() + "/Fieldmark").toStdString());
}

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

void StoreValues(std::initializer_list<std::pair<const char*, std::int32_t>> values) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(kTallyscopeKey));
    for (const auto& [name, value] : values)
        key.SetDWordValue(name, static_cast<std::uint32_t>(value));
}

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

TEST(WindowPlacement, StoredSetsReadBack) {
    ScopedConfigHome config;
    ASSERT_TRUE(StoreWindowPlacement({-8, -4, 900, 700}, 1));
    WindowRect rect{1, 2, 3, 4};
    std::int32_t onTop = 0;
    EXPECT_TRUE(ReadWindowPlacement(rect, onTop));
    EXPECT_EQ(rect, (WindowRect{-8, -4, 900, 700}));
    EXPECT_EQ(onTop, 1);
}

TEST(WindowPlacement, AnIncompleteSetStillReadsItsValues) {
    ScopedConfigHome config;
    StoreValues({{"Left", 10}, {"Top", 20}, {"Right", 30}, {"OnTop", 1}});
    WindowRect rect{1, 2, 3, 4};
    std::int32_t onTop = 0;
    EXPECT_FALSE(ReadWindowPlacement(rect, onTop));
    EXPECT_EQ(onTop, 1);  // the flag is read without the sides
}

TEST(WindowPlacement, ResetForgetsTheSidesButNotOnTop) {
    ScopedConfigHome config;
    ASSERT_TRUE(StoreWindowPlacement({10, 20, 30, 40}, 1));
    DeleteWindowPlacement();
    WindowRect rect{1, 2, 3, 4};
    std::int32_t onTop = 0;
    EXPECT_FALSE(ReadWindowPlacement(rect, onTop));
    EXPECT_EQ(rect, (WindowRect{1, 2, 3, 4}));
    EXPECT_EQ(onTop, 1);
}

TEST(WindowPlacement, StoringWithoutAUsableFolderFails) {
    ScopedUnusableFolder config("XDG_CONFIG_HOME");
    EXPECT_FALSE(StoreWindowPlacement({10, 20, 30, 40}, 0));
}

}  // namespace
