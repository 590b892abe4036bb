// The main window's file intake and background jobs, driven on the offscreen platform: loads
// from the command line, a drop, Open and Reload; failed loads; Stop in either pass; the end of
// a job; Recaster; grid clicks; closing while a load runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "support/LogOfQsos.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/JobWatch.h"
#include "support/TempDir.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "program/WindowPlacement.h"
#include "base/XdgFolders.h"
#include "resource.h"
#include "ui/PngButton.h"

// Qt's own locking is hidden from ThreadSanitizer by qt_tsan_suppressions.cpp, which every
// program labelled TSAN links.

namespace {

const QString kFixtures = QString(TALLYSCOPE_FIXTURES);

// `count` QSOs of W1AW, one record a line, after a header.
std::string MakeLog(int count) {
    return LogOfQsos(count, [](int i) {
        char date[16], time[8], freq[8], comment[8];
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i % 12, 1 + i % 28);
        std::snprintf(time, sizeof time, "%04d", i % 2400);
        std::snprintf(freq, sizeof freq, "14.0%02d", i % 100);
        std::snprintf(comment, sizeof comment, "n%05d", i % 100000);
        return QsoFields{{"CALL", "W1AW"}, {"QSO_DATE", date}, {"TIME_ON", time},
                         {"BAND", "20M"},  {"MODE", "CW"},     {"FREQ", freq},
                         {"COMMENT", comment}};
    });
}

// The first pass reports positions under "Loading ..." (its first report) and "Collecting
// tags ...", the second under "Reading file ...".
bool InFirstPass(const QString& label, int position) {
    return position > 0 && (label == "Loading ..." || label == "Collecting tags ...");
}

std::function<bool(const QString&, int)> InSecondPassAt(int percent) {
    return [percent](const QString& label, int position) {
        return label == "Reading file ..." && position >= percent;
    };
}

// The rows from the first on that the second pass has filled (read during a load, whose table
// has no "Line" column yet): those the table would keep if the load stopped now.
int LeadingRowsRead(CMainDlg& dlg) {
    const auto cells = dlg.Grid().Cells().Read();
    int row = 1;
    while (row < cells->GetRowCount() && !cells->GetItemTextView(row, 0).empty())
        ++row;
    return row - 1;
}

// In the second pass at `percent` or more, with the first records in the table: the parts of
// a large file are read side by side, and a later part may be read first.
std::function<bool(const QString&, int)> InSecondPassWithRowsAt(CMainDlg& dlg, int percent) {
    return [&dlg, percent](const QString& label, int position) {
        return InSecondPassAt(percent)(label, position) && LeadingRowsRead(dlg) > 0;
    };
}

// Drags `data` onto `target` and drops it there; whether the drop was taken.
bool Drop(QWidget* target, QPoint pos, const QMimeData& data) {
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
}

bool LogButtonsEnabled(CMainDlg& dlg) {
    for (int id :
         {ID_ADIF_RELOAD, ID_ADIF_FIND, ID_ADIF_CHECK, ID_ADIF_STATISTICS, ID_ADIF_RECASTER})
        if (!Button(dlg, id)->isEnabled())
            return false;
    return true;
}

// Each test starts without a key, with an empty data folder and a folder for its files.
class MainJobsTest : public ::testing::Test {
protected:
    void SetUp() override { CMessageBox::Reset(); }

    QString FilePath(const QString& name) const { return m_files.filePath(name); }
    // A log of `count` generated QSOs under `name`; its path.
    std::string GeneratedLog(const QString& name, int count) {
        WriteFile(FilePath(name), MakeLog(count));
        return PathBytes(FilePath(name));
    }

    // Waits until the window's load has ended (after a Stop, StartLoad returns before it).
    static void WaitForTheLoad(CMainDlg& dlg) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsLoadRunning(); }, 10000));
        QApplication::processEvents();  // the title and the current file are set queued
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    QTemporaryDir m_files;
    const std::string m_twoQsos = PathBytes(kFixtures + "/app/two_qsos.adi");
};

void ExpectTwoQsos(CMainDlg& dlg) {
    const auto cells = dlg.Grid().Cells().Read();
    ASSERT_EQ(cells->GetRowCount(), 3);
    ASSERT_EQ(cells->GetColumnCount(), 7);
    EXPECT_EQ(cells->GetFixedRowCount(), 1);
    EXPECT_EQ(cells->GetFixedColumnCount(), 1);
    const char* header[] = {"Line", "CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE", "FREQ"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(cells->GetItemText(0, c), header[c]);
    EXPECT_EQ(cells->GetItemText(1, 0), "1");
    EXPECT_EQ(cells->GetItemText(2, 0), "2");
    EXPECT_EQ(cells->GetItemText(1, 1), "N0CALL");
    EXPECT_EQ(cells->GetItemText(2, 5), "SSB");
}

TEST_F(MainJobsTest, CommandLineLoadFillsTheGridAndEnablesTheButtons) {
    CMainDlg dlg({"tallyscope", m_twoQsos});
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(dlg.Create());  // the load runs to its end inside the set-up
    const qint64 elapsed = clock.elapsed();

    ExpectTwoQsos(dlg);
    EXPECT_GT(dlg.Grid().Cells().Read()->GetColumnWidth(0), 0);
    EXPECT_TRUE(dlg.IsLogLoaded());
    EXPECT_FALSE(dlg.IsLoadRunning());
    EXPECT_EQ(dlg.windowTitle(), "Tallyscope - " + QFile::decodeName(m_twoQsos.c_str()));
    EXPECT_EQ(dlg.FilePath(), m_twoQsos);
    EXPECT_TRUE(LogButtonsEnabled(dlg));
    EXPECT_TRUE(CMessageBox::Records().empty());
    // The dialog is ended by the end-of-job timer, not by the job.
    Progress progress(dlg);
    EXPECT_FALSE(progress.dialog->isVisible());
    auto* timer = dlg.findChild<QTimer*>("IDT_JOB_DONE");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_FALSE(timer->isActive());
    EXPECT_GE(elapsed, 200);
    auto* info = dlg.findChild<QLabel*>("IDC_INFO");
    EXPECT_TRUE(QTest::qWaitFor([&] { return info->text() == "   QSOs: 2"; }));
}

TEST_F(MainJobsTest, ACommandLineNameWithQuotesBlanksOrLineBreaksLoadsAsItStands) {
    for (const char* name : {"a \"quoted\" log.adi", " blank ends ", "two\nlines\n", "-dash.adi"}) {
        const std::string path = PathBytes(FilePath(name));
        ASSERT_TRUE(QFile::copy(PathText(m_twoQsos), PathText(path)));
        CMainDlg dlg({"tallyscope", path});
        ASSERT_TRUE(dlg.Create());
        EXPECT_TRUE(dlg.IsLogLoaded()) << name;
        EXPECT_EQ(dlg.FilePath(), path);
        ExpectTwoQsos(dlg);
        EXPECT_TRUE(CMessageBox::Records().empty()) << name;
    }
}

// Several existing files on the command line (as a file manager hands over a selection): the
// first is opened, and the window says it shows one log at a time. Names that only together
// name a file are still that file.
TEST_F(MainJobsTest, SeveralFilesOnTheCommandLineOpenTheFirstAndSaySo) {
    const std::string first = GeneratedLog("first.adi", 2);
    const std::string second = GeneratedLog("second.adi", 5);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    CMainDlg dlg({"tallyscope", first, second});
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.IsLogLoaded());
    EXPECT_EQ(dlg.FilePath(), first);
    EXPECT_EQ(dlg.Grid().GetRowCount(), 3);
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text.toStdString(),
              "Tallyscope shows one log at a time.\nOf the files named, it opened the first:\n" +
                  first);
    EXPECT_EQ(CMessageBox::Records()[0].icon, QMessageBox::Information);
    EXPECT_EQ(CMessageBox::Records()[0].owner, &dlg);

    CMessageBox::Reset();
    ASSERT_TRUE(QFile::copy(PathText(first), FilePath("my log.adi")));
    CMainDlg joined({"tallyscope", PathBytes(FilePath("my")), "log.adi"});
    ASSERT_TRUE(joined.Create());
    EXPECT_EQ(joined.FilePath(), PathBytes(FilePath("my log.adi")));
    EXPECT_TRUE(CMessageBox::Records().empty());
}

