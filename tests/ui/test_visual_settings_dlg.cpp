// The Visual Settings dialog, driven through its own exec(): what it opens with, the sample
// grid it builds, the colour and font dialogs it runs, Default, what OK stores and Cancel does
// not, the keyboard, and a layout that fits its texts at a large font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ctime>
#include <functional>
#include <map>

#include "FontFamilies.h"
#include "support/StoredSettings.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/NothingClipped.h"
#include "grid/QtConversions.h"
#include "settings/GridSettings.h"
#include "settings/RegistryKey.h"
#include "ui/ExFontDialog.h"
#include "ui/ListCombo.h"
#include "ui/SampleGrid.h"
#include "ui/SystemLook.h"
#include "ui/VisualSettingsDlg.h"

namespace {

// The index ties the tables together: entry i here, entry i of kColourValues and entry i of the
// expected colours belong to the same colour, and the keyboard test takes its Tab order from this
// list as well. A new colour has to go in at the same place in each.
const char* const kSwatchNames[] = {
    "IDC_TEXT_COLOR",     "IDC_BACK_COLOR",     "IDC_HEAD_TEXT_COLOR", "IDC_HEAD_BACK_COLOR",
    "IDC_SEL_TEXT_COLOR", "IDC_SEL_BACK_COLOR", "IDC_LINES_COLOR",     "IDC_INVALID_COLOR",
    "IDC_VALIDATION_ERROR_COLOR", "IDC_VALIDATION_WARNING_COLOR"};

const char* const kColourValues[] = {"GridTextColor",     "GridBackColor",    "GridHeadTextColor",
                                     "GridHeadBackColor", "GridSelTextColor", "GridSelBackColor",
                                     "GridLinesColor",    "GridInvalidColor",
                                     "GridValidationErrorColor", "GridValidationWarningColor"};
constexpr int kColours = static_cast<int>(std::size(kColourValues));

CColorSwatch& Swatch(QDialog& dlg, const char* name) {
    auto* swatch = dlg.findChild<CColorSwatch*>(name);
    EXPECT_TRUE(swatch) << name;
    return *swatch;
}
QComboBox& List(QDialog& dlg, const char* name) {
    return *dlg.findChild<QComboBox*>(name);
}
QPushButton& Button(QDialog& dlg, const char* name) {
    return *dlg.findChild<QPushButton*>(name);
}
CGridCtrl& Sample(QDialog& dlg) {
    return *dlg.findChild<CGridCtrl*>("IDC_SAMPLE_GRID");
}
QStringList Entries(const QComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries.append(list.itemText(i));
    return entries;
}

void Click(QWidget& widget) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

// The stored values: the colours and numbers as numbers, "GridFont" as text.
struct Stored {
    // A name is present only if the value could be read, so a missing value differs from a stored
    // zero.
    std::map<std::string, std::uint32_t> numbers;
    std::string font;
    bool hasFont = false;
};
// Reads the values back through RegistryKey rather than through the settings code, so saving is
// checked apart from loading. Without a key the result is empty.
Stored ReadStored() {
    Stored stored;
    RegistryKey key;
    if (!key.Open(kTallyscopeKey))
        return stored;
    for (const char* name : kColourValues) {
        std::uint32_t value = 0;
        if (key.QueryDWordValue(name, value))
            stored.numbers[name] = value;
    }
    for (const char* name : {"GridStyle", "GridScroll"}) {
        std::uint32_t value = 0;
        if (key.QueryDWordValue(name, value))
            stored.numbers[name] = value;
    }
    stored.hasFont = key.QueryStringValue("GridFont", stored.font);
    return stored;
}

// An index past the end gives an empty name, which the caller can check, instead of reading beyond
// the list.
QString Family(int index) {
    const QStringList families = SortedFontFamilies();
    return index < families.size() ? families[index] : QString();
}

std::string Now(const char* format) {
    const std::time_t clock = std::time(nullptr);
    std::tm now{};
    localtime_r(&clock, &now);
    // The longest format used here, "%Y-%m-%d %H%M", makes 15 characters plus the terminating
    // zero, well within the 32.
    char text[32];
    std::strftime(text, sizeof text, format, &now);
    return text;
}

// A pixel of a cell away from its text and lines: near its top right corner.
QColor PixelOfCell(CGridCtrl& grid, int row, int column) {
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.GetCellRect(row, column);
    // QRect's right() is the last column inside the rectangle, and the sample draws its vertical
    // line there, so the point stays 2 pixels to the left and 2 below the top. For a cell from x =
    // 100 to 159 that is x = 157.
    return image.pixelColor(cell.right() - 2, cell.top() + 2);
}

// A marker in a sample cell that no refresh leaves: gone when the sample was rebuilt.
void MarkSample(CGridCtrl& sample) {
    // Row 4, column 6 is the last cell of the 5 by 7 sample and is empty in a freshly built one,
    // so text found there can only be the marker.
    sample.SetItemText(4, 6, "marker");
}
bool SampleRebuilt(CGridCtrl& sample) {
    return sample.GetItemText(4, 6).empty();
}

class VisualSettingsDlgTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each has its own m_config; KeyFile() is the
    // file whose existence and bytes the tests check.
    ScopedConfigHome m_config;
};

