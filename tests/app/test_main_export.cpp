// Export… as a user gets it from the main window on the offscreen platform: disabled until a
// log has loaded; Ctrl+S and the menus' entries open the Export dialog (its own exec()), whose
// file type or name chooses the format; the file holds the rows the grid shows in its order,
// every value as the log holds it; exporting onto the open log asks and loads it again; a stop,
// a full disk and a read-only disk leave the file that was there whole and say why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ExportDlg.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "base/GuiThread.h"
#include "base/JobProgress.h"
#include "base/XdgFolders.h"
#include "log/LogDocument.h"
#include "resource.h"
#include "support/JobWatch.h"
#include "support/LogOfQsos.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "table/RowView.h"

namespace {

// Five QSOs; a comment holds quotes, a comma and a line break, its field name is written in
// lower case.
const char kLog[] =
    "Exported in a test\n<ADIF_VER:5>3.1.6 <EOH>\n"
    "<CALL:4>W1AW <QSO_DATE:8>20240101 <BAND:3>20M <MODE:2>CW <EOR>\n"
    "<CALL:5>DL1AB <QSO_DATE:8>20240102 <BAND:3>40M <MODE:3>SSB <Comment:20>say \"hi\", ok\r\nline 2 <EOR>\n"
    "<CALL:4>K1JT <QSO_DATE:8>20240103 <BAND:3>20M <MODE:3>FT8 <EOR>\n"
    "<CALL:5>G4ABC <QSO_DATE:8>20240104 <BAND:3>15M <MODE:2>CW <EOR>\n"
    "<CALL:5>JA1XY <QSO_DATE:8>20240105 <BAND:3>20M <MODE:3>SSB <EOR>\n";
constexpr int kCallColumn = 1;

// A table as a load of `path` makes it: every row's cells after the "Line" column.
std::vector<std::vector<std::string>> LoadedRows(const std::string& path) {
    LogDocument document;
    NoJobProgress progress;
    document.Load(path, progress);
    const auto table = document.Cells().Read();
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 1; column < table->GetColumnCount(); ++column)
            cells.push_back(table->GetItemText(row, column));
        rows.push_back(cells);
    }
    return rows;
}

class MainExportTest : public ::testing::Test {
protected:
    void SetUp() override { CMessageBox::Reset(); }

    void Start(const std::string& log) { StartMainWindow(m_dlg, log); }

    // In the next Export dialog: presses Down in the file type box `downs` times, types `name`
    // (a path; none: the name offered stays) and accepts; `offered` gets the name it offered.
    void AnswerExportDialog(const QString& name, int downs = 0, bool allColumns = false) {
        WhenModal<CExportDlg>([this, name, downs, allColumns](CExportDlg& dialog) {
            auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
            auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
            auto* all = dialog.findChild<QCheckBox*>("IDC_EXPORT_ALL_COLUMNS");
            ASSERT_TRUE(types && edit && all);
            offered = edit->text();
            offeredFolder = dialog.directory().absolutePath();
            types->setFocus();
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            all->setChecked(allColumns);
            if (!name.isEmpty())
                edit->setText(name);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    }
    // Ctrl+S in the grid of the window, active again after the dialogs of the last command.
    void PressCtrlS() {
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_dlg.get(); }));
        QTest::keyClick(&m_dlg->Grid(), Qt::Key_S, Qt::ControlModifier);
    }
    void WaitForTheJobs() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning() && !m_dlg->IsLoadRunning(); }));
    }
    // The CALL of every row the grid shows, in its order.
    std::vector<std::string> ShownCalls() {
        const auto table = m_dlg->Document().Cells().Read();
        std::vector<std::string> calls;
        for (const int row : m_dlg->Grid().GetRowView().TableRows(*table))
            calls.push_back(table->GetItemText(row, kCallColumn));
        return calls;
    }
    std::vector<QString> Messages() {
        std::vector<QString> texts;
        for (const CMessageBox::Record& record : CMessageBox::Records())
            texts.push_back(record.text);
        return texts;
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    TempDir m_files;
    std::unique_ptr<CMainDlg> m_dlg;
    QString offered;
    QString offeredFolder;
};

