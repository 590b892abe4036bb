// The content check in the main window on the offscreen platform, as a user gets it: a log on
// the command line of a fresh start, Ctrl+D or the Check button, the progress dialog, the
// messages with their icons, the colours painted, Stop half-way, a second start while the
// check runs, the reference lists of the window's folders, painting during the run, and the
// colours lasting until the next load.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <string>
#include <vector>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "base/JobProgress.h"
#include "base/XdgFolders.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "resource.h"
#include "support/LogOfQsos.h"
#include "support/JobWatch.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "table/CellStore.h"

// Qt's own locking is hidden from ThreadSanitizer by qt_tsan_suppressions.cpp, which every
// program labelled TSAN links.

namespace {

const std::string kRules = std::string(TALLYSCOPE_FIXTURES) + "/check/rules.adi";

const QString kScanDone =
    "A content scan has completed.\r\nInvalid cells are marked in the \"Marked Cell\" color.";
const QString kNoErrors = "A content scan has completed.\nNo errors found.";

// `count` QSOs, W1AW or the invalid call W1 in the rows listed.
std::string MakeLog(int count, const std::vector<int>& invalidRows = {}) {
    return LogOfQsos(count, [&](int i) {
        const bool invalid =
            std::find(invalidRows.begin(), invalidRows.end(), i) != invalidRows.end();
        return QsoFields{{"CALL", invalid ? "W1" : "W1AW"}, {"QSO_DATE", "20240102"},
                         {"TIME_ON", "1230"}, {"BAND", "20M"}, {"MODE", "CW"}};
    });
}

// Every cell's own back colour, row after row.
std::vector<COLORREF> Colours(CellStore& cells) {
    const auto table = cells.Read();
    std::vector<COLORREF> colours;
    for (int r = 0; r < table->GetRowCount(); ++r)
        for (int c = 0; c < table->GetColumnCount(); ++c)
            colours.push_back(table->GetItemBkColour(r, c));
    return colours;
}

// The fixture checked without a window, with the window's colours and the built-in lists.
std::vector<COLORREF> CheckedWithoutAWindow(const CMainDlg& dlg) {
    CellStore cells;
    SetupEmptyLogTable(*cells.Write());
    NoJobProgress progress;
    EXPECT_TRUE(IsLoaded(LoadLog(cells, kRules, progress).outcome));
    const ReferenceLists lists{BuiltInBandList(), BuiltInModeList()};
    RunContentCheck(cells, {dlg.GridBack(), dlg.InvalidRows(), dlg.MarkedCell()}, progress,
                    [&]() -> const ReferenceLists& { return lists; });
    return Colours(cells);
}

QColor ColourOf(COLORREF colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// The colour painted near the top left corner of a cell, inside it and before its text.
QColor PaintedAt(CGridCtrl& grid, int row, int column) {
    const QRect cell = grid.GetCellRect(row, column);
    return grid.viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(1, 2));
}

// The window as a user gets it, with its own settings and data folders; message boxes are
// answered in advance.
class MainCheckTest : public ::testing::Test {
protected:
    void SetUp() override { CMessageBox::Reset(); }

    // Starts the window on `path`, shown and active.
    void Start(CMainDlg& dlg) {
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dlg; }));
        ASSERT_TRUE(dlg.IsLogLoaded());
    }

    static void AnswerBoxes(int count) {
        for (int i = 0; i < count; ++i)
            CMessageBox::SetNextAnswer(QMessageBox::Ok);
    }

    static void WaitForTheJob(CMainDlg& dlg) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsJobRunning(); }, 20000));
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    TempDir m_files;
};