// The path with nothing stored: the defaults are shown, the file isn't there while the dialog is
// open, and OK writes 10 colours, 2 list choices and the font even though nothing was changed.
TEST_F(VisualSettingsDlgTest, FirstOpenShowsTheDefaultsAndOkAtOnceStoresAllThirteen) {
    CVisualSettingsDlg dlg;
    // Four of the defaults follow the palette, so they are read from the dialog's own palette; the
    // other six are fixed colours.
    const SystemColours system = SystemColoursOf(dlg.palette());
    const COLORREF expected[] = {system.windowText,  system.window,      system.windowText,
                                 system.buttonFace,  Rgb(255, 255, 255), Rgb(240, 92, 92),
                                 Rgb(192, 192, 192), Rgb(250, 200, 220), Rgb(250, 150, 150),
                                 Rgb(255, 225, 140)};
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Visual Settings");
        for (int i = 0; i < kColours; ++i)
            EXPECT_EQ(Swatch(d, kSwatchNames[i]).GetColor(), expected[i]) << kSwatchNames[i];
        QComboBox& style = List(d, "IDC_GRID_STYLE");
        QComboBox& scroll = List(d, "IDC_GRID_SCROLL");
        EXPECT_EQ(Entries(style), QStringList({"NONE", "FLAT", "INSET", "RAISED"}));
        EXPECT_EQ(style.currentText(), "FLAT");
        EXPECT_EQ(Entries(scroll), QStringList({"SMOOTH", "BY CELLS"}));
        EXPECT_EQ(scroll.currentText(), "SMOOTH");
        // The font is copied because the object returned by Read() lives only until the end of
        // this statement.
        const LogFont font = Sample(d).Cells().Read()->GetDefaultCell(DefaultCellKind::Normal).font;
        EXPECT_EQ(font.FaceName(), "Tahoma");
        EXPECT_EQ(font.height, HeightFromSizeText("8", d.logicalDpiY()));
        EXPECT_EQ(font.weight, 400);
        EXPECT_FALSE(QFileInfo::exists(m_config.KeyFile()));  // opening stores nothing
        // The window takes the focus a moment after it shows, on a busy machine later still.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // An active window may still have no focus widget, and the key below has to be sent to
        // one.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter is OK
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);

    const Stored stored = ReadStored();
    for (int i = 0; i < kColours; ++i) {
        // Checked before at(), which throws for a missing name and would end the test without
        // saying which one.
        ASSERT_TRUE(stored.numbers.count(kColourValues[i])) << kColourValues[i];
        EXPECT_EQ(stored.numbers.at(kColourValues[i]), expected[i]) << kColourValues[i];
    }
    // The numbers are the positions in the lists above: FLAT is entry 1 of NONE, FLAT, INSET,
    // RAISED, and SMOOTH is entry 0.
    EXPECT_EQ(stored.numbers.at("GridStyle"), 1u);
    EXPECT_EQ(stored.numbers.at("GridScroll"), 0u);
    EXPECT_TRUE(stored.hasFont);
    // Face, points, weight and italic, separated by commas; the size is stored in points, not as
    // the pixel height LogFont holds.
    EXPECT_EQ(stored.font, "Tahoma,8,400,0");
}

