// TQSL's configuration: what is read from a config.xml (the fixture's own small one, and the
// one the trustedqsl package installs), files that cannot be used, and which of the two
// locations a load takes.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "validate/TqslConfig.h"

namespace {

const std::string kFixture = std::string(TALLYSCOPE_FIXTURES) + "/validate/tqsl/config.xml";
const std::string kInstalled = "/usr/share/TrustedQSL/config.xml";

std::shared_ptr<const TqslConfig> ReadFixture() {
    std::string error;
    auto config = ReadTqslConfig(kFixture, error);
    // ASSERT cannot be used in a function that returns a value, so a failed read is only recorded
    // here and the null pointer goes back. The caller has to assert on it before using it.
    EXPECT_TRUE(config) << error;
    return config;
}

// The fixture with another version number.
QByteArray FixtureOfVersion(const char* major, const char* minor) {
    QByteArray text = ReadFile(QString::fromStdString(kFixture));
    // The replacement looks for the exact attribute text of version 9.7. If the fixture's version
    // or the spacing of these attributes changes, nothing is replaced and every caller gets the
    // fixture's own version.
    text.replace("majorversion=\"9\" minorversion=\"7\"", QByteArray("majorversion=\"") + major + "\" minorversion=\"" + minor + "\"");
    return text;
}

TEST(TqslConfig, ReadsEveryPartTheRulesUse) {
    const auto config = ReadFixture();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->path, kFixture);
    EXPECT_EQ(config->Version(), "9.7");

    // The mode map by the name a MODE or SUBMODE holds, in any case.
    ASSERT_TRUE(config->FindMode("js8"));
    EXPECT_EQ(config->FindMode("js8")->lotwMode, "DATA");
    EXPECT_EQ(config->FindMode("JS8")->adifMode, "MFSK");
    EXPECT_EQ(config->FindMode("USB")->lotwMode, "SSB");
    EXPECT_FALSE(config->FindMode("VARA"));
    ASSERT_TRUE(config->FindLotwMode("data"));
    // FT8 is a LoTW mode of its own that belongs to the group DATA, whereas JS8 above has no mode
    // of its own and is mapped to DATA itself.
    EXPECT_EQ(config->FindLotwMode("FT8")->group, "DATA");

    // HF edges are given in kHz, the others in MHz: all in MHz here.
    ASSERT_TRUE(config->FindBand("20m"));
    EXPECT_DOUBLE_EQ(config->FindBand("20m")->lowerMHz, 14.0);
    EXPECT_DOUBLE_EQ(config->FindBand("20m")->upperMHz, 14.35);
    EXPECT_DOUBLE_EQ(config->FindBand("2M")->upperMHz, 148.0);
    // 7.3 is the upper edge of 40M and still belongs to it, while 14.351 is just past the 14.35 of
    // 20M and finds no band.
    EXPECT_EQ(config->BandForFrequency(7.3)->name, "40M");
    EXPECT_EQ(config->BandForFrequency(432.1)->name, "70CM");
    EXPECT_FALSE(config->BandForFrequency(14.351));

    EXPECT_TRUE(config->HasPropMode("sat"));
    EXPECT_FALSE(config->HasPropMode("RPT"));

    ASSERT_TRUE(config->FindSatellite("ao-40"));
    // Dates are whole numbers written year, month, day, so comparing the numbers compares the
    // days. An end date of 0 means there is none, as for AO-91.
    EXPECT_EQ(config->FindSatellite("AO-40")->startDate, 20001116);
    EXPECT_EQ(config->FindSatellite("AO-40")->endDate, 20040125);
    EXPECT_EQ(config->FindSatellite("AO-91")->endDate, 0);

    const TqslEntity* abuAil = config->FindEntity(2);
    ASSERT_TRUE(abuAil);
    EXPECT_TRUE(abuAil->deleted);
    EXPECT_EQ(abuAil->validFrom, 19451115);
    EXPECT_EQ(abuAil->validUntil, 19910331);
    ASSERT_EQ(abuAil->zones.size(), 1u);
    EXPECT_EQ(abuAil->zones[0].itu, 39);  // the zone map pairs ITU:CQ
    EXPECT_EQ(abuAil->zones[0].cq, 21);
    EXPECT_FALSE(config->FindEntity(3));