TEST_F(MainCheckTest, CtrlDAndTheCheckButtonColourTheLogAndEndWithTheirMessages) {
    CMainDlg dlg({"tallyscope", kRules});
    Start(dlg);
    CGridCtrl& grid = dlg.Grid();
    ShowCounter shown(Progress(dlg).dialog);
    const std::vector<COLORREF> expected = CheckedWithoutAWindow(dlg);
    const struct {
        const char* way;
        std::function<void()> start;
    } ways[] = {
        {"Ctrl+D", [&] { QTest::keyClick(&grid, Qt::Key_D, Qt::ControlModifier); }},
        {"the Check button",
         [&] {
             QWidget* button = dlg.ToolBar().widgetForAction(Button(dlg, ID_ADIF_CHECK));
             ASSERT_TRUE(button);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
    };
    int runs = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        CMessageBox::Reset();
        AnswerBoxes(2);
        way.start();  // returns once the progress dialog has ended
        EXPECT_EQ(shown.count, ++runs);
        EXPECT_FALSE(Progress(dlg).dialog->isVisible());
        EXPECT_FALSE(dlg.IsJobRunning());

        const auto& boxes = CMessageBox::Records();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, kScanDone);
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes[1].text,
                  "Frequency should be presented in KHz format.\r\nFor example: 14.220 or "
                  "1.9049\r\n\r\nUse the Recaster tool to fix this problem.");
        EXPECT_EQ(boxes[1].icon, QMessageBox::Critical);
        for (const auto& box : boxes) {
            EXPECT_EQ(box.owner, &dlg);
            EXPECT_EQ(box.caption, "Tallyscope");
        }

        // The same colours as the check without a window, the second time as the first.
        EXPECT_EQ(Colours(grid.Cells()), expected);
        // What the grid shows: a clean row, a marked cell and the rest of its row.
        EXPECT_EQ(PaintedAt(grid, 1, 1), ColourOf(dlg.GridBack()));
        EXPECT_EQ(PaintedAt(grid, 2, 1), ColourOf(dlg.MarkedCell()));
        EXPECT_EQ(PaintedAt(grid, 2, 2), ColourOf(dlg.InvalidRows()));
    }
    // The colours stay until the log is loaded anew.
    dlg.OnCommand(ID_ADIF_RELOAD);
    for (COLORREF colour : Colours(grid.Cells())) ASSERT_EQ(colour, CLR_NO_COLOUR);
}

TEST_F(MainCheckTest, TheBarCountsUpToNinetyNineUnderItsLabel) {
    const std::string path = m_files.File("thousand.adi", MakeLog(1000));
    CMainDlg dlg({"tallyscope", path});
    Start(dlg);
    Progress progress(dlg);
    std::vector<int> positions;
    std::vector<QString> labels;
    QObject::connect(progress.bar, &QProgressBar::valueChanged, [&](int position) {
        if (position == 0)
            return;  // the dialog's own start
        positions.push_back(position);
        labels.push_back(progress.label->text());
    });
    AnswerBoxes(1);
    dlg.OnCommand(ID_ADIF_CHECK);
    // Positions reported before the dialog showed are kept for it as the last one (the job
    // reports 1 to 99, one by one: see the check's own tests), so the bar shows the end of
    // the sequence, only ever forwards, up to 99 and never 100.
    ASSERT_FALSE(positions.empty());
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_EQ(positions[i], positions[i - 1] + 1);
    EXPECT_EQ(positions.back(), 99);
    EXPECT_EQ(labels.back(), "Checking QSOs ...");
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text, kNoErrors);
    EXPECT_EQ(CMessageBox::Records()[0].icon, QMessageBox::Information);
}