// Stores a look in which the colours differ from one another, so a colour that ends up in the
// wrong place fails a check; then tells a scroll change from a style change by the marker, and
// leaves by Cancel.
TEST_F(VisualSettingsDlgTest, TheSampleShowsTheStoredLookAndRebuildsOnAStyleChangeOnly) {
    const QString face = Family(0);
    const GridSettings settings =
        DistinctGridSettings(GRID_LINES_FLAT, GRID_SCROLL_BY_CELLS, face.toStdString() + ",10,700,1");
    SaveVisualSettings(settings);
    QFile file(m_config.KeyFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    CVisualSettingsDlg dlg;
    // Filled just before exec() further down; the lambda holds it by reference, so it sees that
    // value when it runs.
    std::string opened;  // the time just before the dialog runs
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& d) {
        EXPECT_EQ(Swatch(d, "IDC_INVALID_COLOR").GetColor(), Rgb(70, 80, 90));
        EXPECT_EQ(List(d, "IDC_GRID_SCROLL").currentText(), "BY CELLS");
        CGridCtrl& sample = Sample(d);
        {
            // The block ends the life of table before MarkSample writes to the grid.
            const auto table = sample.Cells().Read();
            EXPECT_EQ(table->GetColumnCount(), 7);
            EXPECT_EQ(table->GetRowCount(), 5);
            EXPECT_EQ(table->GetFixedRowCount(), 1);
            EXPECT_EQ(table->GetFixedColumnCount(), 0);
            const std::string now = Now("%Y-%m-%d %H%M");
            const std::string dated = table->GetItemText(1, 3) + " " + table->GetItemText(1, 4);
            // Dates written year first with fixed widths sort as text in time order, so a range
            // check works and a minute passing in between does no harm: 0709 <= 0710 <= 0710.
            EXPECT_TRUE(opened <= dated && dated <= now) << dated;  // taken as it opened
            // Date and time of row 1 are left blank here; the loop skips columns 3 and 4 of that
            // row, which were checked against the clock above.
            const char* const expected[5][7] = {
                {"QSO", "Frequency", "Mode", "Date", "Time", "Operator", "RST"},
                {"001", "14002", "CW", "", "", "TEST", "599"},
                {"002", "", "", "", "", "", ""},
                {"", "", "", "", "", "", ""},
                {"", "", "", "", "", "", ""},
            };
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 7; ++column)
                    if (row != 1 || (column != 3 && column != 4)) {
                        EXPECT_EQ(table->GetItemText(row, column), expected[row][column]);
                    }

            const GridFlags& flags = sample.GetFlags();
            EXPECT_TRUE(flags.fullRowMode);
            EXPECT_TRUE(flags.singleRowSelection);
            EXPECT_FALSE(flags.titleTips);
            EXPECT_FALSE(flags.headerSort);
            EXPECT_FALSE(flags.headerSelection);
            const DefaultCellStyle& normal = table->GetDefaultCell(DefaultCellKind::Normal);
            EXPECT_EQ(normal.textColour, Rgb(1, 2, 3));
            EXPECT_EQ(normal.backColour, Rgb(200, 220, 240));
            EXPECT_EQ(normal.font.FaceName(), face.toStdString());
            EXPECT_EQ(normal.font.height, HeightFromSizeText("10", d.logicalDpiY()));
            EXPECT_EQ(normal.font.weight, 700);
            EXPECT_EQ(normal.font.italic, 1);
            EXPECT_EQ(table->GetDefaultCell(DefaultCellKind::FixedRow).font, normal.font);
            for (DefaultCellKind kind : {DefaultCellKind::FixedRow, DefaultCellKind::FixedColumn,
                                         DefaultCellKind::FixedBoth}) {
                EXPECT_EQ(table->GetDefaultCell(kind).textColour, Rgb(4, 5, 6));
                EXPECT_EQ(table->GetDefaultCell(kind).backColour, Rgb(10, 120, 10));
            }
            EXPECT_EQ(table->GetSelectionTextColour(), Rgb(7, 8, 9));
            EXPECT_EQ(table->GetSelectionBackColour(), Rgb(230, 30, 200));
            EXPECT_EQ(table->GetGridLineColour(), Rgb(40, 50, 60));
            EXPECT_EQ(table->GetLineStyle(), GRID_LINES_FLAT);
            EXPECT_EQ(table->GetScrollMode(), GRID_SCROLL_SMOOTH);  // the list is not shown
            // The columns fill the sample's width.
            int width = 0;
            for (int column = 0; column < 7; ++column)
                width += table->GetColumnWidth(column);
            // The widths must add up exactly: a division with a remainder, such as 500 pixels over
            // 7 columns (71 each, 3 left over), may leave no gap.
            EXPECT_EQ(width, sample.viewport()->width());
        }
        EXPECT_EQ(sample.GetSelectedRange().minRow, 2);
        EXPECT_EQ(sample.GetSelectedRange().maxRow, 2);
        EXPECT_EQ(sample.GetSelectedCount(), 7);
        // One pixel for each kind of background: row 0 is the header, row 3 an ordinary row and
        // row 2 the selected one.
        EXPECT_EQ(PixelOfCell(sample, 0, 2), QColor(10, 120, 10));
        EXPECT_EQ(PixelOfCell(sample, 3, 2), QColor(200, 220, 240));
        EXPECT_EQ(PixelOfCell(sample, 2, 2), QColor(230, 30, 200));
        const QRect cell = sample.GetCellRect(3, 2);
        // Sampled at half height, so that the vertical line is read and not a horizontal one at
        // the cell's bottom.
        EXPECT_EQ(sample.viewport()->grab().toImage().pixelColor(cell.right(), cell.center().y()),
                  QColor(40, 50, 60));

        // Another scroll mode changes nothing in the sample; another style rebuilds it.
        MarkSample(sample);
        QComboBox& scroll = List(d, "IDC_GRID_SCROLL");
        QTest::keyClick(&scroll, Qt::Key_Up);
        EXPECT_EQ(scroll.currentText(), "SMOOTH");
        EXPECT_FALSE(SampleRebuilt(sample));
        QComboBox& style = List(d, "IDC_GRID_STYLE");
        QTest::keyClick(&style, Qt::Key_Down);
        EXPECT_EQ(style.currentText(), "INSET");
        EXPECT_TRUE(SampleRebuilt(sample));
        EXPECT_EQ(sample.Cells().Read()->GetLineStyle(), GRID_LINES_INSET);
        QTest::keyClick(&style, Qt::Key_Escape);  // Cancel
    });
    opened = Now("%Y-%m-%d %H%M");
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Runs each of the ten swatches through a nested colour dialog, then checks the swatch, the place
// in the sample where that colour shows, and after OK the stored values.
TEST_F(VisualSettingsDlgTest, EachSwatchTakesTheColourDialogsChoiceAndShowsItWhereItBelongs) {
    using Shown = std::function<COLORREF(const CellTable&)>;
    // An empty std::function is false in a condition; it marks the three colours that the sample
    // doesn't show.
    const Shown invalidNotShown;
    const struct {
        const char* swatch;
        Shown shown;
    } cases[] = {
        {"IDC_TEXT_COLOR",
         [](const CellTable& t) { return t.GetDefaultCell(DefaultCellKind::Normal).textColour; }},
        {"IDC_BACK_COLOR",
         [](const CellTable& t) { return t.GetDefaultCell(DefaultCellKind::Normal).backColour; }},
        {"IDC_HEAD_TEXT_COLOR",
         [](const CellTable& t) { return t.GetDefaultCell(DefaultCellKind::FixedRow).textColour; }},
        {"IDC_HEAD_BACK_COLOR",
         [](const CellTable& t) { return t.GetDefaultCell(DefaultCellKind::FixedRow).backColour; }},
        {"IDC_SEL_TEXT_COLOR", [](const CellTable& t) { return t.GetSelectionTextColour(); }},
        {"IDC_SEL_BACK_COLOR", [](const CellTable& t) { return t.GetSelectionBackColour(); }},
        {"IDC_LINES_COLOR", [](const CellTable& t) { return t.GetGridLineColour(); }},
        {"IDC_INVALID_COLOR", invalidNotShown},
        {"IDC_VALIDATION_ERROR_COLOR", invalidNotShown},
        {"IDC_VALIDATION_WARNING_COLOR", invalidNotShown},
    };
    // Every colour the sample shows, to see that the invalid-rows colour is none of them.
    const auto allShown = [&](const CellTable& t) {
        std::vector<COLORREF> colours;
        for (const auto& c : cases)
            if (c.shown)
                colours.push_back(c.shown(t));
        return colours;
    };

    CVisualSettingsDlg dlg;
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& d) {
        CGridCtrl& sample = Sample(d);
        int n = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.swatch);
            CColorSwatch& swatch = Swatch(d, c.swatch);
            // Each swatch gets a colour of its own: n = 0 gives (11, 22, 33), n = 1 gives (12, 23,
            // 34). The check after OK uses the same formula with the index in kColourValues, so
            // cases must keep that order.
            const COLORREF chosen = Rgb(11 + n, 22 + n, 33 + n);
            ++n;
            const std::vector<COLORREF> before = allShown(*sample.Cells().Read());
            const COLORREF old = swatch.GetColor();
            COLORREF offered = 0;
            // The action for the nested dialog is set up before the click that opens it, because
            // the click doesn't return until the colour dialog has closed. The references it
            // captures are therefore still alive when it runs.
            WhenModal<QColorDialog>([&](QColorDialog& colours) {
                offered = RefFromQColor(colours.currentColor());
                colours.setCurrentColor(QColorFromRef(chosen));
                colours.accept();
            });
            Click(swatch);
            EXPECT_EQ(offered, old);
            EXPECT_EQ(swatch.GetColor(), chosen);
            const auto table = sample.Cells().Read();
            if (c.shown) {
                EXPECT_EQ(c.shown(*table), chosen);
            } else {
                // The sample must stay as it was, so a colour of invalid or faulty rows has not
                // leaked into any shown place.
                EXPECT_EQ(allShown(*table), before);
            }
        }
        // A cancelled choice keeps the colour and still rebuilds the sample (with the date
        // and time of now). Space on a swatch opens its colour as a click does.
        CColorSwatch& back = Swatch(d, "IDC_BACK_COLOR");
        back.setFocus();
        MarkSample(sample);
        COLORREF offered = 0;
        WhenModal<QColorDialog>([&](QColorDialog& colours) {
            offered = RefFromQColor(colours.currentColor());
            // Black is picked and then rejected, so a dialog that took the colour in spite of that
            // would fail the check for Rgb(12, 23, 34), the colour given in the loop.
            colours.setCurrentColor(Qt::black);
            colours.reject();
        });
        QTest::keyClick(&back, Qt::Key_Space);
        EXPECT_EQ(offered, back.GetColor());
        EXPECT_EQ(back.GetColor(), Rgb(12, 23, 34));
        EXPECT_TRUE(SampleRebuilt(sample));
        Click(Button(d, "IDOK"));
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    const Stored stored = ReadStored();
    for (int i = 0; i < kColours; ++i)
        EXPECT_EQ(stored.numbers.at(kColourValues[i]), Rgb(11 + i, 22 + i, 33 + i))
            << kColourValues[i];
}

