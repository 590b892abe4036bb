// The main window on the offscreen platform: creation, layout, shortcuts, window menu, stored
// placement, status texts, the command line and the grid's look on a first start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <climits>
#include <functional>
#include <thread>

#include "support/StoredSettings.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/ShowsImage.h"
#include "app/AboutDlg.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "grid/QtConversions.h"
#include "resource.h"
#include "settings/RegistryKey.h"

namespace {

// Keeps the commands it receives; OK and Cancel still end the window.
class RecordingMainDlg : public CMainDlg {
public:
    using CMainDlg::CMainDlg;
    // Commands in the order they arrive. Tests clear it before each action and compare it with a
    // one-element vector, so a command sent twice fails just like a wrong one.
    std::vector<int> ids;
    // Every other id is recorded and goes no further, so a click on Open or Settings starts no
    // chooser or dialog that would block the test. OK and Cancel still reach the base class
    // because they are what ends the window.
    void OnCommand(int id) override {
        ids.push_back(id);
        if (id == IDOK || id == IDCANCEL)
            CMainDlg::OnCommand(id);
    }
};

// Makes the toolbar step of Create() fail through the virtual LoadToolBar(), so a test can see
// what Create() leaves undone after it.
class FailingToolBarDlg : public CMainDlg {
public:
    using CMainDlg::CMainDlg;

protected:
    bool LoadToolBar() override { return false; }
};

// Each test starts without a key and with an empty data folder of its own.
class MainDlgTest : public ::testing::Test {
protected:
    // Both environments are fixture members, so they outlive the windows, which are locals of the
    // test bodies. A window that stores its placement while closing still writes into the test's
    // own folders.
    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    // A command line of just the program name: Create() finds no file to load and the grid stays
    // empty.
    std::vector<std::string> m_noFile{"tallyscope"};
};

// Returns false and leaves `value` alone when the key or the value is missing, which is how tests
// tell "not stored" from a stored 0. Numbers are kept as unsigned 32 bits and cast back to signed,
// so a side of -8, stored as 4294967288, reads as -8 again.
bool ReadValue(const char* name, std::int32_t& value) {
    RegistryKey key;
    std::uint32_t v = 0;
    if (!key.Open(kTallyscopeKey) || !key.QueryDWordValue(name, v))
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Finds an entry by the command id in its data, not by its text. Separators are skipped since they
// carry no command. The result is null for an id that is not in the menu, and the callers use it
// directly, so pass just ids the menu holds.
QAction* MenuAction(CMainDlg& dlg, int id) {
    for (QAction* action : dlg.WindowMenu().actions())
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    return nullptr;
}

// Reads the hint on the widget itself. It can differ from dlg.IsOnTop(): with OnTop stored but no
// complete rectangle, the flag is on while this hint is off.
bool StaysOnTop(const QWidget& w) {
    return w.windowFlags() & Qt::WindowStaysOnTopHint;
}

// Names, ids, tool tips and enabled states are compared in toolbar order, so moving, adding or
// renaming a button means changing this table and the layout string below.
TEST_F(MainDlgTest, ToolbarHoldsTheNineCommandsWithTheLogOnesDisabled) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.windowTitle(), "Tallyscope");
    EXPECT_FALSE(dlg.windowIcon().isNull());
    const struct {
        const char* name;
        int id;
        const char* toolTip;
        bool enabled;
    } expected[] = {
        {"ID_ADIF_OPEN", 37700, "Open an existing ADIF file", true},
        {"ID_ADIF_RELOAD", 37702, "Reload the opened ADIF file", false},
        {"ID_ADIF_FIND", 37703, "Find QSO details", false},
        {"ID_ADIF_CHECK", 37704, "Check the opened ADIF file", false},
        {"ID_ADIF_VALIDATE", 37712,
         "Validate the opened ADIF file against the ADIF standard and the chosen services", false},
        {"ID_ADIF_STATISTICS", 37705, "Statistics", false},
        {"ID_ADIF_CHARTS", 37710,
         "Charts of the log: QSOs per band, mode, year and month, and DXCC per band", false},
        {"ID_VISUAL_SETTINGS", 32000, "Settings", true},
        {"ID_ADIF_RECASTER", 37706, "Open the current ADIF file in Recaster", false},
    };
    QList<QAction*> buttons;
    QString layout;
    // Builds a picture of the toolbar, B for a button and | for a separator, and gathers the
    // buttons without the separators so that their indexes match the table.
    for (QAction* action : dlg.ToolBar().actions()) {
        layout += action->isSeparator() ? "|" : "B";
        if (!action->isSeparator())
            buttons.append(action);
    }
    EXPECT_EQ(layout, "BB|B|BBBB|B|B");
    // Has to stop the test when it fails: the loop below indexes `expected` with the button's
    // position and would run past its end if there were more buttons.
    ASSERT_EQ(buttons.size(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->objectName(), expected[i].name);
        EXPECT_EQ(buttons[i]->data().toInt(), expected[i].id);
        EXPECT_EQ(buttons[i]->toolTip(), expected[i].toolTip);
        EXPECT_EQ(buttons[i]->isEnabled(), expected[i].enabled) << expected[i].name;
    }
    EXPECT_TRUE(dlg.findChild<CGridCtrl*>("IDC_GRID"));
    EXPECT_TRUE(dlg.findChild<QLabel*>("IDC_INFO"));
}

