// Start-up pieces that need no window: the command line, the program's folders, and the
// stored window placement.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ScopedEnvironment.h"
#include "base/AppFolders.h"
#include "app/CommandLine.h"
#include "app/WindowPlacement.h"
#include "settings/RegistryKey.h"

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
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("plain-file"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScopedEnvVar xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath("plain-file")));
    EXPECT_EQ(DataDir("/opt/prog"),
              QFile::encodeName(dir.filePath("plain-file/Fieldmark")).toStdString());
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
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("plain-file"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScopedEnvVar xdg("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("plain-file/config")));
    EXPECT_FALSE(StoreWindowPlacement({10, 20, 30, 40}, 0));
}

}  // namespace