// Starts from stored values other than the defaults, so that Default has something to change, and
// follows them from the controls through the sample to the stored values.
TEST_F(VisualSettingsDlgTest, DefaultThenOkStoresTheDefaultsWithALighterInvalidColour) {
    const GridSettings settings =
        DistinctGridSettings(GRID_LINES_RAISED, GRID_SCROLL_BY_CELLS, "Courier New,14,700,1");
    SaveVisualSettings(settings);

    CVisualSettingsDlg dlg;
    const SystemColours system = SystemColoursOf(dlg.palette());
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& d) {
        EXPECT_EQ(Swatch(d, "IDC_BACK_COLOR").GetColor(), settings.backColour);
        Click(Button(d, "IDC_DEFAULT"));
        EXPECT_EQ(Swatch(d, "IDC_BACK_COLOR").GetColor(), system.window);
        EXPECT_EQ(Swatch(d, "IDC_HEAD_BACK_COLOR").GetColor(), system.buttonFace);
        // COLORREF keeps red in the low byte, so 0xDCDCFA is red 250, green 220, blue 220. On
        // first opening the same swatch shows green 200 with the same red and blue.
        EXPECT_EQ(Swatch(d, "IDC_INVALID_COLOR").GetColor(), 0xDCDCFAu);
        EXPECT_EQ(List(d, "IDC_GRID_STYLE").currentText(), "FLAT");
        EXPECT_EQ(List(d, "IDC_GRID_SCROLL").currentText(), "SMOOTH");
        const auto table = Sample(d).Cells().Read();
        EXPECT_EQ(table->GetDefaultCell(DefaultCellKind::Normal).font.FaceName(), "Tahoma");
        EXPECT_EQ(table->GetDefaultCell(DefaultCellKind::Normal).backColour, system.window);
        EXPECT_EQ(table->GetLineStyle(), GRID_LINES_FLAT);
        // Default alone stores nothing.
        EXPECT_EQ(ReadStored().numbers.at("GridInvalidColor"), settings.invalidColour);
        d.accept();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    const Stored stored = ReadStored();
    EXPECT_EQ(stored.numbers.at("GridInvalidColor"), 0xDCDCFAu);
    EXPECT_EQ(stored.numbers.at("GridBackColor"), system.window);
    EXPECT_EQ(stored.numbers.at("GridSelBackColor"), 0x5C5CF0u);
    EXPECT_EQ(stored.numbers.at("GridLinesColor"), 0xC0C0C0u);
    EXPECT_EQ(stored.numbers.at("GridStyle"), 1u);
    EXPECT_EQ(stored.numbers.at("GridScroll"), 0u);
    EXPECT_EQ(stored.font, "Tahoma,8,400,0");
}

