// The main window scaled by two (QT_SCALE_FACTOR=2) on a screen of 1600 x 1000 pixels and on a
// smaller one beside it (tests/fixtures/app/screens-1600x1000.json): the least size is
// 800 x 600 pixels of the screen, not of the program's scaled units, and neither the least
// nor the first size is ever more than the screen has room for.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/MainDlg.h"
#include "support/ScopedEnvironment.h"

namespace {

QScreen* ScreenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// A size in the screen's own pixels.
QSize DevicePixels(QSize size, const QScreen& screen) {
    return size * screen.devicePixelRatio();
}

class MainScaledTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wide = ScreenNamed("wide");
        m_small = ScreenNamed("small");
        ASSERT_TRUE(m_wide && m_small) << "the test's screens are missing";
        ASSERT_EQ(m_wide->devicePixelRatio(), 2.0);
        ASSERT_EQ(DevicePixels(m_wide->availableGeometry().size(), *m_wide), QSize(1600, 1000));
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    QScreen* m_wide = nullptr;
    QScreen* m_small = nullptr;
};

TEST_F(MainScaledTest, AFirstStartFitsTheScreenAndTheLeastSizeIs800By600ScreenPixels) {
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_EQ(dlg.screen(), m_wide);
    const QRect room = m_wide->availableGeometry();
    EXPECT_EQ(DevicePixels(dlg.minimumSize(), *m_wide), QSize(800, 600));
    EXPECT_LE(dlg.frameGeometry().width(), room.width());
    EXPECT_LE(dlg.frameGeometry().height(), room.height());
    dlg.resize(100, 100);
    EXPECT_EQ(DevicePixels(dlg.size(), *m_wide), QSize(800, 600));
}

TEST_F(MainScaledTest, OnAScreenSmallerThanTheLeastSizeTheWindowTakesTheScreensRoom) {
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.windowHandle()->setScreen(m_small);
    dlg.move(m_small->availableGeometry().topLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.screen() == m_small; }));
    const QSize room = m_small->availableGeometry().size();
    EXPECT_LE(dlg.minimumWidth(), room.width());
    EXPECT_LE(dlg.minimumHeight(), room.height());
    EXPECT_LE(dlg.frameGeometry().width(), room.width());
    EXPECT_LE(dlg.frameGeometry().height(), room.height());
}

}  // namespace
