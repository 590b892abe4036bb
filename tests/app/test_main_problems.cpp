// The problems panel in the main window on the offscreen platform, as a user gets it:
// Validate (Ctrl+E) over a fixture whose findings are known, the panel it shows with their
// count, a click, Enter, F8 and Shift+F8 walking to the cells (also after a sort of the grid or
// of the panel), the filter, "only rows with problems", Ctrl+C, the check feeding the panel,
// the services and colours kept in the settings, and Stop during a validation.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adif/LogTable.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProblemsPanel.h"
#include "resource.h"
#include "settings/GridSettings.h"
#include "settings/RegistryKey.h"
#include "support/JobWatch.h"
#include "support/LogOfQsos.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace {

const std::string kFindings = std::string(TALLYSCOPE_FIXTURES) + "/validate/findings.adi";
const std::string kRules = std::string(TALLYSCOPE_FIXTURES) + "/check/rules.adi";

int ColumnNamed(CMainDlg& dlg, const std::string& name) {
    const auto table = dlg.Document().Cells().Read();
    for (int c = 0; c < table->GetColumnCount(); ++c)
        if (table->GetItemTextView(0, c) == name) return c;
    return -1;
}

// The record and the field of the grid's focus cell: "3 SWR".
std::string FocusedCell(CMainDlg& dlg) {
    const CellId focus = dlg.Grid().GetFocusCell();
    if (focus.row < 0 || focus.column < 0) return "none";
    const int row = dlg.Grid().TableRowAt(focus.row);
    const auto table = dlg.Document().Cells().Read();
    return table->GetItemText(row, 0) + " " + table->GetItemText(0, focus.column);
}

// The table row that holds record `line` now.
int LineRow(CMainDlg& dlg, int line) {
    const auto table = dlg.Document().Cells().Read();
    return RowsOfLines(*table)[static_cast<std::size_t>(line)];
}

// The Line column of the grid's rows, in the order shown.
std::vector<std::string> LinesShown(CMainDlg& dlg) {
    std::vector<std::string> lines;
    const auto table = dlg.Document().Cells().Read();
    const RowView& view = dlg.Grid().GetRowView();
    const int count = view.ShowsRowsOf(*table) ? view.Count(*table) : table->GetRowCount();
    for (int position = 1; position < count; ++position)
        lines.push_back(table->GetItemText(view.TableRow(position), 0));
    return lines;
}

// A row of the panel as it reads: "2 QSO_DATE Error date 19990231".
std::string PanelRow(CProblemsPanel& panel, int row) {
    std::string text;
    for (int c = 0; c < CProblemsModel::MessageColumn; ++c)
        text += (c ? " " : "") + panel.Model().index(row, c).data().toString().toStdString();
    return text;
}

class MainProblemsTest : public ::testing::Test {
protected:
    void SetUp() override { CMessageBox::Reset(); }

    void Start(const std::string& log) {
        m_dlg = std::make_unique<CMainDlg>(std::vector<std::string>{"tallyscope", log});
        ASSERT_TRUE(m_dlg->Create());
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_dlg.get(); }));
        ASSERT_TRUE(m_dlg->IsLogLoaded());
    }
    void WaitForTheJob() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning(); }, 20000));
        // The offscreen platform leaves no window active once the progress dialog has gone.
        m_dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_dlg.get(); }));
    }
    void Validate() {
        QTest::keyClick(&m_dlg->Grid(), Qt::Key_E, Qt::ControlModifier);
        WaitForTheJob();
    }
    CProblemsPanel& Panel() { return m_dlg->ProblemsPanel(); }
    // A click on the panel's row `row`.
    void ClickPanelRow(int row) {
        CProblemsView& view = Panel().View();
        const QRect rect = view.visualRect(Panel().Model().index(row, CProblemsModel::FieldColumn));
        ASSERT_FALSE(rect.isNull());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // The rows shown are found off the GUI thread.
    void WaitForTheRows() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsNarrowing(); }));
        QApplication::processEvents();
    }
    // The panel's order is made off the GUI thread.
    void SortPanel(int column, Qt::SortOrder order) {
        Panel().View().sortByColumn(column, order);
        WaitForTheSort();
    }
    void WaitForTheSort() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Panel().Model().IsSorting(); }, 20000));
    }
    void PressF8(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&m_dlg->Grid(), Qt::Key_F8, modifiers);
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    TempDir m_files;
    std::unique_ptr<CMainDlg> m_dlg;
};