    // Which subdivisions a station location of an entity holds.
    const std::vector<std::string_view> primary = {"US_STATE", "CA_PROVINCE"};
    // Of the fields offered, the one that holds values for the entity is returned: the provinces
    // for 1, the states for 291. Entity 2 exists but has no subdivisions, so it gets null.
    const TqslLocationField* canada = config->EntityField(1, primary);
    ASSERT_TRUE(canada);
    EXPECT_EQ(canada->id, "CA_PROVINCE");
    EXPECT_EQ(canada->label, "Province");
    EXPECT_TRUE(config->FindSubdivision(*canada, "1", "pq"));  // values without a dependency: every entity's
    // PQ is the code in this list; QC, which ADIF writes for the same province, is not in it.
    EXPECT_FALSE(config->FindSubdivision(*canada, "1", "QC"));
    const TqslLocationField* states = config->EntityField(291, primary);
    ASSERT_TRUE(states);
    EXPECT_TRUE(config->FindSubdivision(*states, "291", "MA"));
    // The states depend on their entity: MA is listed under 291 and not under 6, which has a
    // single value.
    EXPECT_FALSE(config->FindSubdivision(*states, "6", "MA"));
    EXPECT_EQ(config->ValuesOf(*states, "6").size(), 1u);
    EXPECT_FALSE(config->EntityField(2, primary));
    // The field is found by the entity, but its values depend on the state, so the lookups below
    // pass MA or AK where those for states pass an entity's number.
    const TqslLocationField* counties = config->EntityField(291, {"US_COUNTY"});
    ASSERT_TRUE(counties);
    EXPECT_TRUE(config->FindSubdivision(*counties, "MA", "middlesex"));
    EXPECT_FALSE(config->FindSubdivision(*counties, "AK", "Middlesex"));
}

// The file the trustedqsl package installs, as it is on this computer: it reads, and holds
// what every LoTW upload needs.
TEST(TqslConfig, ReadsTheInstalledConfiguration) {
    // Whether the package is there decides between skipping and testing; once the file exists,
    // failing to read it is a failure.
    if (!QFile::exists(QString::fromStdString(kInstalled))) GTEST_SKIP() << "no " << kInstalled << " (package trustedqsl)";
    std::string error;
    const auto config = ReadTqslConfig(kInstalled, error);
    ASSERT_TRUE(config) << error;
    EXPECT_GT(config->majorVersion, 0);
    for (const char* mode : {"CW", "SSB", "USB", "FM", "FT8", "FT4", "RTTY"}) EXPECT_TRUE(config->FindMode(mode)) << mode;
    ASSERT_TRUE(config->FindBand("20M"));
    EXPECT_DOUBLE_EQ(config->FindBand("20M")->lowerMHz, 14.0);
    ASSERT_TRUE(config->FindBand("2M"));
    EXPECT_DOUBLE_EQ(config->FindBand("2M")->lowerMHz, 144.0);
    EXPECT_TRUE(config->HasPropMode("SAT"));
    EXPECT_FALSE(config->Satellites().empty());
    ASSERT_TRUE(config->FindEntity(291));
    EXPECT_FALSE(config->FindEntity(291)->zones.empty());
    EXPECT_TRUE(config->EntityField(291, {"US_STATE"}));
}