TEST_F(MainJobsTest, ALogWithoutFieldsStillLoads) {
    WriteFile(FilePath("no-fields.adi"), "header <EOH>\n<EOR>\n<EOR>\n");
    CMainDlg dlg({"tallyscope", PathBytes(FilePath("no-fields.adi"))});
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.IsLogLoaded());
    EXPECT_EQ(dlg.windowTitle(), "Tallyscope - " + FilePath("no-fields.adi"));
    EXPECT_TRUE(LogButtonsEnabled(dlg));
    EXPECT_EQ(dlg.Grid().GetColumnCount(), 1);
    EXPECT_EQ(dlg.Grid().GetItemText(2, 0), "2");
}

// What is wrong with the progress dialog as it shows, seen from inside its own loop: where it
// stands against the main window, and whether its controls have room for their texts.
std::string ProgressDialogFaults(CProgressDlg& dialog, CMainDlg& dlg) {
    std::string faults;
    if (!dlg.isVisible())
        faults += "the main window is not shown; ";
    const QPoint offset = dialog.geometry().center() - dlg.frameGeometry().center();
    if (offset.manhattanLength() > 1)
        faults += "off the window's middle by " + std::to_string(offset.x()) + "," +
                  std::to_string(offset.y()) + "; ";
    const Progress p(dlg);
    const QSize text = p.label->sizeHint();
    if (p.label->width() < text.width() || p.label->height() < text.height())
        faults += "the label cuts \"" + p.label->text().toStdString() + "\"; ";
    const QFontMetrics bar(p.bar->font());
    if (p.bar->height() < bar.height() || p.bar->width() < bar.horizontalAdvance("100%"))
        faults += "the bar cuts its text; ";
    for (QWidget* control : {static_cast<QWidget*>(p.label), static_cast<QWidget*>(p.bar),
                             static_cast<QWidget*>(p.stop)})
        if (!dialog.rect().contains(control->geometry()))
            faults += control->objectName().toStdString() + " lies outside the dialog; ";
    return faults;
}

// A log named on the command line of a start without and with a stored placement, with a
// label longer than the ones the jobs send; then Reload after the application's font has grown.
// (The offscreen screen is 800 pixels wide, the stored window fits on it.)
TEST_F(MainJobsTest, TheProgressDialogStandsOverTheWindowWithRoomForItsTexts) {
    const QFont platform = QApplication::font();
    QFont larger = platform;
    larger.setPointSizeF(platform.pointSizeF() * 1.5);
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored placement" : "first start");
        if (stored) {
            ASSERT_TRUE(StoreWindowPlacement({20, 30, 820, 630}, 0));
        }
        std::vector<std::string> faults;
        QSize platformSize, largerSize;
        const auto inspect = [&](QSize& size, const std::string& label) {
            OnNextModal<CProgressDlg>([&, label](CProgressDlg* dialog) {
                CMainDlg& dlg = *qobject_cast<CMainDlg*>(dialog->parentWidget());
                faults.push_back(ProgressDialogFaults(*dialog, dlg));
                size = dialog->size();
                if (!label.empty()) {
                    dialog->SetLabel(label);  // on the GUI thread: applied at once
                    faults.push_back(ProgressDialogFaults(*dialog, dlg));
                }
            });
        };
        inspect(platformSize, "Reading the file WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW ...");
        CMainDlg dlg({"tallyscope", m_twoQsos});
        ASSERT_TRUE(dlg.Create());
        ASSERT_TRUE(dlg.IsLogLoaded());

        QApplication::setFont(larger);
        inspect(largerSize, {});
        dlg.OnCommand(ID_ADIF_RELOAD);
        QApplication::setFont(platform);
        EXPECT_EQ(faults, std::vector<std::string>(3));
        EXPECT_GT(largerSize.width(), platformSize.width() * 4 / 3);
        EXPECT_GT(largerSize.height(), platformSize.height() * 4 / 3);
        QFile::remove(m_config.KeyFile());
    }
}