TEST_F(MainDlgTest, LogButtonsShowGreyImagesUntilALoadAndTheOthersSendTheirCommands) {
    // Compares what the button paints with the image at the same index in one of the toolbar's
    // image lists. The index counts buttons and not separators, so Settings is 7 although
    // separators come before it.
    const auto showsList = [](CMainDlg& dlg, int index, int list) {
        QWidget* button = dlg.ToolBar().widgetForAction(dlg.ToolBar().Buttons()[index]);
        return ShowsImage(*button, dlg.ToolBar().Images().GetList(list)[index]);
    };
    // In toolbar order: Open (0) and Settings (7) work without a log, the other seven need one.
    const bool needsLog[] = {false, true, true, true, true, true, true, false, true};
    {
        // The recording window is used here because the clicks below would otherwise open real
        // dialogs. The block ends it before the second window is made.
        RecordingMainDlg dlg(m_noFile);
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        for (int i = 0; i < static_cast<int>(std::size(needsLog)); ++i) {
            const int list = needsLog[i] ? ToolBarImageSet::DisabledList
                                         : ToolBarImageSet::NormalList;
            EXPECT_TRUE(showsList(dlg, i, list)) << i;
        }
        const struct {
            int index;
            int id;
        } clicks[] = {{0, ID_ADIF_OPEN}, {7, ID_VISUAL_SETTINGS}};
        for (const auto& click : clicks) {
            dlg.ids.clear();
            QTest::mouseClick(dlg.ToolBar().widgetForAction(dlg.ToolBar().Buttons()[click.index]),
                              Qt::LeftButton);
            // The whole vector is compared, so each click must send its own id exactly once.
            EXPECT_EQ(dlg.ids, std::vector<int>{click.id});
        }
    }
    // A plain CMainDlg with a file on its command line: Create() itself loads the log, so the
    // buttons must already have their normal images when the window is first shown.
    CMainDlg dlg({"tallyscope", QString(TALLYSCOPE_FIXTURES).toStdString() + "/app/two_qsos.adi"});
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.IsLogLoaded());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (int i = 0; i < static_cast<int>(std::size(needsLog)); ++i)
        EXPECT_TRUE(showsList(dlg, i, ToolBarImageSet::NormalList)) << i;
}

TEST_F(MainDlgTest, AToolbarThatCannotLoadEndsTheCreation) {
    // A file is named on purpose: FilePath() staying empty below shows that Create() gave up
    // before it took over the command line.
    FailingToolBarDlg dlg({"tallyscope", "log.adi"});
    EXPECT_FALSE(dlg.Create());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.ProgramDirectory().empty());  // no set-up ran
    EXPECT_TRUE(dlg.FilePath().empty());
}

TEST_F(MainDlgTest, SetsTheMainGridUp) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    const auto cells = dlg.Grid().Cells().Read();
    EXPECT_EQ(cells->GetColumnCount(), 15);
    // The 26 rows include the fixed header row, so an empty grid offers 25 rows below it.
    EXPECT_EQ(cells->GetRowCount(), 26);
    EXPECT_EQ(cells->GetFixedRowCount(), 1);
    EXPECT_EQ(cells->GetFixedColumnCount(), 0);
    const GridFlags& flags = dlg.Grid().GetFlags();
    EXPECT_FALSE(flags.headerSelection);
    EXPECT_FALSE(flags.fullRowMode);
    EXPECT_FALSE(flags.singleRowSelection);
    EXPECT_TRUE(flags.titleTips);
    EXPECT_TRUE(flags.headerSort);
}

TEST_F(MainDlgTest, LaysTheControlsOutAndRefusesSizesBelowTheMinimum) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The expected places follow from the client size. At 879 x 600 the toolbar is 873 wide and 43
    // high, the grid is 875 x 555 at (2, 43), which leaves 2 pixels at the right and at the
    // bottom, and the info text starts at x = 627, over the toolbar's right end.
    const auto expectLayout = [&](int cx, int cy) {
        EXPECT_EQ(dlg.size(), QSize(cx, cy));
        EXPECT_EQ(dlg.ToolBar().geometry(), QRect(2, 0, cx - 6, 43));
        EXPECT_EQ(dlg.Grid().geometry(), QRect(2, 43, cx - 4, cy - 45));
        EXPECT_EQ(dlg.findChild<QLabel*>("IDC_INFO")->geometry(), QRect(cx - 252, 10, 250, 24));
    };
    expectLayout(879, 600);  // the template's width; its height is below the minimum
    dlg.resize(1000, 700);
    expectLayout(1000, 700);
    QTest::qWait(150);  // the re-layout timer lays out the same way
    expectLayout(1000, 700);

    EXPECT_EQ(dlg.minimumSize(), QSize(800, 600));
    // Both sides are below the minimum, so Qt raises the size to 800 x 600 and the layout must
    // follow the raised size, not the one asked for.
    dlg.resize(500, 400);
    expectLayout(800, 600);
}