// Goes through the font dialog twice, cancelled and accepted, and checks the sample's font after
// each; what is stored must be the text form of the accepted one.
TEST_F(VisualSettingsDlgTest, SelectFontStoresTheChosenFaceSizeWeightAndItalic) {
    const QString first = Family(0), second = Family(1);
    ASSERT_FALSE(second.isEmpty()) << "the test needs two font families";
    GridSettings settings;
    settings.font = first.toStdString() + ",10,400,0";
    SaveVisualSettings(settings);

    CVisualSettingsDlg dlg;
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& d) {
        const int dpi = d.logicalDpiY();
        CGridCtrl& sample = Sample(d);
        const auto sampleFont = [&] {
            return sample.Cells().Read()->GetDefaultCell(DefaultCellKind::Normal).font;
        };
        const LogFont opened = sampleFont();

        // The font dialog opens on the sample's font; cancelled, it changes nothing.
        WhenModal<CExFontDialog>([&](CExFontDialog& fonts) {
            EXPECT_EQ(fonts.SampleLogFont(), opened);
            // Makes a change that reject() has to drop; without it the check after the click would
            // pass for a dialog that ignores Cancel.
            QTest::mouseClick(fonts.findChild<QCheckBox*>("IDC_BOLD"), Qt::LeftButton, {},
                              QPoint(5, 5));
            fonts.reject();
        });
        Click(Button(d, "IDC_SELECT_FONT"));
        EXPECT_EQ(sampleFont(), opened);

        WhenModal<CExFontDialog>([&](CExFontDialog& fonts) {
            auto* faces = fonts.findChild<CListCombo*>("IDC_FONT_NAME");
            auto* sizes = fonts.findChild<CListCombo*>("IDC_FONT_SIZE");
            // From first family, 10 points, 400, upright: one Down, 11 typed over the old size and
            // a click on each box lead to second family, 11, 700, 1.
            QTest::keyClick(&faces->Edit(), Qt::Key_Down);
            sizes->Edit().selectAll();
            QTest::keyClicks(&sizes->Edit(), "11");
            for (const char* box : {"IDC_BOLD", "IDC_ITALIC"})
                QTest::mouseClick(fonts.findChild<QCheckBox*>(box), Qt::LeftButton, {},
                                  QPoint(5, 5));
            fonts.findChild<QPushButton*>("IDOK")->click();
        });
        Click(Button(d, "IDC_SELECT_FONT"));
        const LogFont chosen = sampleFont();
        EXPECT_EQ(chosen.FaceName(), second.toStdString());
        EXPECT_EQ(chosen.height, HeightFromSizeText("11", dpi));  // -15 at 96 dpi
        EXPECT_EQ(chosen.weight, 700);
        EXPECT_EQ(chosen.italic, 1);
        d.accept();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(ReadStored().font, second.toStdString() + ",11,700,1");
}

