// The About box, its link labels and the icon resources.
#include <gtest/gtest.h>

#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QLabel>
#include <QTest>

#include "support/ModalDialogs.h"
#include "app/AboutDlg.h"
#include "app/MainDlg.h"
#include "app/AppIcon.h"
#include "app/LinkLabel.h"
#include "resource.h"

namespace {

// Receives what QDesktopServices::openUrl would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each handler is registered for the whole process and found by slot name at run time, which
    // is why the class needs Q_OBJECT, the public slot and the moc include at the end of the file.
    UrlCatcher() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    // Gives each scheme back before the object dies, so that a later openUrl is not directed at a
    // destroyed receiver.
    ~UrlCatcher() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // The list needs "file" because the documentation link leads to a local README; without it
    // that click would start a desktop program.
    static constexpr const char* kSchemes[] = {"https", "http", "mailto", "file"};
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

TEST(AboutDlg, ShowsNameBuildNoticeAndLinks) {
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "About Tallyscope");
    EXPECT_EQ(dlg.size(), QSize(348, 197));

    auto* build = dlg.findChild<QLabel*>("build");
    ASSERT_TRUE(build);
    EXPECT_EQ(build->text(), "Tallyscope  build 24.0630");
    EXPECT_TRUE(build->font().bold());
    auto* notice = dlg.findChild<QLabel*>("notice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), CAboutDlg::NoticeText(QDate::currentDate().year()));
    auto* icon = dlg.findChild<QLabel*>("icon");
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->pixmap().isNull());

}

// Run from the window menu as a user does, inside its own exec(): each link is clicked and
// leads to the program's README (found beside the program, or in the source tree that built
// these tests) or to the ADIF site.
TEST(AboutDlg, ItsLinksLeadToTheDocumentationAndTheAdifSite) {
    // Must exist before the first click, or the links would leave the test for the real desktop.
    UrlCatcher catcher;
    CMainDlg window({"tallyscope"});
    ASSERT_TRUE(window.Create());
    QStringList texts, toolTips;
    bool shown = false;
    // Armed before the menu action is triggered, because the trigger does not return until the box
    // has closed. The accept() at the end of the lambda is what closes it.
    WhenModal<CAboutDlg>([&](CAboutDlg& about) {
        shown = true;
        for (CLinkLabel* link : about.findChildren<CLinkLabel*>()) {
            texts << link->text();
            toolTips << link->toolTip();
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        }
        about.accept();
    });
    // The entry is picked by the command id in its data, so its caption may change without
    // touching this test.
    for (QAction* action : window.WindowMenu().actions())
        if (action->data().toInt() == IDM_ABOUTBOX)
            action->trigger();
    // Tells a box that did not open apart from a box with wrong links, which the list comparisons
    // below would report in the same way.
    ASSERT_TRUE(shown);
    EXPECT_EQ(texts, QStringList({"Tallyscope documentation", "adif.org"}));
    EXPECT_EQ(toolTips, QStringList({"Home", "Home"}));
    // An assertion that ends the test, since the checks below index both entries. They stand in
    // click order: the documentation first, the ADIF site second.
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_TRUE(catcher.opened[0].isLocalFile());
    EXPECT_EQ(catcher.opened[0].fileName(), "README.md");
    EXPECT_TRUE(QFileInfo(catcher.opened[0].toLocalFile()).isFile());
    EXPECT_EQ(catcher.opened[1], QUrl("https://adif.org"));
}

// The year has a lower bound of 2023: 2031 is shown as 2031, while 2019, as from a clock set
// wrong, is shown as 2023.
TEST(AboutDlg, NoticeCarriesTheCurrentYearFrom2023On) {
    EXPECT_TRUE(CAboutDlg::NoticeText(2031).contains("2031"));
    EXPECT_TRUE(CAboutDlg::NoticeText(2023).contains("2023"));
    EXPECT_TRUE(CAboutDlg::NoticeText(2019).contains("2023"));
    EXPECT_FALSE(CAboutDlg::NoticeText(2019).contains("2019"));
}

TEST(LinkLabel, HandCursorUnderlineOnHoverAndOpensItsAddress) {
    UrlCatcher catcher;
    CLinkLabel link("www.example.org", QUrl("https://www.example.org/"), "Home");
    link.setGeometry(300, 300, 120, 20);  // away from the pointer
    // With the pointer at the origin no real enter event reaches the label, which would underline
    // it before the check for the plain font.
    QCursor::setPos(0, 0);
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(link.font().underline());

    // Hover is simulated by sending the events straight to the label, so the result does not hang
    // on where the window system has the pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.font().underline());

    // Taken before the click, when the text still has the palette's Link colour; the click must
    // change it to LinkVisited.
    const QColor unvisited = link.palette().color(QPalette::WindowText);
    EXPECT_EQ(unvisited, link.palette().color(QPalette::Link));
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl("https://www.example.org/"));
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(link.palette().color(QPalette::WindowText),
              link.palette().color(QPalette::LinkVisited));

    // A right click or a release outside the label opens nothing.
    QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(5, 5));
    // The release at x = 500 lies beyond the label's width of 120, so the press inside is not
    // enough to count as a click.
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(catcher.opened.size(), 1);
}

TEST(AppIcon, IconsComeInTheirSizes) {
    const QIcon program = LoadAppIcon(IDR_MAINFRAME);
    ASSERT_FALSE(program.isNull());
    for (int size : {16, 32, 48, 256})
        EXPECT_TRUE(program.availableSizes().contains(QSize(size, size))) << size;
    const QIcon about = LoadAppIcon(IDI_ABOUT);
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(about.availableSizes().contains(QSize(32, 32)));
    // An id without an icon gives a null icon, which callers can test for.
    EXPECT_TRUE(LoadAppIcon(999).isNull());
}

}  // namespace

#include "test_about_dlg.moc"