// A column dragged narrower than a few pixels is hidden, and the divider where it lies drags it
// back (just left of it, the divider still resizes the column before). A double-click on a
// divider fits the column to its left to its texts.
TEST_F(MainDlgTest, AColumnDraggedAwayComesBackByItsDivider) {
    CMainDlg dlg({"tallyscope", QString(TALLYSCOPE_FIXTURES).toStdString() + "/app/two_qsos.adi"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CGridCtrl& grid = dlg.Grid();
    QWidget* view = grid.viewport();
    // Reads the width anew at each call and gives the read access back on return, so none is held
    // while a drag changes the widths.
    const auto width = [&](int column) { return grid.Cells().Read()->GetColumnWidth(column); };
    // Presses, moves in two steps and releases, as a hand would. The grid sees a move on the way
    // as well as the final one, and the release falls on the same point as the last move.
    const auto drag = [&](QPoint from, int dx) {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + QPoint(dx / 2, 0));
        QTest::mouseMove(view, from + QPoint(dx, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(dx, 0));
    };
    const int headerY = grid.GetCellRect(0, 2).center().y();
    // The last pixel of the column's header cell. It is worked out at each call, because every
    // drag moves the dividers to its right.
    const auto divider = [&](int column) {
        return QPoint(grid.GetCellRect(0, column).right(), headerY);
    };
    const int callWidth = width(1);
    const int dateWidth = width(2);
    ASSERT_GT(dateWidth, 20);

    // Taken before column 2 is hidden. Column 1 keeps its width, so this is still the place where
    // the hidden column lies afterwards.
    const QPoint hiddenAt = divider(1);
    drag(divider(2), -(dateWidth - 3));  // 3 pixels left: too few to see or to grab
    EXPECT_EQ(width(2), 0);
    EXPECT_EQ(width(1), callWidth);

    // The drag starts from a width of 0, so moving 40 pixels gives exactly 40. Column 1 must not
    // change, although its own divider is at the same spot.
    drag(hiddenAt, 40);
    EXPECT_EQ(width(2), 40);
    EXPECT_EQ(width(1), callWidth);
    // Two pixels to the left the same movement belongs to column 1, so it shrinks by 10 and the
    // column that just came back keeps its 40.
    drag(divider(1) - QPoint(2, 0), -10);  // just left of the divider: the column before
    EXPECT_EQ(width(1), callWidth - 10);
    EXPECT_EQ(width(2), 40);

    // 40 - 40 leaves nothing, so the column is hidden again. The double-click below means
    // something just from this state, hence the ASSERT.
    drag(divider(2), -40);
    ASSERT_EQ(width(2), 0);
    // One pixel right of column 1's divider is on the hidden column's side, so the double-click
    // fits column 2 and leaves column 1 as it is.
    QTest::mouseDClick(view, Qt::LeftButton, {}, divider(1) + QPoint(1, 0));
    EXPECT_GT(width(2), 20);  // fitted to "QSO_DATE" and its dates
    EXPECT_EQ(width(1), callWidth - 10);
    const int fitted = width(2);
    // Widened by 30 first, so that the second double-click has something to undo. Coming back to
    // `fitted` shows that the fit depends on the texts and not on the width before it.
    drag(divider(2), 30);
    QTest::mouseDClick(view, Qt::LeftButton, {}, divider(2));
    EXPECT_EQ(width(2), fitted);
}

TEST_F(MainDlgTest, EachShortcutSendsItsCommandWhileTheButtonsAreDisabled) {
    RecordingMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The keys are sent to the grid, where the focus usually is, so this also shows that the grid
    // does not keep these combinations for itself.
    dlg.Grid().setFocus();
    const struct {
        Qt::Key key;
        int id;
    } shortcuts[] = {
        {Qt::Key_O, ID_ADIF_OPEN},       {Qt::Key_R, ID_ADIF_RELOAD},
        {Qt::Key_F, ID_ADIF_FIND},       {Qt::Key_D, ID_ADIF_CHECK},
        {Qt::Key_T, ID_ADIF_STATISTICS}, {Qt::Key_W, ID_VISUAL_SETTINGS},
        {Qt::Key_G, ID_ADIF_RECASTER},
    };
    for (const auto& s : shortcuts) {
        dlg.ids.clear();
        QTest::keyClick(&dlg.Grid(), s.key, Qt::ControlModifier);
        // No log is loaded, so most of these buttons are disabled, yet each shortcut must reach
        // OnCommand() once. A command that needs a log therefore can't rely on its button's state
        // to keep it from being called.
        EXPECT_EQ(dlg.ids, std::vector<int>{s.id}) << s.id;
    }
    dlg.ids.clear();
    QTest::keyClick(&dlg.Grid(), Qt::Key_O);  // without Ctrl: no command
    EXPECT_TRUE(dlg.ids.empty());
}

TEST_F(MainDlgTest, OpenTakesTheChosenFileAsTheCurrentOne) {
    const QString file = QString(TALLYSCOPE_FIXTURES) + "/app/two_qsos.adi";
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    QStringList filters;
    // The handler is set up before OnCommand(), because the chooser is modal and the test gets no
    // turn of its own until it closes.
    WhenModal<QFileDialog>([&](QFileDialog& chooser) {
        filters = chooser.nameFilters();
        // Typed as a person would: selectFile() leaves a focused name field alone.
        auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setText(file);
        // accept() is protected in QFileDialog, so it is called by name through the meta object.
        // It takes the path typed above as the choice.
        QMetaObject::invokeMethod(&chooser, "accept");
    });
    dlg.OnCommand(ID_ADIF_OPEN);
    EXPECT_EQ(filters, QStringList({"ADIF files (*.adi *.adif)", "All files (*)"}));
    // The path is kept as bytes in the file system's encoding and made absolute, so the expected
    // value goes through the same conversion.
    EXPECT_EQ(dlg.FilePath(), QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());

    WhenModal<QFileDialog>([](QFileDialog&) {});  // cancelled: nothing changes
    dlg.OnCommand(ID_ADIF_OPEN);
    EXPECT_EQ(dlg.FilePath(), QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
}

TEST_F(MainDlgTest, CommandLineNamesTheFileAndTheFoldersAreFound) {
    {
        QTemporaryDir logs;
        const QString log = logs.filePath("my log.adi");
        ASSERT_TRUE(QFile::copy(QString(TALLYSCOPE_FIXTURES) + "/app/two_qsos.adi", log));
        const std::string folder = QFile::encodeName(logs.path()).toStdString();
        // A quoted path with a blank, split over two arguments with one quote in each. Joined with
        // a blank and stripped of the quotes they give `folder`/my log.adi again.
        CMainDlg dlg({"/usr/bin/tallyscope", "\"" + folder + "/my", "log.adi\""});
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.FilePath(), folder + "/my log.adi");
        EXPECT_TRUE(dlg.IsLogLoaded());
        // The first argument says /usr/bin, but the folder expected is the one that holds this
        // test program, so the program folder does not come from the command line.
        EXPECT_TRUE(QFileInfo(QFile::decodeName(dlg.ProgramDirectory().c_str()) + "/test_main_dlg")
                        .isFile());
        EXPECT_EQ(dlg.DataDirectory(),
                  QFile::encodeName(m_data.FilePath("Fieldmark")).toStdString());
        // The data folder starts out empty, so the directory found here was made during Create().
        EXPECT_TRUE(QFileInfo(m_data.FilePath("Fieldmark")).isDir());
    }
    // An empty pair of quotes and a blank name no file, so the path must end up empty and not as
    // quotes or spaces.
    CMainDlg dlg({"tallyscope", "\"\"", " "});
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.FilePath(), "");
}

TEST_F(MainDlgTest, WindowMenuHoldsItsEntriesAndOpensFromTheToolbar) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QStringList entries;
    for (QAction* action : dlg.WindowMenu().actions())
        entries << (action->isSeparator() ? "-" : action->text());
    // The shortcuts are part of the texts, after a tab. The order matters to the keyboard test
    // further down, which counts on where On Top stands.
    EXPECT_EQ(entries, QStringList({"Export…\tCtrl+S", "-", "On Top", "Reset Position", "-",
                                    "Problems\tF12", "-",
                                    "About Tallyscope"}));
    EXPECT_TRUE(MenuAction(dlg, IDM_ON_TOP)->isCheckable());
    EXPECT_TRUE(MenuAction(dlg, IDM_PROBLEMS)->isCheckable());

    // From the toolbar row: the toolbar and the info text over its right end.
    for (QWidget* widget : {static_cast<QWidget*>(&dlg.ToolBar()),
                            static_cast<QWidget*>(dlg.findChild<QLabel*>("IDC_INFO"))}) {
        // The event carries the position both within the widget and on the screen, as a real right
        // click would. sendEvent() delivers it at once, so the menu can be checked on the next
        // line.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &event);
        EXPECT_TRUE(dlg.WindowMenu().isVisible()) << widget->objectName().toStdString();
        // Closed again so that the next round can't pass on a menu left open by this one.
        dlg.WindowMenu().hide();
    }
    // The popups may have taken the activation, so the window gets it back before a key is sent to
    // the grid.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg.Grid(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(dlg.WindowMenu().isVisible());
    dlg.WindowMenu().hide();

    bool about = false;
    // Set up before the trigger, since the About box is modal and trigger() returns after it has
    // closed.
    WhenModal<CAboutDlg>([&](CAboutDlg&) { about = true; });
    MenuAction(dlg, IDM_ABOUTBOX)->trigger();
    EXPECT_TRUE(about);
}

