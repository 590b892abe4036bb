// The visual settings: font texts, the marked-cell colour, reading with its range rules and
// fall-backs, and saving.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/StoredSettings.h"
#include "support/FileWrites.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "settings/GridSettings.h"
#include "settings/RegistryKey.h"

namespace {

// A system GUI font that differs from every default, so the test sees what is taken from it.
LogFont GuiFont() {
    LogFont f;
    f.SetFaceName("Gui Sans");
    f.height = -15;
    f.width = 3;
    f.weight = 700;
    f.italic = 1;
    f.charSet = 1;
    f.quality = 5;
    f.pitchAndFamily = 0x22;
    return f;
}

TEST(GridFontFromText, ParsesEachFieldByItsRule) {
    const struct {
        const char* text;
        const char* face;
        int height96, height120, weight, italic;
    } cases[] = {
        {"Courier New,10,700,1", "Courier New", -13, -17, 700, 1},
        {"  Courier New ,\t10 , 700 ,1 ", "Courier New", -13, -17, 700, 1},  // fields trimmed
        {"Tahoma,8,400,0", "Tahoma", -11, -13, 400, 0},
        {"Courier New", "Gui Sans", -11, -13, 400, 0},  // no comma: not parsed at all
        {"", "Gui Sans", -11, -13, 400, 0},
        {",12,700,0", "Gui Sans", -16, -20, 700, 0},           // empty face keeps the GUI face
        {"Courier New,10", "Courier New", -11, -13, 400, 10},  // two fields: 10 is the italic
        {"Arial,9,400", "Arial", -12, -15, 400, 144},  // three: "400" is the italic, in a byte
        {"Arial,,,1", "Arial", -11, -13, 400, 1},      // empty fields keep the defaults
        {"Arial,10,700,", "Arial", -13, -17, 700, 0},
        {"Arial,1,2,3,4", "Arial", -1, -2, 2, 4},  // italic: the part after the next comma
        {"Arial,12pt,+700,-1", "Arial", -16, -20, 700, 255},
        {"Arial,big,bold,yes", "Arial", 0, 0, 0, 0},      // no digits read as 0
        {"Arial,10,700,256", "Arial", -13, -17, 700, 0},  // 256 does not fit the byte
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,8,400,0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", -11,
         -13, 400, 0},  // faces are cut to 31 characters
    };
    for (const auto& c : cases) {
        for (const int dpi : {96, 120}) {
            const LogFont f = GridFontFromText(c.text, GuiFont(), dpi);
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(dpi));
            EXPECT_EQ(f.FaceName(), c.face);
            EXPECT_EQ(f.height, dpi == 96 ? c.height96 : c.height120);
            EXPECT_EQ(f.weight, c.weight);
            EXPECT_EQ(f.italic, c.italic);
            // Everything else comes from the GUI font.
            EXPECT_EQ(f.width, 3);
            EXPECT_EQ(f.charSet, 1);
            EXPECT_EQ(f.quality, 5);
            EXPECT_EQ(f.pitchAndFamily, 0x22);
        }
    }
}

TEST(GridFontFromText, RoundsHalvesAwayFromZeroAndHasATahomaFallback) {
    EXPECT_EQ(GridFontFromText("A,1,400,0", GuiFont(), 108).height, -2);  // 1.5 pixels
    EXPECT_EQ(GridFontFromText("A,-1,400,0", GuiFont(), 108).height, 2);
    EXPECT_EQ(GridFontFromText("A,99999999999,400,0", GuiFont(), 96).height, -2147483647);

    // Without a system GUI font the base is Tahoma, 8 points, proof quality, Swiss family.
    const LogFont f = GridFontFromText("no comma", LogFont(), 96);
    EXPECT_EQ(f.FaceName(), "Tahoma");
    EXPECT_EQ(f.height, -11);
    EXPECT_EQ(f.quality, 2);
    EXPECT_EQ(f.pitchAndFamily, 0x12);
}