TEST_F(MainJobsTest, OpenLoadsTheFileChosenInTheDialog) {
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(LogButtonsEnabled(dlg));
    const QString file = QFile::decodeName(m_twoQsos.c_str());
    bool answered = false;
    OnNextModal<QFileDialog>([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->defaultSuffix(), "adi");
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText(file);
        QMetaObject::invokeMethod(chooser, "accept");
        answered = true;
    });
    dlg.OnCommand(ID_ADIF_OPEN);
    EXPECT_TRUE(answered);
    ExpectTwoQsos(dlg);
    EXPECT_TRUE(dlg.IsLogLoaded());
    EXPECT_EQ(dlg.windowTitle(), "Tallyscope - " + file);
    EXPECT_TRUE(LogButtonsEnabled(dlg));
}

// The file dialog first offers the logs of both extensions, then every file, and opens the
// one chosen among them.
TEST_F(MainJobsTest, OpenListsLogsOfBothExtensionsFirst) {
    for (const char* name : {"one.adi", "two.adif", "notes.txt"})
        ASSERT_TRUE(QFile::copy(QFile::decodeName(m_twoQsos.c_str()), FilePath(name)));
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    QStringList filters, listed;
    QString chosenFilter;
    OnNextModal<QFileDialog>([&](QFileDialog* chooser) {
        filters = chooser->nameFilters();
        chosenFilter = chooser->selectedNameFilter();
        chooser->setDirectory(m_files.path());
        auto* view = chooser->findChild<QListView*>("listView");
        const auto names = [view] {
            QStringList found;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                found << view->model()->index(row, 0, root).data().toString();
            return found;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return names().contains("one.adi"); }));
        QTest::qWait(100);  // the folder is listed in one go; nothing more arrives
        listed = names();
        listed.sort();
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText("two.adif");
        QMetaObject::invokeMethod(chooser, "accept");
    });
    dlg.OnCommand(ID_ADIF_OPEN);
    EXPECT_EQ(filters.join('|').toStdString(), "ADIF files (*.adi *.adif)|All files (*)");
    EXPECT_EQ(chosenFilter.toStdString(), "ADIF files (*.adi *.adif)");
    EXPECT_EQ(listed.join('|').toStdString(), "one.adi|two.adif");
    EXPECT_EQ(dlg.FilePath(), PathBytes(FilePath("two.adif")));
    ExpectTwoQsos(dlg);
}

TEST_F(MainJobsTest, AFileDroppedAnywhereOnTheWindowLoadsTheFirstOne) {
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const std::string second = GeneratedLog("second.adi", 5);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QFile::decodeName(m_twoQsos.c_str())),
                   QUrl::fromLocalFile(FilePath("second.adi"))});
    QMimeData secondOnly;
    secondOnly.setUrls({QUrl::fromLocalFile(FilePath("second.adi"))});

    // Text onto the grid's cells: refused, and it reaches nothing else.
    CGridCtrl& grid = dlg.Grid();
    QMimeData text;
    text.setText(QFile::decodeName(m_twoQsos.c_str()));
    EXPECT_FALSE(Drop(grid.viewport(), grid.viewport()->rect().center(), text));
    QApplication::processEvents();
    EXPECT_TRUE(dlg.FilePath().empty());

    // Files onto the grid, most of the window: the first file only. The load starts once the
    // drop has ended; the dialog is gone when it returns.
    EXPECT_TRUE(Drop(grid.viewport(), grid.viewport()->rect().center(), files));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.IsLogLoaded(); }));
    EXPECT_FALSE(dlg.findChild<CProgressDlg*>("IDD_PROGRESS")->isVisible());
    ExpectTwoQsos(dlg);
    EXPECT_EQ(dlg.FilePath(), m_twoQsos);

    // Onto the toolbar strip.
    EXPECT_TRUE(Drop(&dlg.ToolBar(), QPoint(5, 5), secondOnly));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.FilePath() == second && !dlg.IsLoadRunning(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.Grid().GetRowCount() == 6; }));

    // A folder is tried like any file, whatever its name.
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(m_files.path())});
    EXPECT_TRUE(Drop(grid.viewport(), QPoint(5, 5), folder));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !CMessageBox::Records().empty(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsLoadRunning(); }));
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text, "No valid entries found.\nIs a directory");
    EXPECT_EQ(dlg.FilePath(), second);
}

TEST_F(MainJobsTest, ReloadReadsTheFileAgain) {
    const std::string path = GeneratedLog("log.adi", 2);
    CMainDlg dlg({"tallyscope", path});
    ASSERT_TRUE(dlg.Create());
    ASSERT_EQ(dlg.Grid().GetRowCount(), 3);
    dlg.Grid().SetItemText(1, 1, "EDITED");
    WriteFile(FilePath("log.adi"), MakeLog(4));
    dlg.OnCommand(ID_ADIF_RELOAD);
    EXPECT_EQ(dlg.Grid().GetRowCount(), 5);
    EXPECT_EQ(dlg.Grid().GetItemText(1, 1), "W1AW");
    EXPECT_EQ(dlg.Grid().GetItemText(4, 0), "4");
    EXPECT_EQ(dlg.Grid().GetFixedColumnCount(), 1);
    EXPECT_EQ(dlg.FilePath(), path);
    EXPECT_TRUE(dlg.IsLogLoaded());
}