TEST_F(MainDlgTest, FirstStartKeepsThePlacementAndCreatesNoKey) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.isVisible());  // not shown by the placement
    EXPECT_EQ(dlg.size(), QSize(879, 600));
    EXPECT_FALSE(dlg.IsOnTop());
    EXPECT_FALSE(MenuAction(dlg, IDM_ON_TOP)->isChecked());
    EXPECT_FALSE(StaysOnTop(dlg));
    EXPECT_FALSE(QFileInfo::exists(m_config.KeyFile()));
}

TEST_F(MainDlgTest, ACompleteStoredSetPlacesTheWindowOnTop) {
    StoreKeyNumbers({{"Left", 100}, {"Top", 80}, {"Right", 1100}, {"Bottom", 780}, {"OnTop", 1}});
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.isVisible());
    // Right and Bottom are stored as the first pixels outside the window: 1100 - 100 gives a width
    // of 1000 and 780 - 80 a height of 700.
    EXPECT_EQ(dlg.geometry(), QRect(100, 80, 1000, 700));
    EXPECT_TRUE(StaysOnTop(dlg));
    EXPECT_TRUE(MenuAction(dlg, IDM_ON_TOP)->isChecked());
}

// A rectangle with a side missing (here Bottom) counts as no rectangle at all: the window keeps
// its default size and stays hidden. OnTop is still read, so flag and check mark are on while the
// window itself is not topmost.
TEST_F(MainDlgTest, AnIncompleteSetOrOnTopAloneOnlySetsTheFlag) {
    for (const bool onTopAlone : {false, true}) {
        if (onTopAlone)
            StoreKeyNumbers({{"OnTop", 1}});
        else
            StoreKeyNumbers({{"Left", 100}, {"Top", 80}, {"Right", 1100}, {"OnTop", 1}});
        CMainDlg dlg(m_noFile);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.size(), QSize(879, 600));
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(StaysOnTop(dlg));  // not topmost without a rectangle
        EXPECT_TRUE(dlg.IsOnTop());
        EXPECT_TRUE(MenuAction(dlg, IDM_ON_TOP)->isChecked());

        dlg.show();
        // Both triggers run on a shown window. Changing window flags hides a widget in Qt, so the
        // visibility checks make sure the window is shown again each time.
        MenuAction(dlg, IDM_ON_TOP)->trigger();  // the flag was on: now off
        EXPECT_FALSE(dlg.IsOnTop());
        EXPECT_FALSE(MenuAction(dlg, IDM_ON_TOP)->isChecked());
        EXPECT_FALSE(StaysOnTop(dlg));
        EXPECT_TRUE(dlg.isVisible());
        MenuAction(dlg, IDM_ON_TOP)->trigger();
        EXPECT_TRUE(StaysOnTop(dlg));
        EXPECT_TRUE(dlg.isVisible());
        std::int32_t stored = 0;
        ASSERT_TRUE(ReadValue("OnTop", stored));
        EXPECT_EQ(stored, 1);  // nothing is written before the window closes
        // Drops Left, Top and Right before the round that is to start with OnTop alone.
        QFile::remove(m_config.KeyFile());
    }
}