// Runs twice because Cancel has two things to leave alone: without a key no file may appear, and
// with one the file must keep its bytes.
TEST_F(VisualSettingsDlgTest, CancelAfterChangesStoresNothing) {
    for (const bool hadKey : {false, true}) {
        SCOPED_TRACE(hadKey ? "with a key" : "without a key");
        // Both rounds share the fixture's m_config, so a file left by an earlier round is removed;
        // when there is none, remove() just returns false.
        QFile::remove(m_config.KeyFile());
        if (hadKey) {
            GridSettings settings;
            settings.backColour = Rgb(9, 9, 9);
            SaveVisualSettings(settings);
        }
        QByteArray before;
        if (hadKey) {
            QFile file(m_config.KeyFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }

        CVisualSettingsDlg dlg;
        WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& d) {
            WhenModal<QColorDialog>([](QColorDialog& colours) {
                colours.setCurrentColor(QColor(1, 2, 3));
                colours.accept();
            });
            Click(Swatch(d, "IDC_BACK_COLOR"));
            QTest::keyClick(&List(d, "IDC_GRID_STYLE"), Qt::Key_Down);
            WhenModal<CExFontDialog>([](CExFontDialog& fonts) {
                QTest::mouseClick(fonts.findChild<QCheckBox*>("IDC_ITALIC"), Qt::LeftButton, {},
                                  QPoint(5, 5));
                fonts.accept();
            });
            Click(Button(d, "IDC_SELECT_FONT"));
            Click(Button(d, "IDC_DEFAULT"));
            Click(Button(d, "IDCANCEL"));
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        if (hadKey) {
            QFile file(m_config.KeyFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(m_config.KeyFile()));
        }
    }
}

TEST_F(VisualSettingsDlgTest, KeyboardReachesEveryControl) {
    CVisualSettingsDlg dlg;
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& d) {
        // Sixteen controls in Tab order: indices 0 to 9 are the swatches, 10 and 11 the lists, 12
        // to 15 the buttons. The mnemonic table below uses these indices.
        std::vector<QWidget*> order;
        for (const char* name : kSwatchNames)
            order.push_back(&Swatch(d, name));
        for (const char* name : {"IDC_GRID_STYLE", "IDC_GRID_SCROLL"})
            order.push_back(&List(d, name));
        for (const char* name : {"IDC_SELECT_FONT", "IDC_DEFAULT", "IDOK", "IDCANCEL"})
            order.push_back(&Button(d, name));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == order.front(); }));
        // i runs up to and including the size, so the last Tab, at i = 16, expects order[0]: from
        // Cancel back to the first swatch.
        for (std::size_t i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* expected = order[i % order.size()];
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << expected->objectName().toStdString();
        }

        // Each label's mnemonic goes to its control.
        const struct {
            Qt::Key key;
            QWidget* control;
        } mnemonics[] = {
            {Qt::Key_T, order[0]}, {Qt::Key_B, order[1]}, {Qt::Key_H, order[2]},
            {Qt::Key_K, order[3]}, {Qt::Key_S, order[4]}, {Qt::Key_A, order[5]},
            {Qt::Key_L, order[6]}, {Qt::Key_I, order[7]}, {Qt::Key_E, order[8]},
            {Qt::Key_W, order[9]}, {Qt::Key_Y, order[10]}, {Qt::Key_R, order[11]},
        };
        for (const auto& m : mnemonics) {
            QTest::keyClick(QApplication::focusWidget(), m.key, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), m.control)
                << m.control->objectName().toStdString();
        }
        // Alt+F runs the font dialog.
        bool fontDialog = false;
        // Registered before the key, and the flag is polled because a button's mnemonic clicks it
        // a moment later rather than within the key event.
        WhenModal<CExFontDialog>([&](CExFontDialog&) { fontDialog = true; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fontDialog; }));
        // Enter on a list is OK.
        QTest::keyClick(&List(d, "IDC_GRID_SCROLL"), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
}