// A file that cannot be opened, or that holds no QSO, changes nothing but the message: the log
// shown stays loaded with its title and file, and every command that needs it works.
TEST_F(MainJobsTest, AFailedOpenKeepsThePreviousLogUsableAndSaysWhy) {
    WriteFile(FilePath("empty.adi"), "");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {PathBytes(FilePath("missing.adi")), "No such file or directory"},
        {PathBytes(FilePath("empty.adi")), "The file is empty"},
        {PathBytes(m_files.path()), "Is a directory"},
        {PathBytes(kFixtures + "/adif/header-only.adi"), "No QSO records found"},
    };
    const QString title = "Tallyscope - " + QFile::decodeName(m_twoQsos.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CMessageBox::Reset();
        CMainDlg dlg({"tallyscope", m_twoQsos});
        ASSERT_TRUE(dlg.Create());
        ASSERT_TRUE(dlg.IsLogLoaded());
        ShowCounter shown(dlg.findChild<CProgressDlg*>("IDD_PROGRESS"));

        CMessageBox::SetNextAnswer(QMessageBox::Ok);
        dlg.StartLoad(c.path);
        ASSERT_EQ(CMessageBox::Records().size(), 1u);
        const CMessageBox::Record& box = CMessageBox::Records()[0];
        EXPECT_EQ(box.text.toStdString(), std::string("No valid entries found.\n") + c.reason);
        EXPECT_EQ(box.caption, "Tallyscope");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.owner, &dlg);
        EXPECT_EQ(shown.count, 1);
        EXPECT_FALSE(dlg.findChild<CProgressDlg*>("IDD_PROGRESS")->isVisible());
        ExpectTwoQsos(dlg);
        EXPECT_TRUE(dlg.IsLogLoaded());
        EXPECT_EQ(dlg.windowTitle(), title);
        EXPECT_EQ(dlg.FilePath(), m_twoQsos);
        EXPECT_TRUE(LogButtonsEnabled(dlg));

        // Reload reads the log shown, and Find opens over it.
        dlg.Grid().SetItemText(1, 1, "EDITED");
        dlg.OnCommand(ID_ADIF_RELOAD);
        EXPECT_EQ(shown.count, 2);
        ExpectTwoQsos(dlg);
        EXPECT_EQ(CMessageBox::Records().size(), 1u);
        dlg.OnCommand(ID_ADIF_FIND);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QWidget* find = dlg.findChild<QWidget*>("IDD_FIND");
            return find && find->isVisible();
        }));
    }

    // With nothing loaded before, nothing is loaded after.
    CMessageBox::Reset();
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    dlg.StartLoad(cases[0].path);
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_FALSE(dlg.IsLogLoaded());
    EXPECT_EQ(dlg.windowTitle(), "Tallyscope");
    EXPECT_EQ(dlg.FilePath(), "");
    EXPECT_FALSE(LogButtonsEnabled(dlg));
}

TEST_F(MainJobsTest, AMessageBoxOfAJobShowsOnTheGuiThreadWithItsWarningIcon) {
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool progressShows = false;
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        icon = box->icon();
        progressShows = dlg.findChild<CProgressDlg*>("IDD_PROGRESS")->isVisible();
        EXPECT_EQ(box->windowTitle(), "Tallyscope");
        EXPECT_EQ(box->parentWidget(), &dlg);
        box->accept();
    });
    dlg.StartLoad(PathBytes(FilePath("missing.adi")));
    EXPECT_EQ(text, "No valid entries found.\nNo such file or directory");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(progressShows);  // the box shows over the dialog, which ends after it
    EXPECT_FALSE(dlg.IsLoadRunning());
}

// What the load reports before its progress dialog has opened reaches the dialog when it
// opens: here the dialog opens only once the grid has been shaped, after "Collecting tags
// ..." and "Reading file ..." were sent, and shows the job's latest label, not "Loading ...".
TEST_F(MainJobsTest, TheProgressDialogOpensWithWhatTheLoadReportedBeforeIt) {
    const int qsos = 20000;
    const std::string big = GeneratedLog("big.adi", qsos);
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    Progress progress(dlg);
    ShowCounter shown(progress.dialog);
    shown.onShow = [&] {
        // Hold the showing, serving nothing, until the worker has shaped the grid.
        for (int i = 0; i < 10000 && dlg.Grid().GetRowCount() != qsos + 1; ++i)
            QThread::msleep(1);
    };
    QString labelAtFirstPosition;
    // The job runs free: the showing waits for it.
    ProgressHook hook(dlg, [](const QString&, int position) { return position > 0; },
                      [&] { labelAtFirstPosition = progress.label->text(); }, /*holding=*/false);
    dlg.StartLoad(big);
    EXPECT_TRUE(hook.fired);
    EXPECT_TRUE(labelAtFirstPosition == "Reading file ..." ||
                labelAtFirstPosition == "Filling the grid ...")
        << labelAtFirstPosition.toStdString();
    EXPECT_EQ(dlg.Grid().GetItemText(qsos, 1), "W1AW");
}

TEST_F(MainJobsTest, StopDuringTheFirstPassCancelsTheLoad) {
    const std::string big = GeneratedLog("big.adi", 20000);
    for (const bool loadedBefore : {true, false}) {
        SCOPED_TRACE(loadedBefore ? "a log loaded before" : "nothing loaded before");
        std::vector<std::string> arguments{"tallyscope"};
        if (loadedBefore)
            arguments.push_back(m_twoQsos);
        CMainDlg dlg(arguments);
        ASSERT_TRUE(dlg.Create());
        const QString title = dlg.windowTitle();
        const int rows = dlg.Grid().GetRowCount();

        Progress progress(dlg);
        ProgressHook hook(dlg, InFirstPass,
                          [&] { QTest::mouseClick(progress.stop, Qt::LeftButton); });
        dlg.StartLoad(big);
        ASSERT_TRUE(hook.fired);
        EXPECT_FALSE(progress.dialog->isVisible());
        WaitForTheLoad(dlg);

        EXPECT_EQ(dlg.Grid().GetRowCount(), rows);
        if (loadedBefore)
            ExpectTwoQsos(dlg);
        EXPECT_EQ(dlg.windowTitle(), title);
        EXPECT_EQ(dlg.IsLogLoaded(), loadedBefore);
        EXPECT_EQ(dlg.FilePath(), loadedBefore ? m_twoQsos : std::string());
        EXPECT_TRUE(CMessageBox::Records().empty());
    }
}