TEST_F(MainProblemsTest, ValidateListsTheFindingsColoursTheirCellsAndShowsThePanel) {
    Start(kFindings);
    EXPECT_FALSE(m_dlg->IsProblemsPanelShown());
    ASSERT_TRUE(Button(*m_dlg, ID_ADIF_VALIDATE));
    EXPECT_TRUE(Button(*m_dlg, ID_ADIF_VALIDATE)->isEnabled());
    // The button's status text shows in the info line while the pointer is over it.
    QWidget* button = m_dlg->ToolBar().widgetForAction(Button(*m_dlg, ID_ADIF_VALIDATE));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(m_dlg->StatusText(),
              "Validate the opened ADIF file against the ADIF standard and the chosen services");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(m_dlg->StatusText(), "   QSOs: 4");
    const QRect gridBefore = m_dlg->Grid().geometry();
    ShowCounter progress(Progress(*m_dlg).dialog);
    Validate();
    EXPECT_EQ(progress.count, 1);
    ASSERT_TRUE(m_dlg->IsProblemsPanelShown());
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_LT(m_dlg->Grid().geometry().height(), gridBefore.height());
    EXPECT_GE(Panel().geometry().top(), m_dlg->Grid().geometry().bottom());
    EXPECT_EQ(Panel().Title(), "Problems: 9 errors, 3 warnings");
    ASSERT_EQ(Panel().Model().rowCount(), 12);
    EXPECT_EQ(PanelRow(Panel(), 0), "0 USERDEF3 Error userdef-declaration FREQ");
    EXPECT_EQ(PanelRow(Panel(), 1), "2 QSO_DATE Error date 19990231");
    EXPECT_EQ(PanelRow(Panel(), 5), "3 FREQ Warning freq-without-band 14.074");
    EXPECT_EQ(Panel().Model().index(1, CProblemsModel::MessageColumn).data().toString(),
              "QSO_DATE 19990231 is no calendar date: February 1999 has 28 days");
    EXPECT_FALSE(Panel().Model().index(1, CProblemsModel::SeverityColumn).data(Qt::DecorationRole).isNull());

    // The cells are painted in the validation's colours.
    const auto table = m_dlg->Document().Cells().Read();
    EXPECT_EQ(table->GetItemBkColour(3, ColumnNamed(*m_dlg, "SWR")), m_dlg->ValidationError());
    EXPECT_EQ(table->GetItemBkColour(3, ColumnNamed(*m_dlg, "NAME")), m_dlg->ValidationWarning());
    EXPECT_EQ(table->GetItemBkColour(1, ColumnNamed(*m_dlg, "CALL")), CLR_NO_COLOUR);
}

TEST_F(MainProblemsTest, F12AndTheToolbarMenuHideAndShowThePanel) {
    Start(kFindings);
    Validate();
    ASSERT_TRUE(m_dlg->IsProblemsPanelShown());
    QTest::keyClick(&m_dlg->Grid(), Qt::Key_F12);
    EXPECT_FALSE(m_dlg->IsProblemsPanelShown());
    EXPECT_FALSE(Panel().isVisible());
    QAction* entry = nullptr;
    for (QAction* action : m_dlg->WindowMenu().actions())
        if (action->data().toInt() == IDM_PROBLEMS) entry = action;
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_TRUE(entry->isChecked());
    QTest::keyClick(&m_dlg->Grid(), Qt::Key_F12);
    EXPECT_FALSE(Panel().isVisible());
}