TEST(DialogLayout, TheDialogsFitTheirTextsAtTheDefaultAndALargeFont) {
    ScopedConfigHome config;
    const QFont original = QApplication::font();
    // 0 stands for the unchanged font; the dialogs are built after setFont(), so their layouts are
    // made with the font of the round.
    for (const int points : {0, 20}) {
        SCOPED_TRACE(points);
        if (points > 0) {
            QFont large = original;
            large.setPointSize(points);
            QApplication::setFont(large);
        }
        CVisualSettingsDlg settings;
        WhenModal<CVisualSettingsDlg>([](CVisualSettingsDlg& d) { ExpectNothingClipped(d); });
        settings.exec();
        CExFontDialog fonts;
        WhenModal<CExFontDialog>([](CExFontDialog& d) { ExpectNothingClipped(d); });
        fonts.exec();
    }
    // The font belongs to the application, so tests that run later in the process would get 20
    // points without this.
    QApplication::setFont(original);
}

TEST(SampleGrid, HeaderAQsoDatedNowAndANumberedRow) {
    // A fixed time instead of the clock makes the date and time texts predictable; the dialog test
    // has to accept a range.
    std::tm now{};
    // tm_year counts from 1900 and tm_mon from 0, so these become 2024 and month 03 in the text.
    now.tm_year = 2024 - 1900;
    now.tm_mon = 2;  // March
    now.tm_mday = 5;
    now.tm_hour = 7;
    now.tm_min = 9;
    const char* const expected[3][7] = {
        {"QSO", "Frequency", "Mode", "Date", "Time", "Operator", "RST"},
        {"001", "14002", "CW", "2024-03-05", "0709", "TEST", "599"},
        {"002", "", "", "", "", "", ""},
    };
    // Goes one column past either side, -1 and kSampleGridColumns, where the text must be empty.
    for (int row = 0; row < kSampleGridRows; ++row)
        for (int column = -1; column <= kSampleGridColumns; ++column) {
            // This also guards the lookup: expected has 3 rows of 7, and the conditional reads it
            // only when filled is true.
            const bool filled = row < 3 && column >= 0 && column < kSampleGridColumns;
            EXPECT_EQ(SampleGridText(row, column, now), filled ? expected[row][column] : "")
                << row << "," << column;
        }
}

}  // namespace