// What a first start with a log on the command line shows: the load runs before the window
// is shown and laid out, yet the columns fill the grid's width on screen, and still do after
// Reload, with no horizontal scroll bar while every column shows.
TEST_F(MainJobsTest, ColumnsFillTheGridOnScreenAfterACommandLineLoadAndAReload) {
    CMainDlg dlg({"tallyscope", m_twoQsos});  // a fresh key: no stored placement
    ASSERT_TRUE(dlg.Create());
    CGridCtrl& grid = dlg.Grid();
    auto expectColumnsFillTheGrid = [&](const char* when) {
        QApplication::processEvents();
        const auto cells = grid.Cells().Read();
        ASSERT_EQ(cells->GetColumnCount(), 7) << when;
        int sum = 0;
        // "Line" keeps the width of its numbers; the fields share the rest.
        EXPECT_GT(cells->GetColumnWidth(0), 10) << when;
        EXPECT_LT(cells->GetColumnWidth(0), 50) << when;
        for (int c = 0; c < cells->GetColumnCount(); ++c) {
            if (c > 0) {
                EXPECT_GT(cells->GetColumnWidth(c), 50) << when << ": column " << c;
            }
            sum += cells->GetColumnWidth(c);
        }
        EXPECT_GT(grid.viewport()->width(), 600) << when;
        EXPECT_EQ(sum, grid.viewport()->width()) << when;
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible()) << when;
    };
    bool checked = false;
    QTimer::singleShot(0, &dlg, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        expectColumnsFillTheGrid("shown");
        ASSERT_TRUE(QTest::qWaitFor([&] { return LogButtonsEnabled(dlg); }, 5000));
        Button(dlg, ID_ADIF_RELOAD)->trigger();  // returns once the reload has ended
        WaitForTheLoad(dlg);
        expectColumnsFillTheGrid("reloaded");
        checked = true;
        dlg.reject();
    });
    dlg.exec();
    EXPECT_TRUE(checked);
}

// A Stop in the second pass shows the records read before it, each whole, and says so: the
// count, the title and a message tell how many of how many.
TEST_F(MainJobsTest, StopDuringTheSecondPassShowsTheRecordsReadAndSaysSo) {
    const int qsos = 20000;
    const std::string big = GeneratedLog("big.adi", qsos);
    // Loaded into a window not shown, whose few columns are not yet stretched to its width:
    // the "Line" column keeps the width fitted to "2".
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.StartLoad(m_twoQsos);
    const int lineWidthForTwo = dlg.Grid().Cells().Read()->GetColumnWidth(0);
    Progress progress(dlg);
    int rowsAtTheStop = 0;
    ProgressHook hook(dlg, InSecondPassWithRowsAt(dlg, 50), [&] {
        rowsAtTheStop = LeadingRowsRead(dlg);
        QTest::mouseClick(progress.stop, Qt::LeftButton);
    });
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    dlg.StartLoad(big);
    ASSERT_TRUE(hook.fired);
    WaitForTheLoad(dlg);

    const auto cells = dlg.Grid().Cells().Read();
    const int read = cells->GetRowCount() - 1;
    // Every row the table had at the Stop, and no more than the load had read by then (half
    // of the file, give or take the records that were being read).
    EXPECT_GE(read, rowsAtTheStop);
    EXPECT_LT(read, qsos * 2 / 3);
    EXPECT_EQ(cells->GetItemText(0, 0), "Line");
    for (int row = 1; row <= read; ++row) {
        ASSERT_EQ(cells->GetItemText(row, 0), std::to_string(row));
        ASSERT_EQ(cells->GetItemText(row, 1), "W1AW") << row;
    }
    EXPECT_GT(cells->GetColumnWidth(0), lineWidthForTwo);  // fitted to the largest number
    EXPECT_TRUE(dlg.IsLogLoaded());
    const QString counts = QString::number(read) + " of " + QString::number(qsos) + " QSOs";
    EXPECT_EQ(dlg.windowTitle(), "Tallyscope - " + QFile::decodeName(big.c_str()) +
                                     " (stopped after " + counts + ")");
    EXPECT_EQ(dlg.findChild<QLabel*>("IDC_INFO")->text(), "   QSOs: " + QString::number(read));
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    EXPECT_EQ(CMessageBox::Records()[0].text, "The load was stopped after " + counts + ".");
    EXPECT_EQ(CMessageBox::Records()[0].icon, QMessageBox::Information);
}