TEST_F(MainExportTest, ExportIsInTheWindowMenuAndNeedsALoadedLog) {
    Start("");
    QAction& action = m_dlg->ExportAction();
    EXPECT_TRUE(m_dlg->WindowMenu().actions().contains(&action));
    EXPECT_EQ(action.text(), "Export…\tCtrl+S");
    EXPECT_FALSE(action.isEnabled());
    PressCtrlS();  // nothing to export: no dialog
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const std::string log = m_files.File("log.adi", kLog);
    m_dlg->StartLoad(log);
    WaitForTheJobs();
    EXPECT_TRUE(action.isEnabled());
    // In the Open button's drop-down too, below the logs opened last.
    emit m_dlg->OpenMenu().aboutToShow();
    EXPECT_EQ(m_dlg->OpenMenu().actions().back(), &action);
    bool shown = false;
    WhenModal<CExportDlg>([&](CExportDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"ADIF files (*.adi)", "ADIF XML files (*.adx)", "CSV files (*.csv)"}));
        EXPECT_EQ(dialog.findChild<QCheckBox*>("IDC_EXPORT_ALL_COLUMNS")->text(), "All columns");
    });
    action.trigger();
    EXPECT_TRUE(shown);
}

// Sorted by a press on the CALL header and narrowed to some rows, as a filter narrows them:
// each format holds those rows in the grid's order and no other; the format is the name's
// extension's, else the file type's, whose extension a bare name gets.
TEST_F(MainExportTest, CtrlSWritesTheRowsTheGridShowsInItsOrderInTheFormatChosen) {
    const std::string log = m_files.File("log.adi", kLog);
    Start(log);
    CGridCtrl& grid = m_dlg->Grid();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(0, kCallColumn).center());
    {
        const auto table = m_dlg->Document().Cells().Read();
        std::vector<int> narrowed;
        for (int row = 1; row < table->GetRowCount(); ++row)
            if (table->GetItemText(row, 3) != "40M") narrowed.push_back(row);  // BAND
        grid.SetRowView(RowView(*table, narrowed));
    }
    const std::vector<std::string> shown = ShownCalls();
    ASSERT_EQ(shown, (std::vector<std::string>{"G4ABC", "JA1XY", "K1JT", "W1AW"}));

    const struct {
        const char* typed;
        int downs;  // in the type box: 0 ADI, 1 ADX, 2 CSV
        const char* written;
        const char* startsWith;
    } cases[] = {
        {"plain", 0, "plain.adi", "ADIF export by Tallyscope\n<ADIF_VER:5>3.1.6"},
        {"xml", 1, "xml.adx", "<?xml"},
        {"table", 2, "table.csv", "CALL,QSO_DATE,BAND,MODE,Comment\r\n"},
        {"named.csv", 0, "named.csv", "CALL,"},
        {"named.adx", 2, "named.adx", "<?xml"},
        {"long.adif", 1, "long.adif", "ADIF export"},
        {"notes.txt", 2, "notes.txt", "CALL,"},
        {"", 1, "log-export.adx", "<?xml"},  // the name offered takes the type's extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        AnswerExportDialog(*c.typed ? m_files.FilePath(c.typed) : QString(), c.downs);
        PressCtrlS();
        WaitForTheJobs();
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(offered, "log-export.adi");
        EXPECT_EQ(offeredFolder, QDir(QString::fromStdString(m_files.Path())).absolutePath());
        QFile file(m_files.FilePath(c.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly))
            << QDir(QString::fromStdString(m_files.Path())).entryList(QDir::Files).join(" ").toStdString();
        const std::string text = file.readAll().toStdString();
        EXPECT_EQ(text.rfind(c.startsWith, 0), 0u) << text.substr(0, 60);
        std::size_t at = 0;
        for (const std::string& call : shown) {
            const std::size_t found = text.find(call, at);
            EXPECT_NE(found, std::string::npos) << call << " in its order";
            at = found == std::string::npos ? at : found;
        }
        EXPECT_EQ(text.find("DL1AB"), std::string::npos);
    }
    EXPECT_TRUE(m_dlg->Grid().GetRowView().Rows().size() == 4);  // the grid as it was

    // The ADI export loads as the rows shown, every value and field name as the log has them.
    grid.SetRowView(RowView());
    AnswerExportDialog(m_files.FilePath("all.adi"));
    PressCtrlS();
    WaitForTheJobs();
    std::vector<std::vector<std::string>> expected = LoadedRows(log);
    std::sort(expected.begin() + 1, expected.end());  // sorted by CALL, the first field
    EXPECT_EQ(LoadedRows(PathBytes(m_files.FilePath("all.adi"))), expected);
    QFile adi(m_files.FilePath("all.adi"));
    ASSERT_TRUE(adi.open(QIODevice::ReadOnly));
    EXPECT_TRUE(adi.readAll().contains("<Comment:20>say \"hi\", ok\r\nline 2 "));
}