// A click and Enter go to a problem's cell; F8 and Shift+F8 go on from the focus cell in the
// grid's order, with the grid keeping the focus; after the grid is sorted the walk follows the
// new order, and a sort of the panel changes nothing of where a row leads.
TEST_F(MainProblemsTest, AClickEnterAndF8WalkToTheCellsInTheGridsOrder) {
    Start(kFindings);
    Validate();
    m_dlg->Grid().setFocus();
    ClickPanelRow(6);  // 3 SWR
    EXPECT_EQ(FocusedCell(*m_dlg), "3 SWR");
    EXPECT_EQ(m_dlg->StatusText(), "Problem 7 of 12");
    const CellRange selected = m_dlg->Grid().GetSelectedRange();
    EXPECT_EQ(selected.minRow, m_dlg->Grid().GetFocusCell().row);
    EXPECT_EQ(selected.minColumn, ColumnNamed(*m_dlg, "SWR"));

    Panel().View().setCurrentIndex(Panel().Model().index(10, 0));  // 4 SWL
    QTest::keyClick(&Panel().View(), Qt::Key_Return);
    EXPECT_EQ(FocusedCell(*m_dlg), "4 SWL");
    EXPECT_TRUE(m_dlg->isVisible()) << "Enter in the panel is no OK";

    m_dlg->Grid().setFocus();
    PressF8();
    EXPECT_EQ(FocusedCell(*m_dlg), "4 N3FJP_X");
    EXPECT_EQ(m_dlg->StatusText(), "Problem 12 of 12");
    PressF8();  // round the end: the header's, at the top
    EXPECT_EQ(m_dlg->StatusText(), "Problem 1 of 12");
    PressF8();
    EXPECT_EQ(FocusedCell(*m_dlg), "2 QSO_DATE");
    PressF8(Qt::ShiftModifier);
    EXPECT_EQ(m_dlg->StatusText(), "Problem 1 of 12");
    PressF8(Qt::ShiftModifier);
    EXPECT_EQ(FocusedCell(*m_dlg), "4 N3FJP_X");
    EXPECT_TRUE(m_dlg->Grid().hasFocus());
    EXPECT_EQ(Panel().View().currentIndex().row(), 11) << "the panel follows the walk";

    // From a cell the user chose: the next problem after it.
    m_dlg->Grid().SetFocusCell(m_dlg->Grid().PositionOfTableRow(LineRow(*m_dlg, 3)), ColumnNamed(*m_dlg, "SWR"));
    PressF8();
    EXPECT_EQ(FocusedCell(*m_dlg), "3 ANTENNA");

    // The grid sorted by CALL, descending: line 4 first, then 3, 2, 1.
    CGridCtrl& grid = m_dlg->Grid();
    const QRect header = grid.GetCellRect(0, ColumnNamed(*m_dlg, "CALL"));
    ASSERT_FALSE(header.isNull());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, header.center());
    if (LinesShown(*m_dlg).front() != "4")
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, header.center());
    ASSERT_EQ(LinesShown(*m_dlg), (std::vector<std::string>{"4", "3", "2", "1"}));
    grid.SetFocusCell(grid.PositionOfTableRow(LineRow(*m_dlg, 4)), ColumnNamed(*m_dlg, "N3FJP_X"));
    PressF8();
    EXPECT_EQ(FocusedCell(*m_dlg), "3 FREQ");
    PressF8(Qt::ShiftModifier);
    EXPECT_EQ(FocusedCell(*m_dlg), "4 N3FJP_X");

    // The panel sorted by rule: each row still leads to its own cell.
    SortPanel(CProblemsModel::RuleColumn, Qt::AscendingOrder);
    ASSERT_EQ(PanelRow(Panel(), 0), "4 SWL Error boolean 0");
    ClickPanelRow(0);
    EXPECT_EQ(FocusedCell(*m_dlg), "4 SWL");
    EXPECT_EQ(m_dlg->StatusText(), "Problem 2 of 12");
}