// A file that changes during the second pass: the table shows what was read, a warning says
// so, and the log counts as loaded; the logging program may cut the file short or save it
// anew, as many do, by renaming a new file over the old one.
TEST_F(MainJobsTest, AFileChangedWhileItIsReadIsShownAsFarAsItWasReadWithAWarning) {
    const int qsos = 30000;  // some MB: more than the reader buffers at once
    std::string other = MakeLog(qsos);
    for (std::size_t at = other.find("W1AW"); at != std::string::npos; at = other.find("W1AW", at))
        other.replace(at, 4, "K1AB");
    const struct {
        const char* how;
        QString message;
        bool readToTheEnd;  // else the table holds the rows before the cut alone
    } cases[] = {
        {"cut to half its size",
         "The file could not be read to its end. The table shows the QSOs read up to there.",
         false},
        {"saved anew",
         "The file changed while it was read: another program wrote it meanwhile. The table may "
         "mix the file as it was with the file as it is; reload it to see it as it is.",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CMessageBox::Reset();
        const bool cut = !c.readToTheEnd;
        const std::string path = GeneratedLog("changing.adi", qsos);
        const qint64 half = QFileInfo(FilePath("changing.adi")).size() / 2;
        CMainDlg dlg({"tallyscope"});
        ASSERT_TRUE(dlg.Create());
        ProgressHook hook(dlg, InSecondPassAt(1), [&] {
            if (cut) {
                ASSERT_TRUE(QFile::resize(FilePath("changing.adi"), half));
                return;
            }
            ASSERT_TRUE(WriteFile(FilePath("changing.new"), QByteArray::fromStdString(other)));
            ASSERT_TRUE(
                std::rename(PathBytes(FilePath("changing.new")).c_str(), path.c_str()) == 0);
        });
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
        dlg.StartLoad(path);
        ASSERT_TRUE(hook.fired);
        EXPECT_EQ(CMessageBox::Records().size(), 1u);
        if (CMessageBox::Records().size() != 1u)
            continue;
        EXPECT_EQ(CMessageBox::Records()[0].text, c.message);
        EXPECT_EQ(CMessageBox::Records()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(dlg.IsLogLoaded());
        EXPECT_EQ(dlg.windowTitle(), "Tallyscope - " + QFile::decodeName(path.c_str()));
        EXPECT_EQ(dlg.Grid().GetItemText(1, 1), "W1AW");
        if (cut) {
            // The rows read, each whole; none of those never read.
            const int rows = dlg.Grid().GetRowCount();
            EXPECT_GT(rows, qsos / 3);
            EXPECT_LT(rows, qsos * 2 / 3);
            EXPECT_EQ(dlg.Grid().GetItemText(rows - 1, 0), std::to_string(rows - 1));
            EXPECT_NE(dlg.Grid().GetItemText(rows - 1, 1), "");
            // The check judges the rows read, and its summary ends with those left unread.
            CMessageBox::Reset();
            for (int i = 0; i < 4; ++i)
                CMessageBox::SetNextAnswer(QMessageBox::Ok);
            dlg.OnCommand(ID_ADIF_CHECK);
            EXPECT_FALSE(CMessageBox::Records().empty());
            if (CMessageBox::Records().empty())
                continue;
            EXPECT_EQ(CMessageBox::Records().back().text,
                      QString::number(qsos - (rows - 1)) +
                          " QSOs of the file were left unread when it was loaded; they are not "
                          "checked.");
            CMessageBox::Reset();
            continue;
        }
        EXPECT_EQ(dlg.Grid().GetRowCount(), qsos + 1);
        // Reloaded, it is the new file, without a word.
        CMessageBox::Reset();
        dlg.OnCommand(ID_ADIF_RELOAD);
        EXPECT_TRUE(CMessageBox::Records().empty());
        EXPECT_EQ(dlg.Grid().GetItemText(qsos, 1), "K1AB");
    }
}

// Half a million records that each name a field of their own: 14 MB that ask for a table of
// half a million rows and columns, more memory than any computer has.
TEST_F(MainJobsTest, ALogWhoseTableWouldNotFitIsRefusedAndThePreviousKept) {
    std::string log;
    char record[64];
    for (int i = 0; i < 500000; ++i) {
        std::snprintf(record, sizeof record, "<CALL:4>W1AW<F%d:1>x<EOR>\n", i);
        log += record;
    }
    ASSERT_TRUE(WriteFile(FilePath("own-names.adi"), QByteArray::fromStdString(log)));
    CMainDlg dlg({"tallyscope", m_twoQsos});
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.IsLogLoaded());
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    dlg.StartLoad(PathBytes(FilePath("own-names.adi")));
    ASSERT_EQ(CMessageBox::Records().size(), 1u);
    const QString text = CMessageBox::Records()[0].text;
    EXPECT_TRUE(text.startsWith("This log cannot be shown: its table of 500001 rows and 500002 "
                                "columns would take about 9")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" that a table may take on this computer (half of its memory). The "
                              "table shown is kept.")) << text.toStdString();
    EXPECT_EQ(CMessageBox::Records()[0].icon, QMessageBox::Warning);
    ExpectTwoQsos(dlg);
    EXPECT_TRUE(dlg.IsLogLoaded());
    EXPECT_EQ(dlg.FilePath(), m_twoQsos);
    EXPECT_EQ(dlg.windowTitle(), "Tallyscope - " + QFile::decodeName(m_twoQsos.c_str()));
}

TEST_F(MainJobsTest, TheTimerOfAStoppedJobDoesNotEndTheNextOne) {
    const std::string big = GeneratedLog("big.adi", 20000);
    CMainDlg dlg({"tallyscope", m_twoQsos});
    ASSERT_TRUE(dlg.Create());
    Progress progress(dlg);
    {
        ProgressHook stop(dlg, InSecondPassWithRowsAt(dlg, 10),
                          [&] { QTest::mouseClick(progress.stop, Qt::LeftButton); });
        CMessageBox::Reset();
        CMessageBox::SetNextAnswer(QMessageBox::Ok);  // stopped after so many QSOs
        dlg.StartLoad(big);
        ASSERT_TRUE(stop.fired);
    }
    // Reload as soon as the stopped load has ended, while its end-of-job timer runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsLoadRunning(); }, 10000));
    bool stillShown = false;
    ProgressHook wait(dlg, InFirstPass, [&] {
        QTest::qWait(400);
        stillShown = progress.dialog->isVisible();
    });
    dlg.OnCommand(ID_ADIF_RELOAD);
    ASSERT_TRUE(wait.fired);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(dlg.Grid().GetItemText(20000, 1), "W1AW");  // the reload ran to its end
}

TEST_F(MainJobsTest, RecasterGetsTheFileAsOneArgumentWithoutAShell) {
    QTemporaryDir programDir;
    const QString recaster = programDir.filePath("Recaster");
    const QString record = programDir.filePath("arguments");
    // Records its arguments, each ended by a zero byte, as they arrive.
    WriteFile(recaster, "#!/bin/sh\n"
                        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" +
                            PathBytes(record) + ".part\"\n"
                            "mv \"" + PathBytes(record) + ".part\" \"" + PathBytes(record) + "\"\n");
    ASSERT_TRUE(
        QFile::setPermissions(recaster, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_files.path()));  // for the relative names

    const struct {
        std::string name;  // as the window is given it
        std::string argument;
    } cases[] = {
        {PathBytes(FilePath("my log; $(touch x) 'q'.adi")), ""},
        {PathBytes(FilePath("a \"quoted\" `touch x` log.adi")), ""},
        {PathBytes(FilePath("two\nlines & | > x.adi")), ""},
        {PathBytes(FilePath("-dash.adi")), ""},
        {"-n.adi", "./-n.adi"},  // relative, as a command line may name it
        {"--help", "./--help"},
        // Not UTF-8 (Latin-1): the bytes of the name as they stand, not a text made of them.
        {PathBytes(m_files.path()) + "/caf\xE9.adi", ""},
    };
    for (const auto& c : cases) {
        const std::string path = c.name.front() == '/' ? c.name : PathBytes(m_files.path()) + "/" + c.name;
        std::filesystem::copy_file(PathBytes(kFixtures + "/app/two_qsos.adi"), path);
        CMainDlg dlg({"tallyscope"});
        ASSERT_TRUE(dlg.Create());
        dlg.SetProgramDirectory(PathBytes(programDir.path()));
        dlg.OnCommand(ID_ADIF_RECASTER);  // nothing loaded: nothing starts
        dlg.StartLoad(c.name);
        ASSERT_TRUE(dlg.IsLogLoaded()) << c.name;
        ExpectTwoQsos(dlg);
        dlg.OnCommand(ID_ADIF_RECASTER);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
        QTest::qWait(200);  // a second start would have written by now
        const std::string expected = (c.argument.empty() ? c.name : c.argument) + '\0';
        EXPECT_EQ(ReadFile(record).toStdString(), expected);
        EXPECT_FALSE(QFileInfo::exists(m_files.filePath("x")));
        EXPECT_FALSE(QFileInfo::exists(programDir.filePath("x")));
        QFile::remove(record);
    }
    QDir::setCurrent(previousFolder);
}

