// The QSO grid for daily work, in the main window as a user gets it on the offscreen platform:
// copying cells to the clipboard, the header's column menu and dragging a header, the
// arrangement kept across a restart and applied to another log, the filter bar (typed
// expressions, Escape, with sort and find), the Open button's recent logs, and the status
// texts of the rows shown and selected.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "resource.h"
#include "settings/RecentFiles.h"
#include "support/LogOfQsos.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "table/FindText.h"

namespace {

// Six QSOs; the third's comment holds a tab and HTML specials, the fifth's a quote.
std::string DailyLog() {
    return LogOfQsos(6, [](int qso) {
        const char* calls[] = {"K1ABC", "DL1XYZ", "K1ZZZ", "G4AAA", "K2BBB", "W1AW"};
        const char* bands[] = {"20M", "40M", "20M", "20M", "40M", "20m"};
        std::string comment = "ok";
        if (qso == 3) comment = "a\tb & c";
        if (qso == 5) comment = "say \"hi\"";
        return QsoFields{{"CALL", calls[qso - 1]},
                         {"QSO_DATE", "2024010" + std::to_string(qso)},
                         {"BAND", bands[qso - 1]},
                         {"COMMENT", comment}};
    });
}
// The table's columns: Line, then the fields in the file's order.
constexpr int kCall = 1, kDate = 2, kBand = 3, kComment = 4;

bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
}

// Runs `act` on the next popup menu once it shows (a menu's exec() is a loop of its own).
void WhenMenu(std::function<void(QMenu&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, polls] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && ++*polls < 500) return;
        timer->stop();
        timer->deleteLater();
        if (!menu) {
            ADD_FAILURE() << "no menu showed";
            return;
        }
        act(*menu);
        if (menu->isVisible()) menu->close();
    });
    timer->start();
}

QAction* ActionNamed(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text || action->objectName() == text) return action;
    ADD_FAILURE() << "no entry " << text.toStdString();
    return nullptr;
}

class MainGridWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMessageBox::Reset();
        m_log = m_files.File("daily.adi", DailyLog().c_str());
        Start(m_log);
    }

    void Start(const std::string& log) {
        m_dlg.reset();
        m_dlg = std::make_unique<CMainDlg>(std::vector<std::string>{"tallyscope", log});
        ASSERT_TRUE(m_dlg->Create());
        ASSERT_TRUE(m_dlg->IsLogLoaded());
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        ASSERT_TRUE(Activate(m_dlg.get()));
    }

    CGridCtrl& Grid() { return m_dlg->Grid(); }
    std::string Text(int position, int column) {
        return Grid().GetItemText(Grid().TableRowAt(position), column);
    }
    // The field names of the columns shown, "Line" first.
    std::vector<std::string> ShownFields() {
        std::vector<std::string> names;
        const auto table = Grid().Cells().Read();
        for (int position = 0; position < Grid().GetColumnView().Count(*table); ++position)
            names.emplace_back(table->GetItemTextView(0, Grid().TableColumnAt(position)));
        return names;
    }
    // The calls of the rows shown, in order.
    std::vector<std::string> ShownCalls() {
        std::vector<std::string> calls;
        const int rows = Grid().GetRowView().Count(*Grid().Cells().Read());
        for (int position = 1; position < rows; ++position) calls.push_back(Text(position, kCall));
        return calls;
    }
    QString Info() { return m_dlg->findChild<QLabel*>("IDC_INFO")->text(); }
    QPoint HeaderCentre(int position) { return Grid().GetCellRect(0, position).center(); }
    // Ctrl+L and `text` typed into the filter bar; true once its rows are found.
    bool TypeFilter(const QString& text) {
        QTest::keyClick(&Grid(), Qt::Key_L, Qt::ControlModifier);
        QLineEdit& box = m_dlg->FilterBar().TextBox();
        if (!box.hasFocus()) return false;
        box.clear();
        QTest::keyClicks(&box, text);
        return QTest::qWaitFor([&] { return !m_dlg->IsNarrowing(); });
    }
    void RightClickHeader(int position, std::function<void(QMenu&)> act) {
        WhenMenu(std::move(act));
        QTest::mouseClick(Grid().viewport(), Qt::RightButton, {}, HeaderCentre(position));
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    TempDir m_files;
    std::string m_log;
    std::unique_ptr<CMainDlg> m_dlg;
};

