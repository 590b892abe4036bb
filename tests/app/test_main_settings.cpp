// The main window's Visual Settings command: Ctrl+W and the Settings button run the dialog;
// after OK the grid takes the new look at once, after Cancel nothing changes.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "support/ModalDialogs.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "support/ScopedEnvironment.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "settings/RegistryKey.h"
#include "grid/QtConversions.h"
#include "resource.h"
#include "ui/ColorSwatch.h"
#include "ui/ExFontDialog.h"
#include "ui/ListCombo.h"
#include "ui/VisualSettingsDlg.h"

namespace {

// A shown and active window without a log, with a key and a data folder of its own.
class MainSettingsTest : public ::testing::Test {
protected:
    static void Show(CMainDlg& dlg) {
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.Grid().setFocus();
    }

    // A normal cell's pixel as the grid paints it now, and the pixel on its right edge, where
    // a line would be.
    static QColor NormalCellPixel(CMainDlg& dlg, bool rightEdge = false) {
        CGridCtrl& grid = dlg.Grid();
        const QRect cell = grid.GetCellRect(3, 2);
        const QPoint at = rightEdge ? QPoint(cell.right(), cell.center().y()) : cell.center();
        return grid.viewport()->grab().toImage().pixelColor(at);
    }

    // In the running settings dialog: a new back colour and the "NONE" style.
    static void ChangeBackAndStyle(CVisualSettingsDlg& settings, const QColor& back) {
        WhenModal<QColorDialog>([back](QColorDialog& colours) {
            colours.setCurrentColor(back);
            colours.accept();
        });
        auto* swatch = settings.findChild<CColorSwatch*>("IDC_BACK_COLOR");
        QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
        auto* style = settings.findChild<QComboBox*>("IDC_GRID_STYLE");
        QTest::keyClick(style, Qt::Key_Up);
        EXPECT_EQ(style->currentText(), "NONE");
    }

    ScopedConfigHome m_config;
    QTemporaryDir m_data;
    ScopedEnvVar m_dataHome{"XDG_DATA_HOME", QFile::encodeName(m_data.path())};
};

// Ctrl+W and the Settings button both run the dialog; after OK the grid takes the new look at
// once and the key holds it, after Cancel (Escape) nothing changes.
TEST_F(MainSettingsTest, CtrlWAndTheButtonRunTheDialogOkRestylesTheGridAtOnceCancelChangesNothing) {
    for (const bool byButton : {false, true}) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(byButton ? "the button" : "Ctrl+W") + (ok ? ", OK" : ", Cancel"));
            QFile::remove(m_config.KeyFile());
            CMainDlg dlg({"tallyscope"});
            Show(dlg);
            const QColor before = NormalCellPixel(dlg);
            const COLORREF gridBack = dlg.GridBack();
            const QColor back = ok ? QColor(10, 200, 30) : QColor(1, 2, 3);
            bool ran = false;
            WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& settings) {
                ran = true;
                ChangeBackAndStyle(settings, back);
                if (ok)
                    settings.findChild<QPushButton*>("IDOK")->click();
                else
                    QTest::keyClick(&settings, Qt::Key_Escape);
            });
            if (byButton) {
                QAction* button = nullptr;
                for (QAction* action : dlg.ToolBar().actions())
                    if (action->data().toInt() == ID_VISUAL_SETTINGS)
                        button = action;
                ASSERT_TRUE(button);
                button->trigger();
            } else {
                QTest::keyClick(&dlg.Grid(), Qt::Key_W, Qt::ControlModifier);
            }
            ASSERT_TRUE(ran);

            const auto table = dlg.Grid().Cells().Read();
            if (ok) {
                EXPECT_EQ(NormalCellPixel(dlg), back);
                EXPECT_EQ(NormalCellPixel(dlg, true), back);  // no lines
                EXPECT_EQ(table->GetDefaultCell(DefaultCellKind::Normal).backColour,
                          RefFromQColor(back));
                EXPECT_EQ(table->GetLineStyle(), GRID_LINES_NONE);
                EXPECT_EQ(dlg.GridBack(), RefFromQColor(back));
            } else {
                EXPECT_EQ(NormalCellPixel(dlg), before);
                EXPECT_EQ(table->GetLineStyle(), GRID_LINES_FLAT);
                EXPECT_EQ(dlg.GridBack(), gridBack);
            }
            EXPECT_EQ(QFileInfo::exists(m_config.KeyFile()), ok);
        }
    }
}