// The columns the grid shows, in the order it shows them; with "All columns" every field of
// the log in its order, the hidden ones too.
TEST_F(MainExportTest, TheShownColumnsInTheirOrderOrEveryFieldWithAllColumns) {
    Start(m_files.File("log.adi", kLog));
    CGridCtrl& grid = m_dlg->Grid();
    grid.SetColumnHidden(3, true);  // BAND
    grid.MoveColumn(4, 1);          // MODE before CALL
    const struct {
        bool all;
        const char* header;
    } cases[] = {
        {false, "MODE,CALL,QSO_DATE,Comment\r\n"},
        {true, "CALL,QSO_DATE,BAND,MODE,Comment\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all);
        const QString path = m_files.FilePath(c.all ? "all.csv" : "shown.csv");
        AnswerExportDialog(path, 0, c.all);
        PressCtrlS();
        WaitForTheJobs();
        EXPECT_TRUE(ReadFile(path).startsWith(c.header)) << ReadFile(path).left(60).toStdString();
    }

    // Onto the log itself, the question says that the hidden field would be lost.
    const QString log = QString::fromStdString(m_dlg->FilePath());
    QString question;
    AnswerExportDialog(log);
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        question = box.text();
        box.button(QMessageBox::No)->click();
    });
    PressCtrlS();
    WaitForTheJobs();
    EXPECT_TRUE(question.endsWith("\n\nThe 1 fields the grid hides are not written; \"All columns\" "
                                  "writes them."))
        << question.toStdString();
    EXPECT_EQ(ReadFile(log), QByteArray(kLog));

    // Every field hidden: nothing to export, and no file.
    for (const int column : {1, 2, 4, 5})
        grid.SetColumnHidden(column, true);
    CMessageBox::Reset();
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    AnswerExportDialog(m_files.FilePath("none.csv"));
    PressCtrlS();
    WaitForTheJobs();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "The grid shows no field of the log, so there is nothing to export. "
                             "\"All columns\" exports every field.");
    EXPECT_FALSE(QFile::exists(m_files.FilePath("none.csv")));
}

// The open log's own file: the question first (No leaves it), then the rows shown replace it
// and the window loads it again.
TEST_F(MainExportTest, ExportingOntoTheOpenLogAsksFirstAndLoadsItAgain) {
    const std::string log = m_files.File("log.adi", kLog);
    Start(log);
    {
        const auto table = m_dlg->Document().Cells().Read();
        m_dlg->Grid().SetRowView(RowView(*table, {5, 1}));
    }
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        QString question;
        AnswerExportDialog(QString::fromStdString(log));
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            box.button(answer)->click();
        });
        PressCtrlS();
        WaitForTheJobs();
        EXPECT_EQ(question, QString::fromStdString(log) +
                                " is the log that is open.\n\nReplace it with the 2 QSOs shown? "
                                "The log is loaded again from the file written.");
        if (answer == QMessageBox::No) {
            QFile file(QString::fromStdString(log));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray(kLog));
            EXPECT_FALSE(m_dlg->Grid().GetRowView().ShowsAllRows());
        }
    }
    EXPECT_EQ(m_dlg->Document().Cells().Read()->GetRowCount(), 3);
    EXPECT_TRUE(m_dlg->Grid().GetRowView().ShowsAllRows());
    EXPECT_EQ(ShownCalls(), (std::vector<std::string>{"JA1XY", "W1AW"}));
    EXPECT_EQ(m_dlg->windowTitle(), "Tallyscope - " + QString::fromStdString(log));
    EXPECT_EQ(Messages().size(), 2u);  // the two questions, nothing else

    // Another file that exists: the usual question.
    const std::string other = m_files.File("other.adi", "old");
    QString question;
    AnswerExportDialog(QString::fromStdString(other));
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        question = box.text();
        box.button(QMessageBox::Yes)->click();
    });
    PressCtrlS();
    WaitForTheJobs();
    EXPECT_EQ(question, QString::fromStdString(other) + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(LoadedRows(other).size(), 3u);
}