TEST_F(MainDlgTest, StoredSidesOffEveryScreenOrOfNoSizeAreMendedAndNotStoredAgain) {
    // The extreme values test the arithmetic as well as the placing: kMax - kMin is 4294967295,
    // which does not fit in 32 signed bits, so a width computed that way would overflow.
    constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct {
        std::int32_t left, top, right, bottom;
        // False for the sides that give no usable size: too wide, reversed, or of width 0 (100 to
        // 100). The last two cases are a good 1000 x 700 far off the screen, so they are placed,
        // but moved to where they can be seen.
        bool placed;  // else the window keeps the place it was created with
    } cases[] = {
        {kMin, kMin, kMax, kMax, false},
        {kMax, kMax, kMin, kMin, false},
        {100, 80, 100, 780, false},
        {kMin, kMin, kMin + 1000, kMin + 700, true},
        {kMax - 1000, 80, kMax, 780, true},
    };
    for (const auto& c : cases) {
        StoreKeyNumbers({{"Left", c.left}, {"Top", c.top}, {"Right", c.right}, {"Bottom", c.bottom},
                     {"OnTop", 0}});
        // Declared outside the block because it is compared with the stored values after the
        // window is gone.
        QRect shown;
        {
            CMainDlg dlg(m_noFile);
            ASSERT_TRUE(dlg.Create());
            EXPECT_EQ(dlg.isVisible(), c.placed) << c.left;
            if (!c.placed) {
                EXPECT_EQ(dlg.size(), QSize(879, 600));
            }
            dlg.show();
            shown = dlg.geometry();
            EXPECT_TRUE(shown.intersects(screen)) << c.left;
            // Closing with Cancel is what stores the placement, so the mended rectangle replaces
            // the unusable one.
            dlg.reject();
        }
        // What is stored is where the window was.
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(ReadValue("Left", left) && ReadValue("Top", top) && ReadValue("Right", right) &&
                    ReadValue("Bottom", bottom));
        // The stored right and bottom lie just outside the window while QRect's corner lies
        // inside, hence the - 1: sides 100 and 1100 make corners 100 and 1099, a width of 1000.
        EXPECT_EQ(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), shown) << c.left;
    }
}