TEST(TqslConfig, FilesThatCannotBeUsedSayWhy) {
    const TempDir dir;
    const struct {
        const char* what;
        QByteArray text;
        std::string error;  // the start of the reason
    } cases[] = {
        {"not XML", "hello", "line 1: "},
        {"another XML file", "<svg><g/></svg>", "it is no TQSL configuration"},
        {"cut short", ReadFile(QString::fromStdString(kFixture)).left(2000), "line "},
        {"without its satellites",
         [] {
             QByteArray text = ReadFile(QString::fromStdString(kFixture));
             // The 13 is the length of the closing tag, so the range covers the whole element,
             // both tags included. What remains is still well-formed XML, and the refusal comes
             // from the missing part and not from a parse error.
             const qsizetype from = text.indexOf("<satellites>"), to = text.indexOf("</satellites>") + 13;
             return text.remove(from, to - from);
         }(),
         "it has no <satellites> part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadTqslConfig(dir.File("config.xml", c.text), error));
        // Only the beginning is compared, which leaves the rest of the wording open. For the file
        // cut after 2000 bytes even the line number is left open.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
    std::string error;
    // A file that does not exist is refused in the same way as a bad one, with null and a reason.
    EXPECT_FALSE(ReadTqslConfig(dir.Path() + "/none.xml", error));
    EXPECT_FALSE(error.empty());
}

TEST(TqslConfig, TheUpdatedCopyComesFirstUnlessTheInstalledOneIsNewer) {
    const TempDir dir;
    const std::string updated = dir.Path() + "/home/.tqsl/config.xml", installed = dir.Path() + "/share/config.xml";
    // The parts of a version are compared as numbers: 11.20 is newer than 11.3, although as text
    // or as a decimal fraction it would come first. On a tie the updated copy is used. A broken
    // file counts as not usable, so the other one is taken, and the status tells why.
    const struct {
        const char* what;
        QByteArray updated;    // null: no such file
        QByteArray installed;
        std::string used;      // which path, empty: none
        std::string status;
    } cases[] = {
        {"both, the updated one newer", FixtureOfVersion("11", "21"), FixtureOfVersion("11", "20"), updated,
         "TQSL configuration 11.21, " + updated},
        {"both of one version", FixtureOfVersion("11", "20"), FixtureOfVersion("11", "20"), updated,
         "TQSL configuration 11.20, " + updated},
        {"the installed one newer", FixtureOfVersion("11", "3"), FixtureOfVersion("11", "20"), installed,
         "TQSL configuration 11.20, " + installed + " (newer than 11.3 of " + updated + ")"},
        {"the updated one only", FixtureOfVersion("10", "1"), QByteArray(), updated, "TQSL configuration 10.1, " + updated},
        {"the installed one only", QByteArray(), FixtureOfVersion("11", "20"), installed,
         "TQSL configuration 11.20, " + installed},
        {"the updated one broken", "<tqslconfig", FixtureOfVersion("11", "20"), installed,
         "TQSL configuration 11.20, " + installed + " (" + updated + " cannot be read: line 1: "},
        {"neither", QByteArray(), QByteArray(), "",
         "No TQSL configuration: neither " + updated + " nor " + installed +
             " is there; install the trustedqsl package (TQSL)"},
        {"only a broken one", QByteArray(), "<x/>", "",
         "No TQSL configuration: " + installed + " cannot be read: it is no TQSL configuration (its first element is not "
         "tqslconfig); " + updated + " is not there; install the trustedqsl package (TQSL)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files of the round before are removed first, or a case without one of them would
        // find the old one still in place.
        QFile::remove(QString::fromStdString(updated));
        QFile::remove(QString::fromStdString(installed));
        // A null array means no file, while an empty but non-null one would be written as an empty
        // file, so the test is isNull and not isEmpty.
        if (!c.updated.isNull()) {
            ASSERT_TRUE(WriteFile(updated, c.updated));
        }
        if (!c.installed.isNull()) {
            ASSERT_TRUE(WriteFile(installed, c.installed));
        }
        const TqslConfigLoad load = LoadTqslConfig({updated, installed});
        // The configuration carries the path it was read from, which shows the location that won.
        // Without a configuration the empty string matches the empty expectation.
        EXPECT_EQ(load.config ? load.config->path : std::string(), c.used);
        EXPECT_EQ(load.status.substr(0, c.status.size()), c.status) << load.status;
    }
}

// The updated copy is TQSL's, in the user's home folder.
TEST(TqslConfig, TheUpdatedCopyIsInTheHomeFolder) {
    const TempDir home;
    // HOME must point to the temporary folder before the locations are asked for, since the
    // updated path is built from it. It also keeps the test away from the real user's copy.
    const ScopedEnvVar variable("HOME", QByteArray::fromStdString(home.Path()));
    const TqslConfigLocations locations = DefaultTqslConfigLocations();
    EXPECT_EQ(locations.updated, home.Path() + "/.tqsl/config.xml");
    EXPECT_EQ(locations.installed, kInstalled);
    // The installed location is the real one here and may hold a file. Version 99.1 keeps the
    // updated copy ahead of any installed one with a lower number, where a small number would lose
    // to it.
    ASSERT_TRUE(WriteFile(locations.updated, FixtureOfVersion("99", "1")));
    const TqslConfigLoad load = LoadTqslConfig();
    ASSERT_TRUE(load.config);
    EXPECT_EQ(load.config->path, locations.updated);
    EXPECT_EQ(load.config->Version(), "99.1");
}

}  // namespace