// The font dialog turns a chosen size into a height; the settings dialog turns that height
// back into the points it stores. The round trip must give the size that was chosen.
TEST(FontSizes, HeightsAndPointsConvertWithRounding) {
    const struct {
        int height, dpi, points;
    } toPoints[] = {
        {-15, 96, 11},   // 11.25
        {-11, 96, 8},    // 8.25
        {-13, 96, 10},   // 9.75
        {-14, 96, 11},   // 10.5: halves away from zero
        {14, 96, 11},    // a cell height counts the same
        {-17, 120, 10},  // 10.2
        {-20, 120, 12},
        {0, 96, 0},
        {-15, 0, 0},  // no resolution
    };
    for (const auto& c : toPoints)
        EXPECT_EQ(PointsFromHeight(c.height, c.dpi), c.points) << c.height << " at " << c.dpi;

    const struct {
        const char* text;
        int dpi, height;
    } toHeights[] = {
        {"11", 96, -15},  {"8", 96, -11},   {"10", 120, -17}, {"9", 96, -12},
        {" 12", 96, -16}, {"10.5", 96, -13}, {"", 96, 0},     {"big", 96, 0},
    };
    for (const auto& c : toHeights)
        EXPECT_EQ(HeightFromSizeText(c.text, c.dpi), c.height) << c.text << " at " << c.dpi;

    for (const int dpi : {72, 96, 120, 144, 192})
        for (int points = 1; points <= 96; ++points)
            EXPECT_EQ(PointsFromHeight(HeightFromSizeText(std::to_string(points), dpi), dpi),
                      points)
                << points << " at " << dpi;
}

TEST(GridSettings, MarkedCellColour) {
    EXPECT_EQ(MarkedCellColour(kDefaultInvalidColour), Rgb(240, 170, 190));
    EXPECT_EQ(MarkedCellColour(Rgb(20, 40, 31)), Rgb(0, 10, 1));
    EXPECT_EQ(MarkedCellColour(Rgb(30, 30, 30)), Rgb(0, 0, 0));  // the threshold is 30 for red too
    EXPECT_EQ(MarkedCellColour(Rgb(31, 31, 31)), Rgb(21, 1, 1));
    EXPECT_EQ(MarkedCellColour(Rgb(255, 255, 255)), Rgb(245, 225, 225));
}

const SystemColours kSystem = {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9)};

void ExpectDefaults(const GridSettings& s) {
    EXPECT_EQ(s.backColour, Rgb(1, 2, 3));
    EXPECT_EQ(s.textColour, Rgb(4, 5, 6));
    EXPECT_EQ(s.headBackColour, Rgb(7, 8, 9));
    EXPECT_EQ(s.headTextColour, Rgb(4, 5, 6));
    EXPECT_EQ(s.selBackColour, 0x5C5CF0u);
    EXPECT_EQ(s.selTextColour, 0xFFFFFFu);
    EXPECT_EQ(s.linesColour, 0xC0C0C0u);
    EXPECT_EQ(s.invalidColour, 0xDCC8FAu);
    EXPECT_EQ(s.style, 1u);
    EXPECT_EQ(s.scroll, 0u);
    EXPECT_EQ(s.font, "Tahoma,8,400,0");
}

TEST(GridSettings, MissingKeyGivesTheDefaultsAndStaysMissing) {
    ScopedConfigHome config;
    ExpectDefaults(LoadGridSettings(kSystem));
    EXPECT_TRUE(QDir(config.Path()).isEmpty());
}

TEST(GridSettings, EachUnusableValueFallsBackAlone) {
    ScopedConfigHome config;
    const std::string longest(259, 'x');
    const struct {
        std::uint32_t style, scroll;
        std::string font;
        std::uint32_t wantStyle, wantScroll;
        std::string wantFont;
    } cases[] = {
        {3, 1, "Arial,9,400,0", 3, 1, "Arial,9,400,0"},
        {7, 5, "Arial,9,400,0", 1, 0, "Arial,9,400,0"},
        {0xFFFFFFFF, 2, longest, 1, 0, longest},        // negative as a signed number: out of range
        {0, 0, longest + "x", 0, 0, "Tahoma,8,400,0"},  // 260 bytes do not fit
    };
    for (const auto& c : cases) {
        RegistryKey key;
        ASSERT_TRUE(key.Create(kTallyscopeKey));
        key.SetDWordValue("GridStyle", c.style);
        key.SetDWordValue("GridScroll", c.scroll);
        key.SetStringValue("GridFont", c.font);
        const GridSettings s = LoadGridSettings(kSystem);
        EXPECT_EQ(s.style, c.wantStyle) << c.style;
        EXPECT_EQ(s.scroll, c.wantScroll) << c.scroll;
        EXPECT_EQ(s.font, c.wantFont);
    }

    // Values of the wrong type read as missing; the others are still taken.
    RegistryKey key;
    ASSERT_TRUE(key.Open(kTallyscopeKey));
    key.SetStringValue("GridBackColor", "white");
    key.SetDWordValue("GridFont", 12);
    key.SetDWordValue("GridLinesColor", 0x123456);
    const GridSettings s = LoadGridSettings(kSystem);
    EXPECT_EQ(s.backColour, Rgb(1, 2, 3));
    EXPECT_EQ(s.font, "Tahoma,8,400,0");
    EXPECT_EQ(s.linesColour, 0x123456u);
}