// A sort of the panel keeps the rows as they were until the new order is ready, then changes
// them in one step with the current and selected problems kept; a newer sort supersedes one
// still being made, and a load drops one.
TEST_F(MainProblemsTest, APanelSortKeepsTheOrderUntilReadyThenSwitchesInOneStep) {
    Start(kFindings);
    Validate();
    CProblemsModel& model = Panel().Model();
    const auto messages = [&] {
        std::vector<std::string> texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(model.index(row, CProblemsModel::MessageColumn).data().toString().toStdString());
        return texts;
    };
    const std::vector<std::string> asListed = messages();
    ClickPanelRow(6);  // 3 SWR, current and selected
    int switches = 0;
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { ++switches; });

    Panel().View().sortByColumn(CProblemsModel::MessageColumn, Qt::AscendingOrder);
    EXPECT_EQ(messages(), asListed) << "the rows change only when the order is ready";
    WaitForTheSort();
    EXPECT_EQ(switches, 1);
    std::vector<std::string> sorted = asListed;
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(messages(), sorted);
    const QModelIndex current = Panel().View().currentIndex();
    EXPECT_EQ(PanelRow(Panel(), current.row()), "3 SWR Error number high");
    const QModelIndexList selected = Panel().View().selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), current.row());

    // The walk after the sort: a row leads to its own cell, F8 goes on in the grid's order.
    ClickPanelRow(0);
    const std::string first = PanelRow(Panel(), 0);
    EXPECT_EQ(FocusedCell(*m_dlg), first.substr(0, first.find(' ', 2)));
    m_dlg->Grid().SetFocusCell(m_dlg->Grid().PositionOfTableRow(LineRow(*m_dlg, 3)), ColumnNamed(*m_dlg, "SWR"));
    PressF8();
    EXPECT_EQ(FocusedCell(*m_dlg), "3 ANTENNA");
    EXPECT_EQ(PanelRow(Panel(), Panel().View().currentIndex().row()).substr(0, 9), "3 ANTENNA");

    // A sort asked for while another is being made: only the newer one is shown.
    switches = 0;
    Panel().View().sortByColumn(CProblemsModel::MessageColumn, Qt::DescendingOrder);
    Panel().View().sortByColumn(CProblemsModel::RuleColumn, Qt::DescendingOrder);
    WaitForTheSort();
    QTest::qWait(50);  // an older order that would still arrive
    EXPECT_EQ(switches, 1);
    std::vector<std::string> rules;
    for (int row = 0; row < model.rowCount(); ++row)
        rules.push_back(model.index(row, CProblemsModel::RuleColumn).data().toString().toStdString());
    EXPECT_TRUE(std::is_sorted(rules.rbegin(), rules.rend())) << rules.front();
    EXPECT_EQ(PanelRow(Panel(), model.rowCount() - 1), "4 SWL Error boolean 0");

    // A load while a sort is being made: the new log's panel is empty and stays so.
    Panel().View().sortByColumn(CProblemsModel::ValueColumn, Qt::AscendingOrder);
    m_dlg->StartLoad(kRules);
    WaitForTheSort();
    QTest::qWait(50);
    EXPECT_EQ(model.rowCount(), 0);
}