// Without Recaster in the program's folder, or with one that cannot run, the command says so:
// where the program looked, and that Recaster is a program of its own. The button stays.
TEST_F(MainJobsTest, RecasterThatIsMissingOrCannotRunIsNamedWithWhereItWasLookedFor) {
    QTemporaryDir programDir;
    CMainDlg dlg({"tallyscope", m_twoQsos});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.SetProgramDirectory(PathBytes(programDir.path()));
    const QString looked = programDir.filePath("Recaster");
    const struct {
        const char* what;
        std::function<void()> prepare;
        QString text;
    } cases[] = {
        {"missing", [] {},
         "Recaster is not installed: Tallyscope looked for it as\n" + looked +
             "\n\nRecaster is a separate program, not a part of Tallyscope. Install it in "
             "that folder to open the current log in it."},
        {"a folder", [&] { QDir().mkdir(looked); },
         "Recaster is not installed: Tallyscope looked for it as\n" + looked +
             "\n\nRecaster is a separate program, not a part of Tallyscope. Install it in "
             "that folder to open the current log in it."},
        {"not executable",
         [&] {
             QDir(looked).removeRecursively();
             WriteFile(looked, "#!/bin/sh\n");
         },
         "Recaster could not be started: Permission denied\n" + looked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMessageBox::Reset();
        c.prepare();
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
        QTest::keyClick(&dlg.Grid(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(CMessageBox::Records().size(), 1u);
        EXPECT_EQ(CMessageBox::Records()[0].text.toStdString(), c.text.toStdString());
        EXPECT_EQ(CMessageBox::Records()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(CMessageBox::Records()[0].owner, &dlg);
        EXPECT_TRUE(Button(dlg, ID_ADIF_RECASTER)->isEnabled());
    }
}

TEST_F(MainJobsTest, CommandsThatNeedALogDoNothingBeforeTheFirstLoad) {
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ShowCounter shown(dlg.findChild<CProgressDlg*>("IDD_PROGRESS"));
    for (Qt::Key key : {Qt::Key_D, Qt::Key_R, Qt::Key_T, Qt::Key_F, Qt::Key_G})
        QTest::keyClick(&dlg.Grid(), key, Qt::ControlModifier);
    for (int id : {ID_ADIF_CHECK, ID_ADIF_RELOAD, ID_ADIF_STATISTICS, ID_ADIF_FIND})
        dlg.OnCommand(id);
    QApplication::processEvents();
    EXPECT_EQ(shown.count, 0);
    EXPECT_FALSE(dlg.IsLoadRunning());
    EXPECT_FALSE(dlg.IsJobRunning());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(CMessageBox::Records().empty());
}

TEST_F(MainJobsTest, GridClicksMoveTheFindRow) {
    CMainDlg dlg({"tallyscope", m_twoQsos});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CGridCtrl& grid = dlg.Grid();
    EXPECT_EQ(dlg.FindRow(), 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(2, 3).center());
    EXPECT_EQ(dlg.FindRow(), 2);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.GetCellRect(1, 2).center());
    EXPECT_EQ(dlg.FindRow(), 1);
    const QPoint below(grid.GetCellRect(2, 1).center().x(), grid.GetCellRect(2, 1).bottom() + 40);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, below);
    EXPECT_EQ(dlg.FindRow(), -1);
}

// What IDC_INFO says after each step a user takes on the shown window: a click selects a
// cell, then a header press sorts, or a load replaces the log, or a load fails.
TEST_F(MainJobsTest, TheInfoTextDescribesWhatTheGridShowsNow) {
    const std::string five = GeneratedLog("five.adi", 5);
    CMainDlg dlg({"tallyscope", m_twoQsos});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CGridCtrl& grid = dlg.Grid();
    auto* info = dlg.findChild<QLabel*>("IDC_INFO");
    const auto click = [&](int row, int column) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.GetCellRect(row, column).center());
    };
    const auto failingLoad = [&](const std::string& path) {
        return [&dlg, path] {
            CMessageBox::SetNextAnswer(QMessageBox::Ok);
            dlg.StartLoad(path);
        };
    };
    const QString selected = "   Row: 2  Column: 2  Selected: 1";
    const struct {
        const char* step;
        std::function<void()> act;
        QString text;
    } steps[] = {
        {"sort", [&] { click(0, 3); }, "   QSOs: 2"},
        {"reload", [&] { dlg.OnCommand(ID_ADIF_RELOAD); }, "   QSOs: 2"},
        {"another log", [&] { dlg.StartLoad(five); }, "   QSOs: 5"},
        // The file cannot be opened, or holds no QSO: the log stays with its selection.
        {"missing file", failingLoad(PathBytes(FilePath("missing.adi"))), selected},
        {"header only", failingLoad(PathBytes(kFixtures + "/adif/header-only.adi")), selected},
    };
    EXPECT_EQ(info->text(), "   QSOs: 2");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        click(2, 2);
        ASSERT_EQ(info->text(), selected);
        s.act();
        EXPECT_TRUE(QTest::qWaitFor([&] { return info->text() == s.text; }, 2000))
            << info->text().toStdString();
        QTest::qWait(50);  // and nothing late changes it back
        EXPECT_EQ(info->text().toStdString(), s.text.toStdString());
        EXPECT_EQ(grid.GetSelectedCount(), s.text == selected ? 1 : 0);
    }
}