// As the program runs it: the window's own exec(), the window menu opened with Shift+F10 and
// "On Top" chosen from it with the keyboard, twice, from inside that loop.
TEST_F(MainDlgTest, OnTopFromTheWindowMenuKeepsTheRunningWindow) {
    // A window placed by stored sides is already visible before exec(), one on a first start is
    // shown by exec() itself. Both ways must survive the change of flags.
    for (const bool storedPlacement : {false, true}) {
        SCOPED_TRACE(storedPlacement ? "stored placement" : "first start");
        if (storedPlacement)
            StoreKeyNumbers({{"Left", 100}, {"Top", 80}, {"Right", 1100}, {"Bottom", 780}});
        CMainDlg dlg(m_noFile);
        ASSERT_TRUE(dlg.Create());
        QAction* onTop = MenuAction(dlg, IDM_ON_TOP);
        QRect placed;
        std::vector<std::string> states;
        // Set just before the test itself closes the window. If the change of flags ended the
        // loop, exec() would return with this still false.
        bool endedHere = false;
        // A failed ASSERT in here leaves just this lambda. The timers below still run and close
        // the window, so the test fails and does not hang in exec().
        const auto chooseOnTop = [&] {
            // The offscreen platform leaves the closed menu the focus window; a desktop gives
            // the focus back to the window.
            dlg.windowHandle()->requestActivate();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dlg; }));
            QTest::keyClick(&dlg.Grid(), Qt::Key_F10, Qt::ShiftModifier);
            ASSERT_TRUE(dlg.WindowMenu().isVisible());
            QTest::keyClick(&dlg.WindowMenu(), Qt::Key_Down);  // past the separator: On Top
            // Checked before Return is pressed, so that a changed menu does not set off some other
            // command.
            ASSERT_EQ(dlg.WindowMenu().activeAction(), onTop);
            QTest::keyClick(&dlg.WindowMenu(), Qt::Key_Return);
        };
        // After each choice: shown, where it was, the flag, the check mark, the widget's hint,
        // the hint the window system was given.
        const auto record = [&] {
            // One digit per condition keeps the two moments easy to compare, and a failure shows
            // at a glance which condition differed.
            std::string state;
            for (bool on : {dlg.isVisible(), dlg.geometry() == placed, dlg.IsOnTop(),
                            onTop->isChecked(), StaysOnTop(dlg),
                            dlg.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)})
                state += on ? '1' : '0';
            states.push_back(state);
        };
        // Each step returns to the window's loop, where a loop told to end would end.
        QTimer::singleShot(0, &dlg, [&] {
            // Taken inside the loop, once the window is shown, since a first start has no settled
            // place before that.
            placed = dlg.geometry();
            chooseOnTop();
            // The pause lets the loop handle what the change of flags has set off before the state
            // is recorded.
            QTimer::singleShot(50, &dlg, [&] {
                record();
                chooseOnTop();
                QTimer::singleShot(50, &dlg, [&] {
                    record();
                    endedHere = true;
                    dlg.reject();
                });
            });
        });
        dlg.exec();
        EXPECT_TRUE(endedHere) << "the window ended before it was closed";
        // After the first choice all six hold. After the second the window is still shown and in
        // its place (11), and the four signs of being on top are off (0000).
        EXPECT_EQ(states, (std::vector<std::string>{"111111", "110000"}));
        std::int32_t stored = -1;
        EXPECT_TRUE(ReadValue("OnTop", stored));
        // 0 because the second choice turned the flag off again and reject() stored that.
        EXPECT_EQ(stored, 0);
        QFile::remove(m_config.KeyFile());
    }
}