// The filter lists a severity or a rule; "only rows with problems" shows the rows of the
// problems listed, F8 and sorting stay within them, and turning it off shows every row with the
// focus where it was.
TEST_F(MainProblemsTest, TheFilterAndOnlyRowsWithProblems) {
    Start(kFindings);
    Validate();
    Panel().SeverityFilter().setCurrentIndex(2);  // warnings
    emit Panel().SeverityFilter().activated(2);
    EXPECT_EQ(Panel().Model().rowCount(), 3);
    EXPECT_EQ(Panel().Title(), "Problems: 9 errors, 3 warnings (3 listed)");

    QTest::keyClick(&m_dlg->Grid(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    WaitForTheRows();
    EXPECT_TRUE(Panel().OnlyRowsToggle().isChecked());
    EXPECT_EQ(LinesShown(*m_dlg), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(m_dlg->StatusText(), "Showing 2 of 4 QSOs");
    m_dlg->Grid().SetFocusCell(-1, -1);
    PressF8();
    EXPECT_EQ(FocusedCell(*m_dlg), "3 FREQ");
    EXPECT_EQ(m_dlg->StatusText(), "Problem 1 of 3");
    PressF8();
    PressF8();
    EXPECT_EQ(FocusedCell(*m_dlg), "4 N3FJP_X");

    // A rule instead: the rows follow the listing.
    Panel().SeverityFilter().setCurrentIndex(0);
    emit Panel().SeverityFilter().activated(0);
    const int date = Panel().RuleFilter().findText("date (1)");
    ASSERT_GE(date, 0);
    Panel().RuleFilter().setCurrentIndex(date);
    emit Panel().RuleFilter().activated(date);
    WaitForTheRows();
    EXPECT_EQ(LinesShown(*m_dlg), (std::vector<std::string>{"2"}));
    Panel().RuleFilter().setCurrentIndex(0);
    emit Panel().RuleFilter().activated(0);
    WaitForTheRows();
    EXPECT_EQ(LinesShown(*m_dlg), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(m_dlg->StatusText(), "Showing 3 of 4 QSOs");

    // The filter bar's filter and the toggle both hold.
    m_dlg->FilterBar().SetFilterText("CALL=K1ABE");
    emit m_dlg->FilterBar().FilterChanged();
    WaitForTheRows();
    EXPECT_EQ(LinesShown(*m_dlg), (std::vector<std::string>{"3"}));
    m_dlg->FilterBar().SetFilterText("");
    emit m_dlg->FilterBar().FilterChanged();
    WaitForTheRows();
    EXPECT_EQ(LinesShown(*m_dlg), (std::vector<std::string>{"2", "3", "4"}));

    // Off again by the toggle: every row, the focus cell with its record.
    ClickPanelRow(6);  // 3 SWR
    Panel().OnlyRowsToggle().click();
    WaitForTheRows();
    EXPECT_FALSE(Panel().OnlyRowsToggle().isChecked());
    EXPECT_EQ(LinesShown(*m_dlg), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(FocusedCell(*m_dlg), "3 SWR");
    EXPECT_EQ(m_dlg->Grid().GetSelectedRange().minRow, m_dlg->Grid().GetFocusCell().row);
    EXPECT_EQ(m_dlg->StatusText().toStdString().find("Showing"), std::string::npos);

    // A load of another log drops the problems and their rows.
    QTest::keyClick(&m_dlg->Grid(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    WaitForTheRows();
    ASSERT_EQ(LinesShown(*m_dlg).size(), 3u);
    m_dlg->StartLoad(kRules);
    EXPECT_FALSE(Panel().OnlyRowsToggle().isChecked());
    EXPECT_EQ(Panel().Model().rowCount(), 0);
    EXPECT_EQ(LinesShown(*m_dlg).size(), 26u);
}

TEST_F(MainProblemsTest, CtrlCCopiesTheSelectedProblemsAsTabSeparatedText) {
    Start(kFindings);
    Validate();
    CProblemsView& view = Panel().View();
    view.setFocus();
    view.selectionModel()->select(Panel().Model().index(9, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->select(Panel().Model().index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Line\tField\tSeverity\tRule\tValue\tMessage\n"
              "2\tQSO_DATE\tError\tdate\t19990231\tQSO_DATE 19990231 is no calendar date: February 1999 has 28 days\n"
              "3\tCOMMENT\tError\tcontrol-characters\ta b\tCOMMENT a b holds a tab, in a field of one line\n");
}

// The check's marked cells are listed with why, and its message boxes stay.
TEST_F(MainProblemsTest, TheCheckFeedsThePanel) {
    Start(kRules);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::keyClick(&m_dlg->Grid(), Qt::Key_D, Qt::ControlModifier);
    WaitForTheJob();
    EXPECT_FALSE(CMessageBox::Records().empty());
    ASSERT_TRUE(m_dlg->IsProblemsPanelShown());
    EXPECT_EQ(Panel().Title(), "Problems: 16 errors, 0 warnings");
    ASSERT_EQ(Panel().Model().rowCount(), 16);
    EXPECT_EQ(PanelRow(Panel(), 0), "2 CALL Error call-length K1");
    EXPECT_EQ(Panel().Model().index(3, CProblemsModel::MessageColumn).data().toString(),
              "MODE USB is not in the mode list");
    ClickPanelRow(3);
    EXPECT_EQ(FocusedCell(*m_dlg), "7 MODE");
    // The check's own colour stays on the cell.
    const auto table = m_dlg->Document().Cells().Read();
    EXPECT_EQ(table->GetItemBkColour(7, ColumnNamed(*m_dlg, "MODE")), m_dlg->MarkedCell());
}

// The services chosen in the panel and the validation's colours are kept in the settings file
// and come back in the next window; Validate runs the chosen services' rules.
TEST_F(MainProblemsTest, TheServicesAndColoursComeBackFromTheSettings) {
    {
        RegistryKey key;
        ASSERT_TRUE(key.Create(kTallyscopeKey));
        ASSERT_TRUE(key.SetDWordValue("GridValidationErrorColor", Rgb(200, 10, 20)));
        ASSERT_TRUE(key.SetDWordValue("GridValidationWarningColor", Rgb(10, 200, 20)));
    }
    Start(kFindings);
    EXPECT_EQ(m_dlg->ValidationError(), Rgb(200, 10, 20));
    EXPECT_EQ(m_dlg->ValidationWarning(), Rgb(10, 200, 20));
    QAction* qrz = nullptr;
    for (QAction* action : Panel().ProfileMenu().actions())
        if (action->data().toString() == "qrz") qrz = action;
    ASSERT_TRUE(qrz);
    EXPECT_FALSE(qrz->isChecked());
    qrz->trigger();
    {
        RegistryKey key;
        std::string stored;
        ASSERT_TRUE(key.Open(kTallyscopeKey));
        EXPECT_TRUE(key.QueryStringValue("ValidationProfiles", stored));
        EXPECT_EQ(stored, "qrz");
    }
    Validate();
    bool qrzRule = false;
    for (int row = 0; row < Panel().Model().rowCount(); ++row)
        qrzRule |= Panel().Model().index(row, CProblemsModel::RuleColumn).data().toString().startsWith("qrz");
    EXPECT_TRUE(qrzRule) << "the QRZ profile ran";
    {
        const auto table = m_dlg->Document().Cells().Read();
        EXPECT_EQ(table->GetItemBkColour(3, ColumnNamed(*m_dlg, "SWR")), Rgb(200, 10, 20));
    }

    m_dlg.reset();
    Start(kFindings);
    for (QAction* action : Panel().ProfileMenu().actions())
        EXPECT_EQ(action->isChecked(), action->data().toString() == "qrz") << action->text().toStdString();
}

// Stop while the validation runs: the panel lists what was found before, and says it stopped.
TEST_F(MainProblemsTest, StopDuringTheValidationListsWhatItFound) {
    const int qsos = 60000;
    const std::string path = m_files.File("big.adi", LogOfQsos(qsos, [](int i) {
        return QsoFields{{"CALL", "W1AW"}, {"QSO_DATE", i % 2 ? "20240102" : "20241302"},
                         {"TIME_ON", "1230"}, {"BAND", "20m"}, {"MODE", "CW"}};
    }));
    UntilTheMomentComes(10, [&] {
        Start(path);
        Progress progress(*m_dlg);
        ProgressHook hook(
            *m_dlg,
            [](const QString& label, int position) { return label == "Validating QSOs ..." && position >= 30; },
            [&] { QTest::mouseClick(progress.stop, Qt::LeftButton); });
        m_dlg->OnCommand(ID_ADIF_VALIDATE);
        WaitForTheJob();
        if (!hook.fired) return false;
        EXPECT_TRUE(Panel().Title().endsWith("(stopped)")) << Panel().Title().toStdString();
        const int listed = Panel().Model().rowCount();
        EXPECT_GT(listed, 0);
        EXPECT_LT(listed, qsos / 2);
        return true;
    });
}

}  // namespace