TEST_F(MainGridWorkTest, CopyPutsTheSelectionOnTheClipboardAsTextAndAsATable) {
    Grid().SetFocus();
    Grid().SetSelectedRange(2, kCall, 3, kComment);
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(),
              "DL1XYZ\t20240102\t40M\tok\n"
              "K1ZZZ\t20240103\t20M\t\"a\tb & c\"");
    EXPECT_TRUE(copied->html().contains("<tr><td>K1ZZZ<td>20240103<td>20M<td>a\tb &amp; c</tr>"))
        << copied->html().toStdString();

    // With the field names, and every row shown once the filter narrows them.
    ASSERT_TRUE(TypeFilter("BAND=40M"));
    Grid().SetFocus();
    QTest::keyClick(&Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(),
              "CALL\tQSO_DATE\tBAND\tCOMMENT\n"
              "DL1XYZ\t20240102\t40M\tok\n"
              "K2BBB\t20240105\t40M\t\"say \"\"hi\"\"\"");
    EXPECT_TRUE(copied->html().contains("<tr><th>CALL<th>QSO_DATE<th>"));
    EXPECT_TRUE(copied->html().contains("<td>say &quot;hi&quot;</tr>"));
}

TEST_F(MainGridWorkTest, ColumnsHiddenShownMovedAndResetAreKeptByNameAcrossARestart) {
    // Hide COMMENT from its header's menu, and BAND by unticking it in the list.
    RightClickHeader(kComment, [](QMenu& menu) {
        EXPECT_EQ(ActionNamed(menu, "IDM_HIDE_COLUMN")->text(), "Hide COMMENT");
        ActionNamed(menu, "IDM_HIDE_COLUMN")->trigger();
    });
    RightClickHeader(kCall, [](QMenu& menu) { ActionNamed(menu, "BAND")->trigger(); });
    EXPECT_EQ(ShownFields(), (std::vector<std::string>{"Line", "CALL", "QSO_DATE"}));
    // "Line" cannot be hidden.
    RightClickHeader(0, [](QMenu& menu) {
        EXPECT_FALSE(ActionNamed(menu, "IDM_HIDE_COLUMN")->isEnabled());
    });
    // "Show all columns" brings both back; COMMENT hidden again, then QSO_DATE dragged before
    // CALL.
    RightClickHeader(kCall, [](QMenu& menu) { ActionNamed(menu, "Show all columns")->trigger(); });
    EXPECT_EQ(ShownFields(),
              (std::vector<std::string>{"Line", "CALL", "QSO_DATE", "BAND", "COMMENT"}));
    RightClickHeader(kComment, [](QMenu& menu) { ActionNamed(menu, "IDM_HIDE_COLUMN")->trigger(); });
    EXPECT_EQ(ShownFields(), (std::vector<std::string>{"Line", "CALL", "QSO_DATE", "BAND"}));
    const QPoint from = HeaderCentre(2);
    const QPoint to = Grid().GetCellRect(0, 1).topLeft() + QPoint(3, 3);
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Grid().viewport(), from - QPoint(20, 0));
    QTest::mouseMove(Grid().viewport(), to);
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(ShownFields(), (std::vector<std::string>{"Line", "QSO_DATE", "CALL", "BAND"}));
    EXPECT_EQ(Grid().Cells().Read()->GetSortColumn(), -1) << "a drag is not a sort";
    EXPECT_EQ(Text(1, kCall), "K1ABC") << "the table keeps its columns";

    // A restart arranges the same log the same way.
    Start(m_log);
    EXPECT_EQ(ShownFields(), (std::vector<std::string>{"Line", "QSO_DATE", "CALL", "BAND"}));

    // Another log: the fields it lacks are ignored, its new ones come last.
    const std::string other = m_files.File("other.adi", LogOfQsos(2, [](int) {
        return QsoFields{{"MODE", "CW"}, {"CALL", "N0CALL"}, {"COMMENT", "x"}, {"QSO_DATE", "20240301"}};
    }).c_str());
    Start(other);
    EXPECT_EQ(ShownFields(), (std::vector<std::string>{"Line", "QSO_DATE", "CALL", "MODE"}));

    // Reset: every column in the log's order, and nothing kept for the next start.
    RightClickHeader(1, [](QMenu& menu) { ActionNamed(menu, "Reset columns")->trigger(); });
    EXPECT_EQ(ShownFields(), (std::vector<std::string>{"Line", "MODE", "CALL", "COMMENT", "QSO_DATE"}));
    Start(m_log);
    EXPECT_EQ(ShownFields(),
              (std::vector<std::string>{"Line", "CALL", "QSO_DATE", "BAND", "COMMENT"}));
}

