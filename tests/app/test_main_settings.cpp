// The main window's Visual Settings command: Ctrl+W and the Settings button run the dialog;
// after OK the grid takes the new look at once, after Cancel nothing changes.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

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
#include "ui/VisualSettingsDlg.h"

namespace {

class MainSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.show();
        m_dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dlg));
        m_dlg.Grid().setFocus();
    }

    // A normal cell's pixel as the grid paints it now.
    QColor NormalCellPixel() {
        CGridCtrl& grid = m_dlg.Grid();
        const QRect cell = grid.GetCellRect(3, 2);
        return grid.viewport()->grab().toImage().pixelColor(cell.center());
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
    CMainDlg m_dlg{{"tallyscope"}};
};

TEST_F(MainSettingsTest, CtrlWRunsTheDialogAndOkRestylesTheGridAtOnce) {
    const QColor back(10, 200, 30);
    bool ran = false;
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& settings) {
        ran = true;
        ChangeBackAndStyle(settings, back);
        settings.findChild<QPushButton*>("IDOK")->click();
    });
    QTest::keyClick(&m_dlg.Grid(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(ran);

    EXPECT_EQ(NormalCellPixel(), back);
    const QRect cell = m_dlg.Grid().GetCellRect(3, 2);
    EXPECT_EQ(m_dlg.Grid().viewport()->grab().toImage().pixelColor(cell.right(), cell.center().y()),
              back);  // no lines
    {
        const auto table = m_dlg.Grid().Cells().Read();
        EXPECT_EQ(table->GetDefaultCell(DefaultCellKind::Normal).backColour, RefFromQColor(back));
        EXPECT_EQ(table->GetLineStyle(), GRID_LINES_NONE);
    }
    EXPECT_EQ(m_dlg.GridBack(), RefFromQColor(back));
    EXPECT_TRUE(QFileInfo::exists(m_config.KeyFile()));
}

TEST_F(MainSettingsTest, TheSettingsButtonRunsItTooAndCancelChangesNothing) {
    const QColor before = NormalCellPixel();
    const COLORREF gridBack = m_dlg.GridBack();
    QAction* button = nullptr;
    for (QAction* action : m_dlg.ToolBar().actions())
        if (action->data().toInt() == ID_VISUAL_SETTINGS)
            button = action;
    ASSERT_TRUE(button);

    bool ran = false;
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& settings) {
        ran = true;
        ChangeBackAndStyle(settings, QColor(1, 2, 3));
        QTest::keyClick(&settings, Qt::Key_Escape);
    });
    button->trigger();
    ASSERT_TRUE(ran);

    EXPECT_EQ(NormalCellPixel(), before);
    EXPECT_EQ(m_dlg.Grid().Cells().Read()->GetLineStyle(), GRID_LINES_FLAT);
    EXPECT_EQ(m_dlg.GridBack(), gridBack);
    EXPECT_FALSE(QFileInfo::exists(m_config.KeyFile()));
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

    const QColor back(10, 200, 30);
    WhenModal<CVisualSettingsDlg>([&](CVisualSettingsDlg& settings) {
        ChangeBackAndStyle(settings, back);
        settings.findChild<QPushButton*>("IDOK")->click();
    });
    CMessageBox::Reset();
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::keyClick(&m_dlg.Grid(), Qt::Key_W, Qt::ControlModifier);

    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(NormalCellPixel(), back);
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    const CMessageBox::Record& told = CMessageBox::Records().front();
    EXPECT_EQ(told.icon, QMessageBox::Warning);
    EXPECT_TRUE(told.text.startsWith("The settings could not be saved")) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains("No space left on device")) << told.text.toStdString();

    m_dlg.reject();
    EXPECT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(ReadFile(file), before);
    CMessageBox::Reset();
}

}  // namespace