// After OK with another font the columns are fitted to the texts in that font, as a load
// fits them: the same widths as a reload then gives, not the widths of the old font (which cut
// nearly every text of a larger one). A change of colour alone leaves the widths alone.
TEST(MainSettings, AnotherFontFitsTheColumnsAsALoadDoes) {
    ScopedConfigHome config;
    ScopedDataHome data;
    CMainDlg dlg({"tallyscope", std::string(TALLYSCOPE_FIXTURES) + "/app/two_qsos.adi"});
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.IsLogLoaded());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const auto widths = [&] {
        QApplication::processEvents();  // a fit waits for the grid to draw
        std::vector<int> found;
        const auto table = dlg.Grid().Cells().Read();
        for (int c = 0; c < table->GetColumnCount(); ++c)
            found.push_back(table->GetColumnWidth(c));
        return found;
    };
    const auto settle = [&] {
        QTest::qWait(50);
        return widths();
    };
    // Widths of a user's own: a colour change keeps them.
    dlg.Grid().Cells().Write()->SetColumnWidth(2, 33);
    const std::vector<int> ownWidths = settle();
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& settings) {
        WhenModal<QColorDialog>([](QColorDialog& colours) {
            colours.setCurrentColor(QColor(10, 200, 30));
            colours.accept();
        });
        auto* swatch = settings.findChild<CColorSwatch*>("IDC_BACK_COLOR");
        QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
        settings.findChild<QPushButton*>("IDOK")->click();
    });
    dlg.OnCommand(ID_VISUAL_SETTINGS);
    EXPECT_EQ(settle(), ownWidths);

    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& settings) {
        WhenModal<CExFontDialog>([](CExFontDialog& fonts) {
            auto* sizes = fonts.findChild<CListCombo*>("IDC_FONT_SIZE");
            sizes->Edit().selectAll();
            QTest::keyClicks(&sizes->Edit(), "20");
            fonts.findChild<QPushButton*>("IDOK")->click();
        });
        QTest::mouseClick(settings.findChild<QPushButton*>("IDC_SELECT_FONT"), Qt::LeftButton);
        settings.findChild<QPushButton*>("IDOK")->click();
    });
    dlg.OnCommand(ID_VISUAL_SETTINGS);
    const std::vector<int> fitted = settle();
    dlg.OnCommand(ID_ADIF_RELOAD);
    const std::vector<int> reloaded = settle();
    EXPECT_EQ(fitted, reloaded);
    EXPECT_GT(reloaded[0], ownWidths[0]);  // "Line" in the larger font
}

// OK on a full disk: the settings file keeps every line it had, the grid takes the new look
// for this run anyway, and the user hears once why the settings were not saved: closing the
// window, whose placement cannot be stored either, says nothing more.
TEST_F(MainSettingsTest, OkOnAFullDiskKeepsTheSettingsFileAndSaysWhyOnce) {
    SmallFileSystem disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.SkipReason();
    ScopedEnvVar xdg("XDG_CONFIG_HOME", QFile::encodeName(disk.Path()));
    const QString file = RegistryKey::FilePathOf(kTallyscopeKey);
    const QByteArray before = "; my own notes\nGridStyle=dword:00000000\n";
    ASSERT_TRUE(WriteFile(file, before));
    ASSERT_TRUE(disk.FillUp());
    CMainDlg dlg({"tallyscope"});
    Show(dlg);

    const QColor back(10, 200, 30);
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& settings) {
        ChangeBackAndStyle(settings, back);
        settings.findChild<QPushButton*>("IDOK")->click();
    });
    CMessageBox::Reset();
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::keyClick(&dlg.Grid(), Qt::Key_W, Qt::ControlModifier);

    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(NormalCellPixel(dlg), back);
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    const CMessageBox::Record& told = CMessageBox::Records().front();
    EXPECT_EQ(told.icon, QMessageBox::Warning);
    EXPECT_TRUE(told.text.startsWith("The settings could not be saved")) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains("No space left on device")) << told.text.toStdString();

    dlg.reject();
    EXPECT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(ReadFile(file), before);
    CMessageBox::Reset();
}

}  // namespace