TEST_F(MainGridWorkTest, TheFilterBarShowsTheRowsItsExpressionLetsThroughOrSaysWhyNot) {
    const struct {
        const char* text;
        std::vector<std::string> calls;  // empty: refused, the rows before stay
        const char* why;                 // a part of the reason
    } cases[] = {
        {"k1", {"K1ABC", "K1ZZZ"}, ""},
        {"CALL=K1*", {"K1ABC", "K1ZZZ"}, ""},
        {"band=20m", {"K1ABC", "K1ZZZ", "G4AAA", "W1AW"}, ""},
        {"BAND=20M CALL!=K1*", {"G4AAA", "W1AW"}, ""},
        {"QSO_DATE>=20240104", {"G4AAA", "K2BBB", "W1AW"}, ""},
        {"\"say \"\"hi\"\"\"", {"K2BBB"}, ""},
        {"qso_band=40M", {"DL1XYZ", "K2BBB"}, ""},
        {"MODE=CW", {}, "this log has no field MODE"},
        {"dupes=no", {}, "this log lacks a field the comparison needs"},
        {"QSO_DATE>=2024", {}, "compares dates"},
        {"CALL=\"K1", {}, "not closed"},
    };
    std::vector<std::string> before = ShownCalls();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(TypeFilter(c.text));
        const QString refusal = m_dlg->FilterBar().Refusal();
        if (c.calls.empty()) {
            EXPECT_TRUE(refusal.contains(c.why)) << refusal.toStdString();
            EXPECT_EQ(ShownCalls(), before) << "the last good filter stays";
            continue;
        }
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        EXPECT_EQ(ShownCalls(), c.calls);
        EXPECT_EQ(Info(), QString("Showing %1 of 6 QSOs").arg(c.calls.size()));
        before = c.calls;
    }
    // Escape clears and hides the bar, and the window stays.
    QTest::keyClick(&m_dlg->FilterBar().TextBox(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsNarrowing(); }));
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_FALSE(m_dlg->FilterBar().isVisible());
    EXPECT_TRUE(Grid().GetRowView().ShowsAllRows());
    EXPECT_EQ(Info(), "   QSOs: 6");
    // A character typed in the grid opens the bar with it; one chosen column narrows a text.
    Grid().setFocus();
    QTest::keyClicks(&Grid(), "a");
    EXPECT_TRUE(m_dlg->FilterBar().isVisible());
    EXPECT_EQ(m_dlg->FilterBar().TextBox().text(), "a");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsNarrowing(); }));
    EXPECT_EQ(ShownCalls(),
              (std::vector<std::string>{"K1ABC", "K1ZZZ", "G4AAA", "K2BBB", "W1AW"}));
    m_dlg->FilterBar().ColumnBox().setCurrentText("CALL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsNarrowing(); }));
    EXPECT_EQ(ShownCalls(), (std::vector<std::string>{"K1ABC", "G4AAA", "W1AW"}));
    // Enter hands the keys back to the grid, where Escape takes the filter away first.
    QTest::keyClick(&m_dlg->FilterBar().TextBox(), Qt::Key_Return);
    EXPECT_TRUE(Grid().hasFocus());
    QTest::keyClick(&Grid(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsNarrowing(); }));
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_FALSE(m_dlg->FilterBar().isVisible());
    EXPECT_TRUE(Grid().GetRowView().ShowsAllRows());
}

TEST_F(MainGridWorkTest, SortFindAndSelectionWorkWithinTheFilteredRows) {
    ASSERT_TRUE(TypeFilter("BAND=20M"));
    ASSERT_EQ(ShownCalls(), (std::vector<std::string>{"K1ABC", "K1ZZZ", "G4AAA", "W1AW"}));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, HeaderCentre(kCall));
    EXPECT_EQ(ShownCalls(), (std::vector<std::string>{"G4AAA", "K1ABC", "K1ZZZ", "W1AW"}));
    EXPECT_EQ(Info(), "Showing 4 of 6 QSOs");

    // Find goes through the rows shown only: DL1XYZ and K2BBB (40M) are not among them.
    m_dlg->OnFindRequest({0, "k1"});
    EXPECT_EQ(Grid().GetSelectedRange().minRow, 2);  // K1ABC
    m_dlg->OnFindRequest({0, "k1"});
    EXPECT_EQ(Grid().GetSelectedRange().minRow, 3);  // K1ZZZ
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    m_dlg->OnFindRequest({0, "dl1xyz"});
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text, "Can't find the string 'dl1xyz'");

    Grid().SetFocusCell(1, kCall);
    Grid().SetSelectedRange(1, kCall, 3, kBand);
    EXPECT_EQ(Info(), "3 QSOs selected");
}