TEST_F(MainDlgTest, CancelStoresThePlacementForTheNextStart) {
    {
        CMainDlg dlg(m_noFile);
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        dlg.setGeometry(120, 90, 950, 650);
        MenuAction(dlg, IDM_ON_TOP)->trigger();
        // Escape pressed in the grid must get through to the dialog and close it as Cancel, the
        // way that stores the placement.
        QTest::keyClick(&dlg.Grid(), Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    std::int32_t left = 0, top = 0, right = 0, bottom = 0, onTop = 0;
    ASSERT_TRUE(ReadValue("Left", left) && ReadValue("Top", top) && ReadValue("Right", right) &&
                ReadValue("Bottom", bottom) && ReadValue("OnTop", onTop));
    EXPECT_EQ(left, 120);
    EXPECT_EQ(top, 90);
    // The sides are stored, not the size: 120 + 950 = 1070, and 90 + 650 = 740 for the bottom.
    EXPECT_EQ(right, 1070);
    EXPECT_EQ(bottom, 740);
    EXPECT_EQ(onTop, 1);

    CMainDlg next(m_noFile);
    ASSERT_TRUE(next.Create());
    EXPECT_EQ(next.geometry(), QRect(120, 90, 950, 650));
    EXPECT_TRUE(StaysOnTop(next));
}

// A reset holds until the window closes: closing must not write back the sides just removed, even
// though the window has been moved since.
TEST_F(MainDlgTest, ResetThenCloseStoresNothingAndKeepsOnTop) {
    StoreKeyNumbers({{"Left", 100}, {"Top", 80}, {"Right", 1100}, {"Bottom", 780}, {"OnTop", 1}});
    {
        CMainDlg dlg(m_noFile);
        ASSERT_TRUE(dlg.Create());
        MenuAction(dlg, IDM_RESET_POSITION)->trigger();
        EXPECT_TRUE(dlg.IsPlacementReset());
        EXPECT_EQ(dlg.geometry(), QRect(100, 80, 1000, 700));  // the window does not move
        MenuAction(dlg, IDM_ON_TOP)->trigger();                // off, but not stored
        dlg.setGeometry(10, 10, 900, 640);
        dlg.reject();
    }
    std::int32_t value = 0;
    for (const char* side : {"Left", "Top", "Right", "Bottom"})
        EXPECT_FALSE(ReadValue(side, value));
    ASSERT_TRUE(ReadValue("OnTop", value));
    // Still the 1 from the start, although the flag was switched off before closing: after a reset
    // the close leaves OnTop alone too.
    EXPECT_EQ(value, 1);

    CMainDlg next(m_noFile);
    ASSERT_TRUE(next.Create());
    EXPECT_EQ(next.size(), QSize(879, 600));
    // With the sides gone the next start is the incomplete case again: the check mark is on, but
    // the window is not topmost.
    EXPECT_FALSE(StaysOnTop(next));
    EXPECT_TRUE(MenuAction(next, IDM_ON_TOP)->isChecked());
}

// Neither the reset nor the close after it may create the key just to find nothing in it.
TEST_F(MainDlgTest, ResetWithoutAKeyCreatesNone) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    dlg.ResetWindowPlacement();
    dlg.reject();
    EXPECT_FALSE(QFileInfo::exists(m_config.KeyFile()));
}

// Enter in the grid moves to the next row and Shift+Enter back up, as in any table, also when
// it is the second Enter of a dialog's OK; the window stays open. Escape still closes it,
// storing the placement.
TEST_F(MainDlgTest, EnterInTheGridMovesBetweenRowsAndClosesNothing) {
    CMainDlg dlg({"tallyscope", QString(TALLYSCOPE_FIXTURES).toStdString() + "/app/two_qsos.adi"});
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.IsLogLoaded());
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    CGridCtrl& grid = dlg.Grid();
    // A real click puts both the focus cell and the keyboard focus where the Enter keys below need
    // them.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(1, 2).center());
    ASSERT_EQ(grid.GetFocusCell(), (CellId{1, 2}));

    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 2}));
    // The log has two QSOs, so row 2 is the last. The keypad's Enter is a key of its own in Qt and
    // has to act like Return.
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);  // the last row: it stays
    EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 2}));
    QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(grid.GetFocusCell(), (CellId{1, 2}));
    // The selection moves with the focus and shrinks to that one cell, so Shift is taken as the
    // direction here and does not extend a range.
    EXPECT_EQ(grid.GetSelectedRange(), (CellRange{1, 2, 1, 2}));
    EXPECT_TRUE(dlg.isVisible());

    // Enter ends the About box; a second Enter goes where the focus is back: the grid.
    WhenModal<CAboutDlg>([](CAboutDlg& about) {
        // Return goes to whatever has the focus in the box, or to the box itself when nothing has
        // it, so the box closes either way.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about,
                        Qt::Key_Return);
    });
    dlg.OnSysCommand(IDM_ABOUTBOX);
    // The window system gives the window back its activation, the window its focus widget.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    // Back at row 2 from row 1: the second Enter was taken by the grid as a move down and not by
    // the dialog as OK.
    EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 2}));

    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    std::int32_t left = 0;
    EXPECT_TRUE(ReadValue("Left", left));
}

TEST_F(MainDlgTest, EnterWhereNoControlTakesItClosesWithOkAndStoresNothing) {
    StoreKeyNumbers({{"Left", 100}, {"Top", 80}, {"Right", 1100}, {"Bottom", 780}, {"OnTop", 0}});
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    // Moved away from the stored place on purpose: Left still being 100 at the end can then mean
    // just that OK wrote nothing.
    dlg.setGeometry(300, 200, 900, 640);
    // Sent to the dialog and not to the grid, which would use the key to move between rows.
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    std::int32_t left = 0;
    ASSERT_TRUE(ReadValue("Left", left));
    EXPECT_EQ(left, 100);
}

TEST_F(MainDlgTest, InfoShowsTheSelectionOrElseTheQsoCount) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    auto* info = dlg.findChild<QLabel*>("IDC_INFO");
    dlg.SetStatusText(StatusSlot::QsoCount, "   QSOs: 42");
    EXPECT_EQ(info->text(), "   QSOs: 42");

    dlg.Grid().SetFocusCell(3, 2);
    dlg.Grid().SetSelectedRange(3, 2, 3, 3);
    // One row by two columns makes 2 cells selected. Row and column are those of the focus cell.
    EXPECT_EQ(info->text(), "   Row: 3  Column: 2  Selected: 2");
    dlg.Grid().SetSelectedRange(3, 2, 5, 3);  // several rows: how many QSOs
    // Rows 3 to 5 are counted, giving 3. The number of columns does not enter into it.
    EXPECT_EQ(info->text(), "3 QSOs selected");
    dlg.Grid().SetSelectedRange(3, 2, 4, 2, false, false);  // nothing selected
    // The count set at the start is kept while a selection is shown and returns without being set
    // again.
    EXPECT_EQ(info->text(), "   QSOs: 42");

    // From a worker: shown once the GUI thread gets to it.
    std::thread worker([&] { dlg.SetStatusText(StatusSlot::QsoCount, "   QSOs: 7"); });
    // The GUI thread handles no events while it waits here, so SetStatusText() must not wait for
    // that thread, or both would hang. The text arrives in the event loop that qWaitFor() runs.
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return info->text() == "   QSOs: 7"; }));
}