TEST_F(MainCheckTest, StopHalfWayKeepsTheRestAsItWasAndStillSumsUp) {
    const int qsos = 20000;
    for (const bool errorBeforeStop : {true, false}) {
        SCOPED_TRACE(errorBeforeStop ? "an error before the stop" : "an error after it only");
        std::vector<int> invalid = {19000};
        if (errorBeforeStop)
            invalid.push_back(5);
        const std::string path = m_files.File("big.adi", MakeLog(qsos, invalid));
        UntilTheMomentComes(10, [&] {
            CMessageBox::Reset();
            CMainDlg dlg({"tallyscope", path});
            Start(dlg);
            Progress progress(dlg);
            int stoppedAt = 0;   // the position shown when Stop was pressed
            int firstShown = 0;  // the bar moves live from there on, each report waiting for it
            ProgressHook hook(
                dlg,
                [&](const QString& label, int position) {
                    if (!firstShown)
                        firstShown = position;
                    return label == "Checking QSOs ..." && position >= 50;
                },
                [&] {
                    stoppedAt = progress.bar->value();
                    QTest::mouseClick(progress.stop, Qt::LeftButton);
                });
            AnswerBoxes(1);
            dlg.OnCommand(ID_ADIF_CHECK);
            WaitForTheJob(dlg);
            if (!hook.fired || firstShown >= 50)
                return false;  // the dialog showed after the half-way report
            EXPECT_FALSE(progress.dialog->isVisible());

            // The rows up to the one that reported the position shown are checked, the rest
            // untouched: that row is the first whose 100 * row / (QSOs + 1) reaches it.
            const int lastChecked = (stoppedAt * (qsos + 1) + 99) / 100;
            const auto cells = dlg.Grid().Cells().Read();
            int checked = 1;
            while (checked <= qsos && cells->GetItemBkColour(checked, 1) != CLR_NO_COLOUR)
                ++checked;
            EXPECT_EQ(checked, lastChecked + 1) << "stopped at " << stoppedAt << " %";
            int colouredAfter = 0;
            for (int r = checked; r <= qsos; ++r)
                colouredAfter += cells->GetItemBkColour(r, 1) != CLR_NO_COLOUR;
            EXPECT_EQ(colouredAfter, 0);
            // The summary judges the rows checked.
            EXPECT_EQ(CMessageBox::Records().size(), 1u);
            if (!CMessageBox::Records().empty()) {
                EXPECT_EQ(CMessageBox::Records()[0].text, errorBeforeStop ? kScanDone : kNoErrors);
            }
            return true;
        });
    }
}

TEST_F(MainCheckTest, ASecondStartWhileTheCheckRunsDoesNothing) {
    const std::string path = m_files.File("big.adi", MakeLog(20000));
    CMainDlg dlg({"tallyscope", path});
    Start(dlg);
    Progress progress(dlg);
    ShowCounter shown(progress.dialog);
    bool runningThen = false;
    ProgressHook hook(
        dlg, [](const QString&, int position) { return position >= 10; },
        [&] {
            runningThen = dlg.IsJobRunning();
            dlg.OnCommand(ID_ADIF_CHECK);
            QTest::keyClick(&dlg.Grid(), Qt::Key_D, Qt::ControlModifier);
            QTest::keyClick(progress.dialog, Qt::Key_D, Qt::ControlModifier);
        });
    AnswerBoxes(2);
    dlg.OnCommand(ID_ADIF_CHECK);
    EXPECT_TRUE(hook.fired);
    EXPECT_TRUE(runningThen);
    EXPECT_EQ(shown.count, 1);
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text, kNoErrors);
}

TEST_F(MainCheckTest, AMissingColumnShowsItsMessageAndTouchesNothing) {
    const std::string path = m_files.File("no-mode.adi",
                                          "<CALL:4>W1AW <QSO_DATE:8>20240102 <TIME_ON:4>1230 "
                                          "<BAND:3>20M <EOR>\n");
    CMainDlg dlg({"tallyscope", path});
    Start(dlg);
    ShowCounter shown(Progress(dlg).dialog);
    AnswerBoxes(1);
    dlg.OnCommand(ID_ADIF_CHECK);
    EXPECT_EQ(shown.count, 1);
    EXPECT_FALSE(Progress(dlg).dialog->isVisible());
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text, "The <MODE> column is not found.");
    EXPECT_EQ(CMessageBox::Records()[0].icon, QMessageBox::Critical);
    for (COLORREF colour : Colours(dlg.Grid().Cells()))
        ASSERT_EQ(colour, CLR_NO_COLOUR);
    EXPECT_TRUE(dlg.GetReferenceLists().modes.empty());  // not loaded
}