// The info text keeps its place at the right end of the toolbar row, and takes the width a
// long text needs: all of a large log selected, in a large font.
TEST_F(MainJobsTest, TheInfoTextTakesTheWidthItsTextNeeds) {
    const QFont platform = QApplication::font();
    QFont larger = platform;
    larger.setPointSizeF(platform.pointSizeF() * 2);
    QApplication::setFont(larger);
    CMainDlg dlg({"tallyscope", GeneratedLog("log.adi", 20000)});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* info = dlg.findChild<QLabel*>("IDC_INFO");
    const auto expectRoom = [&](const char* when) {
        const QRect place = info->geometry();
        EXPECT_GE(place.width(), info->sizeHint().width()) << when;
        EXPECT_GE(place.width(), 250) << when;
        EXPECT_EQ(place.right(), dlg.width() - 3) << when;
        EXPECT_EQ(place.top(), 10) << when;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return info->text() == "   QSOs: 20000"; }));
    expectRoom("the count");
    CGridCtrl& grid = dlg.Grid();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(2, 3).center());
    // The last cell: the longest text a selection of one row gives.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(info->text().toStdString(), "   Row: 20000  Column: 7  Selected: 1");
    EXPECT_GT(info->sizeHint().width(), 250);  // more than the room it had before
    expectRoom("the last cell");
    dlg.resize(dlg.width() + 100, dlg.height());
    expectRoom("a wider window");
    QApplication::setFont(platform);
}

// A click as the window system delivers it, to the window that holds `widget`: where a modal
// dialog blocks that window, the click is dropped (QTest's clicks on a widget skip that check).
void ClickThroughTheWindow(QWidget* widget, QPoint pos) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
}

// While a job runs the progress dialog blocks the main window only: the modeless Find dialog
// stays live and searches the grid as it stands, while a click on the grid does nothing.
TEST_F(MainJobsTest, TheFindDialogStaysLiveWhileAJobBlocksTheWindow) {
    const std::string big = GeneratedLog("big.adi", 20000);
    CMainDlg dlg({"tallyscope", m_twoQsos});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.OnCommand(ID_ADIF_FIND);
    auto* find = dlg.findChild<QDialog*>("IDD_FIND");
    ASSERT_TRUE(find && QTest::qWaitForWindowExposed(find));
    find->findChild<QLineEdit*>("IDC_FIND_WHAT")->setText("W1AW");
    auto* findNext = find->findChild<QPushButton*>("IDOK");
    CGridCtrl& grid = dlg.Grid();
    const QPoint cell = grid.GetCellRect(2, 3).center();
    Progress progress(dlg);
    int foundRow = -1, rowAfterClick = -1;
    QWidget* modal = nullptr;
    ProgressHook hook(dlg, InSecondPassWithRowsAt(dlg, 30), [&] {
        modal = QApplication::activeModalWidget();
        ClickThroughTheWindow(findNext, findNext->rect().center());
        foundRow = dlg.FindRow();
        ClickThroughTheWindow(grid.viewport(), cell);
        rowAfterClick = dlg.FindRow();
    });
    dlg.StartLoad(big);
    WaitForTheLoad(dlg);
    ASSERT_TRUE(hook.fired);
    EXPECT_EQ(modal, progress.dialog);
    EXPECT_EQ(foundRow, 1);  // the first row the load has filled
    EXPECT_EQ(rowAfterClick, 1);
    EXPECT_TRUE(find->isVisible());
    // Once the job has ended the window takes clicks again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progress.dialog->isVisible(); }));
    ClickThroughTheWindow(grid.viewport(), grid.GetCellRect(2, 3).center());
    EXPECT_EQ(dlg.FindRow(), 2);
}

TEST_F(MainJobsTest, ClosingDuringALoadStopsItAndWaits) {
    const int qsos = 20000;
    const std::string big = GeneratedLog("big.adi", qsos);
    for (const bool firstPass : {true, false}) {
        SCOPED_TRACE(firstPass ? "first pass" : "second pass");
        QFile::remove(m_config.KeyFile());
        CMainDlg dlg({"tallyscope"});
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        Progress progress(dlg);
        bool runningAfterClose = true;
        bool progressShownAfterClose = true;
        int rowsAtTheClose = 0;
        ProgressHook hook(dlg, firstPass ? InFirstPass : InSecondPassWithRowsAt(dlg, 20), [&] {
            if (!firstPass)
                rowsAtTheClose = LeadingRowsRead(dlg);
            dlg.reject();
            runningAfterClose = dlg.IsLoadRunning();
            progressShownAfterClose = progress.dialog->isVisible();
        });
        dlg.StartLoad(big);
        ASSERT_TRUE(hook.fired);
        EXPECT_FALSE(runningAfterClose);  // stopped and waited for, not just asked to stop
        EXPECT_FALSE(progressShownAfterClose);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(QFileInfo::exists(m_config.KeyFile()));  // closed as Cancel closes
        // What the stop leaves: nothing in the first pass, the rows read so far in the second.
        if (firstPass) {
            EXPECT_EQ(dlg.Grid().GetRowCount(), 26);
        } else {
            const int rows = dlg.Grid().GetRowCount();
            EXPECT_GE(rows - 1, rowsAtTheClose);
            EXPECT_LT(rows, qsos + 1);
            EXPECT_EQ(dlg.Grid().GetItemText(rows - 1, 1), "W1AW");
        }
    }
}

TEST_F(MainJobsTest, ClosingWhileAJobShowsAMessageEndsTheJob) {
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    bool closedDuringTheBox = false;
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
        dlg.reject();  // the worker waits for the box: closing must not wait for it in turn
        closedDuringTheBox = !dlg.IsLoadRunning();
        box->accept();
    });
    dlg.StartLoad(PathBytes(FilePath("missing.adi")));
    EXPECT_TRUE(closedDuringTheBox);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(MainJobsTest, TheWindowLoadsTheReferenceListsFromItsFolders) {
    QTemporaryDir programDir;
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.GetReferenceLists().bands.empty());
    dlg.SetProgramDirectory(PathBytes(programDir.path()));
    ASSERT_TRUE(QFile::copy(kFixtures + "/pe/lists32.dll", programDir.filePath("Templates.dll")));
    WriteFile(QFile::decodeName(dlg.DataDirectory().c_str()) + "/modes.fk", "cw\nSSB\n");
    dlg.LoadReferenceLists();
    EXPECT_FALSE(dlg.GetReferenceLists().bands.empty());
    EXPECT_EQ(dlg.GetReferenceLists().modes, (std::vector<std::string>{"cw", "SSB"}));
}

}  // namespace