TEST_F(MainGridWorkTest, TheCheckColoursTheRowsItFindsAmongTheFilteredOnes) {
    // W1 is no callsign: the check marks its cell.
    Start(m_files.File("marked.adi", LogOfQsos(4, [](int qso) {
        const char* calls[] = {"W1", "W1AW", "K1ABC", "W1"};
        return QsoFields{{"CALL", calls[qso - 1]}, {"QSO_DATE", "20240102"}, {"TIME_ON", "1230"},
                         {"BAND", qso <= 2 ? "20M" : "40M"}, {"MODE", "CW"}};
    }).c_str()));
    ASSERT_TRUE(TypeFilter("BAND=40M"));
    ASSERT_EQ(ShownCalls(), (std::vector<std::string>{"K1ABC", "W1"}));
    for (int i = 0; i < 3; ++i) CMessageBox::SetNextAnswer(QMessageBox::Ok);
    m_dlg->OnCommand(ID_ADIF_CHECK);  // returns once the progress dialog has ended
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning(); }));
    EXPECT_EQ(ShownCalls(), (std::vector<std::string>{"K1ABC", "W1"})) << "the filter stays";
    EXPECT_EQ(Info(), "Showing 2 of 4 QSOs");
    const auto painted = [&](int position) {
        const QRect cell = Grid().GetCellRect(position, kCall);
        const QColor colour = Grid().viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(1, 2));
        return qRgb(colour.red(), colour.green(), colour.blue());
    };
    const auto rgb = [](COLORREF c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); };
    EXPECT_EQ(painted(1), rgb(m_dlg->GridBack()));
    EXPECT_EQ(painted(2), rgb(m_dlg->MarkedCell()));
}

TEST_F(MainGridWorkTest, TheOpenButtonListsTheLogsOpenedLastMissingOnesGreyed) {
    const std::string gone = m_files.Path() + "/gone.adi";
    const std::string second = m_files.File("second.adi", DailyLog().c_str());
    m_dlg->StartLoad(second);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    m_dlg->StartLoad(gone);  // cannot be opened: not listed
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{second, m_log}));
    // The list as an earlier run left it, with a log that has gone since.
    ASSERT_TRUE(StoreRecentFiles({second, gone, m_log}));
    QMenu& menu = m_dlg->OpenMenu();
    emit menu.aboutToShow();
    std::vector<std::pair<QString, bool>> entries;
    QAction* clear = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->objectName() == "IDM_CLEAR_RECENT") clear = action;
        if (!action->isSeparator() && action != &m_dlg->ExportAction())
            entries.emplace_back(action->data().toString(), action->isEnabled());
    }
    EXPECT_EQ(entries, (std::vector<std::pair<QString, bool>>{{QString::fromStdString(second), true},
                                                           {QString::fromStdString(gone), false},
                                                           {QString::fromStdString(m_log), true},
                                                           {QString(), true}}));
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->text(), "Clear list");
    EXPECT_EQ(menu.actions().back(), &m_dlg->ExportAction());  // after the logs, apart

    // An entry opens its log, which comes first.
    menu.actions()[2]->trigger();
    EXPECT_EQ(m_dlg->FilePath(), m_log);
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{m_log, second, gone}));
    clear->trigger();
    EXPECT_TRUE(ReadRecentFiles().empty());
    auto* open = qobject_cast<QToolButton*>(
        m_dlg->ToolBar().widgetForAction(m_dlg->ToolBar().Buttons().front()));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->menu(), &menu);

    // A window started without a log: the file dialog opens in the folder of the last one.
    const QString folder = QString::fromStdString(m_files.Path()) + "/older";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(StoreRecentFiles({(folder + "/last.adi").toStdString()}));
    CMainDlg fresh({"tallyscope"});
    ASSERT_TRUE(fresh.Create());
    QString opened;
    WhenModal<QFileDialog>([&](QFileDialog& chooser) { opened = chooser.directory().absolutePath(); });
    fresh.OnCommand(ID_ADIF_OPEN);
    EXPECT_EQ(opened, folder);
}

}  // namespace