// The lists come from the window's folders at every run: a changed modes.fk counts at the
// next check without a restart.
TEST_F(MainCheckTest, EachRunLoadsTheListsOfTheWindowsFolders) {
    const std::string path = m_files.File("modes.adi",
                                          "<CALL:4>W1AW <QSO_DATE:8>20240102 <TIME_ON:4>1230 "
                                          "<BAND:3>20M <MODE:2>CW <EOR>\n"
                                          "<CALL:4>W1AW <QSO_DATE:8>20240102 <TIME_ON:4>1230 "
                                          "<BAND:3>20M <MODE:3>FT8 <EOR>\n");
    CMainDlg dlg({"tallyscope", path});
    Start(dlg);
    QTemporaryDir programDir;
    ASSERT_TRUE(QFile::copy(QString(TALLYSCOPE_FIXTURES) + "/pe/lists32.dll",
                            programDir.filePath("Templates.dll")));
    dlg.SetProgramDirectory(PathBytes(programDir.path()));
    const QString modes = PathText(dlg.DataDirectory()) + "/modes.fk";
    const struct {
        const char* modesFile;
        COLORREF (CMainDlg::*cw)() const;
        COLORREF (CMainDlg::*ft8)() const;
    } runs[] = {
        {" cw \n\nSSB\n", &CMainDlg::GridBack, &CMainDlg::MarkedCell},
        {"FT8\n", &CMainDlg::MarkedCell, &CMainDlg::GridBack},
    };
    for (const auto& run : runs) {
        ASSERT_TRUE(WriteFile(modes, run.modesFile));
        AnswerBoxes(1);
        dlg.OnCommand(ID_ADIF_CHECK);
        const auto cells = dlg.Grid().Cells().Read();
        const int mode = 5;
        ASSERT_EQ(cells->GetItemText(0, mode), "MODE");
        EXPECT_EQ(cells->GetItemBkColour(1, mode), (dlg.*run.cw)()) << run.modesFile;
        EXPECT_EQ(cells->GetItemBkColour(2, mode), (dlg.*run.ft8)()) << run.modesFile;
    }
}

// While the check runs the grid paints, and what it can read holds every row either as it was
// or wholly checked.
TEST_F(MainCheckTest, TheGridPaintsDuringTheRunAndNeverSeesHalfARow) {
    const int qsos = 200000;  // batches of 2000 rows, checked on two threads
    const std::string path = m_files.File("big.adi", MakeLog(qsos, {7, 150000}));
    CMainDlg dlg({"tallyscope", path});
    Start(dlg);
    CGridCtrl& grid = dlg.Grid();
    int paints = 0, midway = 0;
    QTimer painter;
    painter.setInterval(1);
    QObject::connect(&painter, &QTimer::timeout, [&] {
        grid.viewport()->repaint();
        ++paints;
        const auto cells = grid.Cells().Read();
        const int columns = cells->GetColumnCount();
        int coloured = 0;
        for (int r = 1; r <= qsos; ++r) {
            const bool first = cells->GetItemBkColour(r, 1) != CLR_NO_COLOUR;
            coloured += first;
            for (int c = 2; c < columns; ++c)
                ASSERT_EQ(cells->GetItemBkColour(r, c) != CLR_NO_COLOUR, first) << r << "," << c;
        }
        midway += coloured > 0 && coloured < qsos;
    });
    painter.start();
    AnswerBoxes(1);
    dlg.OnCommand(ID_ADIF_CHECK);
    painter.stop();
    EXPECT_GT(paints, 0);
    RecordProperty("paints while checking", midway);
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text, kScanDone);
}

}  // namespace