// The colour of one pixel of the grid as painted.
QColor PixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

TEST_F(MainDlgTest, FirstStartShowsTheDefaultLook) {
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CGridCtrl& grid = dlg.Grid();
    // Selects a cell away from (2, 2), so that cell can be sampled below as an ordinary one.
    grid.SetSelectedRange(3, 3, 3, 3);
    const QImage image = grid.viewport()->grab().toImage();
    const QPalette palette = QApplication::palette();

    const QRect normal = grid.GetCellRect(2, 2);
    const QRect header = grid.GetCellRect(0, 2);
    const QRect selected = grid.GetCellRect(3, 3);
    // A null rectangle has no meaningful centre, so the test stops here before it samples pixels.
    ASSERT_FALSE(normal.isNull());
    ASSERT_FALSE(header.isNull());
    EXPECT_EQ(PixelAt(image, normal.center().x(), normal.center().y()),
              palette.color(QPalette::Base));
    EXPECT_EQ(PixelAt(image, header.center().x(), header.center().y()),
              palette.color(QPalette::Button));
    EXPECT_EQ(PixelAt(image, selected.center().x(), selected.center().y()), QColor(240, 92, 92));
    // "FLAT" lines in grey 192 on each cell's last pixel column and row.
    EXPECT_EQ(PixelAt(image, normal.right(), normal.center().y()), QColor(192, 192, 192));
    EXPECT_EQ(PixelAt(image, normal.center().x(), normal.bottom()), QColor(192, 192, 192));

    const auto cells = grid.Cells().Read();
    const LogFont& font = cells->GetDefaultCell(DefaultCellKind::Normal).font;
    EXPECT_EQ(font.FaceName(), "Tahoma");
    // 8 points turned into pixels, with 36, half of 72, added to round. At 96 dpi that is (768 +
    // 36) / 72 = 11, so the height is -11.
    EXPECT_EQ(font.height, -(8 * dlg.logicalDpiY() + 36) / 72);
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(cells->GetDefaultCell(DefaultCellKind::FixedRow).font, font);
    EXPECT_EQ(cells->GetScrollMode(), GRID_SCROLL_SMOOTH);
    EXPECT_EQ(dlg.GridBack(), RefFromQColor(palette.color(QPalette::Base)));
    // A COLORREF has red in its lowest byte, so this is red 250, green 200, blue 220.
    EXPECT_EQ(dlg.InvalidRows(), 0xDCC8FAu);
    // Follows from the colour of invalid rows and is darker: green 200 becomes 170, blue 220
    // becomes 190 and red 250 becomes 240.
    EXPECT_EQ(dlg.MarkedCell(), Rgb(240, 170, 190));
}

TEST_F(MainDlgTest, StoredSettingsReachTheGrid) {
    {
        // The block closes the key before the window is created and reads it.
        RegistryKey key;
        ASSERT_TRUE(key.Create(kTallyscopeKey));
        key.SetDWordValue("GridBackColor", Rgb(10, 200, 30));
        key.SetDWordValue("GridHeadBackColor", Rgb(1, 2, 250));
        key.SetDWordValue("GridInvalidColor", Rgb(20, 40, 31));
        key.SetDWordValue("GridStyle", GRID_LINES_NONE);
        key.SetDWordValue("GridScroll", GRID_SCROLL_BY_CELLS);
        // Face name, size, weight and italic in one string. The checks below find the name, the
        // 700 and the 1 in the grid's font.
        key.SetStringValue("GridFont", "Courier New,10,700,1");
    }
    CMainDlg dlg(m_noFile);
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CGridCtrl& grid = dlg.Grid();
    const QImage image = grid.viewport()->grab().toImage();
    const QRect normal = grid.GetCellRect(2, 2);
    const QRect header = grid.GetCellRect(0, 2);
    EXPECT_EQ(PixelAt(image, normal.center().x(), normal.center().y()), QColor(10, 200, 30));
    // The same spot, the cell's last pixel column, is grey 192 in the default look. Without lines
    // the cell's own colour reaches to its edge.
    EXPECT_EQ(PixelAt(image, normal.right(), normal.center().y()),
              QColor(10, 200, 30));  // no lines
    EXPECT_EQ(PixelAt(image, header.center().x(), header.center().y()), QColor(1, 2, 250));

    const auto cells = grid.Cells().Read();
    // The cell that is fixed both ways is asked on purpose: the one stored font has to reach the
    // fixed cells too.
    const LogFont& font = cells->GetDefaultCell(DefaultCellKind::FixedBoth).font;
    EXPECT_EQ(font.FaceName(), "Courier New");
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(cells->GetScrollMode(), GRID_SCROLL_BY_CELLS);
    EXPECT_EQ(dlg.GridBack(), Rgb(10, 200, 30));
    // No marked colour was stored. This one comes from the invalid rows' (20, 40, 31): green and
    // blue end 30 lower at 10 and 1, and red ends at 0 without wrapping round to a high value.
    EXPECT_EQ(dlg.MarkedCell(), Rgb(0, 10, 1));
}

}  // namespace