TEST(GridSettings, ValuesTypedByHandWithoutTheirPrefixAreTaken) {
    ScopedConfigHome config;
    ASSERT_TRUE(WriteFile(config.KeyFile(), "GridStyle=3\nGridScroll = 1\n"
                                            "GridBackColor=0x00FF8000\nGridFont=Arial,9,700,0\n"));
    const GridSettings s = LoadGridSettings(kSystem);
    EXPECT_EQ(s.style, 3u);
    EXPECT_EQ(s.scroll, 1u);
    EXPECT_EQ(s.backColour, Rgb(0, 0x80, 0xFF));
    EXPECT_EQ(s.font, "Arial,9,700,0");
}

TEST(GridSettings, SaveThenReadRoundTrip) {
    ScopedConfigHome config;
    {
        RegistryKey key;  // the window's placement shares the key
        ASSERT_TRUE(key.Create(kTallyscopeKey));
        key.SetDWordValue("Left", 10);
    }
    const GridSettings saved = DistinctGridSettings(3, 1, GridFontText("Courier New", 10, 700, 1));
    EXPECT_EQ(saved.font, "Courier New,10,700,1");
    FileWrites writes(config.KeyFile());
    SaveVisualSettings(saved);
    EXPECT_EQ(writes.Count(), 1) << "the thirteen values are written together";

    const GridSettings read = LoadGridSettings(kSystem);
    EXPECT_EQ(read.backColour, saved.backColour);
    EXPECT_EQ(read.textColour, saved.textColour);
    EXPECT_EQ(read.headBackColour, saved.headBackColour);
    EXPECT_EQ(read.headTextColour, saved.headTextColour);
    EXPECT_EQ(read.selBackColour, saved.selBackColour);
    EXPECT_EQ(read.selTextColour, saved.selTextColour);
    EXPECT_EQ(read.linesColour, saved.linesColour);
    EXPECT_EQ(read.invalidColour, saved.invalidColour);
    EXPECT_EQ(read.validationErrorColour, saved.validationErrorColour);
    EXPECT_EQ(read.validationWarningColour, saved.validationWarningColour);
    EXPECT_EQ(read.style, 3u);
    EXPECT_EQ(read.scroll, 1u);
    EXPECT_EQ(read.font, "Courier New,10,700,1");

    RegistryKey key;
    ASSERT_TRUE(key.Open(kTallyscopeKey));
    std::uint32_t v = 0;
    EXPECT_TRUE(key.QueryDWordValue("Left", v));
    EXPECT_EQ(v, 10u);
    QFile file(config.KeyFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_TRUE(lines.contains("GridBackColor=dword:00f0dcc8"));  // Rgb(200, 220, 240)
    EXPECT_TRUE(lines.contains("GridStyle=dword:00000003"));
    EXPECT_TRUE(lines.contains("GridFont=\"Courier New,10,700,1\""));
}

TEST(GridSettings, SavingWithoutAUsableFolderWritesNothing) {
    ScopedUnusableFolder config("XDG_CONFIG_HOME");
    GridSettings s;
    s.style = 0;
    SaveVisualSettings(s);  // silently nothing
    ExpectDefaults(LoadGridSettings(kSystem));
    EXPECT_EQ(QDir(config.Root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}

}  // namespace