// A log whose load was stopped partway: the question onto its own file says that the QSOs left
// unread would be lost.
TEST_F(MainExportTest, ExportingOntoALogReadInPartSaysWhatTheTableLacks) {
    const int qsos = 20000;
    const std::string log = m_files.File("big.adi", LogOfQsos(qsos, [](int qso) {
        return QsoFields{{"CALL", "K" + std::to_string(qso)}, {"BAND", "20M"}, {"MODE", "CW"}};
    }));
    const QByteArray before = ReadFile(QString::fromStdString(log));
    Start("");
    ProgressHook hook(
        *m_dlg, [](const QString& label, int position) { return label == "Reading file ..." && position >= 50; },
        [&] { Progress(*m_dlg).stop->click(); });
    CMessageBox::SetNextAnswer(QMessageBox::Ok);  // stopped after N of M QSOs
    m_dlg->StartLoad(log);
    WaitForTheJobs();
    ASSERT_TRUE(hook.fired);
    const long long unread = m_dlg->Document().UnreadQsos();
    ASSERT_GT(unread, 0);

    QString question;
    AnswerExportDialog(QString::fromStdString(log));
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        question = box.text();
        box.button(QMessageBox::No)->click();
    });
    PressCtrlS();
    WaitForTheJobs();
    EXPECT_TRUE(question.endsWith("\n\n" + QString::number(unread) +
                                  " QSOs of the file were left unread when it was loaded; the "
                                  "export does not hold them."))
        << question.toStdString();
    EXPECT_EQ(ReadFile(QString::fromStdString(log)), before);
}

// Stop: the test holds the table once the question is answered, so that the export waits for
// it; once the progress dialog is up the user presses Stop, and then the table is let go, so
// the export sees the stop after its first block of rows. The file that was there stays as it
// was, and nothing of the export is left beside it. The window stays hidden meanwhile, as its
// grid would wait for the table to paint.
TEST_F(MainExportTest, AStopLeavesTheFileThatWasThereWhole) {
    Start(m_files.File("log.adi", kLog));
    const std::string kept = m_files.File("kept.adx", "the old file");
    Progress progress(*m_dlg);
    ShowCounter shown(progress.dialog);
    std::optional<CellStore::WriteAccess> held;
    shown.onShow = [&] {
        PostToGuiThread(progress.dialog, [&] {
            QTest::mouseClick(progress.stop, Qt::LeftButton);
            held.reset();
        });
    };
    AnswerExportDialog(QString::fromStdString(kept));
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        held.emplace(m_dlg->Document().Cells());
        CMessageBox::SetNextAnswer(QMessageBox::Ok);  // the next box: "The export was stopped. ..."
        box.button(QMessageBox::Yes)->click();
    });
    m_dlg->hide();
    m_dlg->OnCommand(ID_ADIF_EXPORT);
    WaitForTheJobs();
    EXPECT_EQ(shown.count, 1);
    ASSERT_EQ(Messages().size(), 2u);  // the question, then
    EXPECT_EQ(Messages()[1], "The export was stopped. " + QString::fromStdString(kept) +
                                 " is left as it was.");
    EXPECT_EQ(ReadFile(QString::fromStdString(kept)), "the old file");
    EXPECT_EQ(QDir(QString::fromStdString(m_files.Path())).entryList(QDir::Files),
              (QStringList{"kept.adx", "log.adi"}));
}

// A disk without room and a disk mounted read-only: the window says why, and the file that
// was there stays as it was.
TEST_F(MainExportTest, AFullOrReadOnlyDiskSaysWhyAndLeavesTheFileWhole) {
    const std::string log = m_files.File("log.adi", kLog);
    Start(log);
    const struct {
        const char* name;
        bool full;
        const char* why;
    } cases[] = {
        {"full", true, "the disk is full"},
        {"read-only", false, "the folder %1 is on a disk that is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmallFileSystem disk;
        if (!disk.IsMounted())
            GTEST_SKIP() << disk.SkipReason();
        const QString target = QDir(disk.Path()).filePath("keep.adi");
        ASSERT_TRUE(WriteFile(target, "kept"));
        ASSERT_TRUE(c.full ? disk.FillUp() : disk.MakeReadOnly());
        CMessageBox::Reset();
        CMessageBox::SetNextAnswer(QMessageBox::Yes);  // replace keep.adi
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
        AnswerExportDialog(target);
        PressCtrlS();
        WaitForTheJobs();
        const std::vector<QString> messages = Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], "Cannot write " + target + ": " + QString(c.why).arg(disk.Path()) +
                                   ". Nothing was changed.");
        EXPECT_EQ(CMessageBox::Records()[1].icon, QMessageBox::Warning);
        EXPECT_EQ(ReadFile(target), "kept");
    }
}

}  // namespace
