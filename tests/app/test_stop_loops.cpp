// Stop and close at random moments, hundreds of times: each job of the window on a generated
// log, its Stop button pressed or the window closed at a moment picked at random (at a report
// of its progress, or after a delay). Each time: the job ends (a deadlock ends the test by its
// timeout), what it leaves in the grid is what its rules allow, and once a closed window is
// gone no thread of its jobs is left. Run under ThreadSanitizer too (label tsan).
//
// TALLYSCOPE_STOP_LOOPS sets the number of tries of each Stop test (default 200; a close test,
// which makes a new window each time, makes half as many), and TALLYSCOPE_STOP_SEED the seed
// of the random moments (default 1); a failure names the seed and the try.
#include <dirent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "adif/LoadLog.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "base/JobProgress.h"
#include "base/XdgFolders.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "resource.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "table/HeadlessGrid.h"
#include "ui/PngButton.h"

namespace {

int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

const int kTries = EnvNumber("TALLYSCOPE_STOP_LOOPS", 200);
const int kCloseTries = (kTries + 1) / 2;
const unsigned kSeed = static_cast<unsigned>(EnvNumber("TALLYSCOPE_STOP_SEED", 1));

constexpr int kQsos = 4000;
constexpr int kFields = 7;  // of every generated record

// `count` QSOs, one record a line, every record with the same kFields fields; every seventh
// has a callsign the check marks, every eleventh a frequency without a separator.
std::string MakeLog(int count) {
    std::string log = "Generated for the stop loops\n<ADIF_VER:5>3.1.4 <EOH>\n";
    char record[200];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(record, sizeof record,
                      "<CALL:6>%s <QSO_DATE:8>2024%02d%02d <TIME_ON:4>%04d <BAND:3>20M "
                      "<MODE:2>CW <FREQ:6>%s <DXCC:3>%03d <EOR>\n",
                      i % 7 == 0 ? "K1    " : "DL1ABC", 1 + i % 12, 1 + i % 28, i % 2400,
                      i % 11 == 0 ? "14074 " : "14.074", 1 + i % 400);
        log += record;
    }
    return log;
}

// The name the system gives a thread (or the process) in /proc.
std::string NameIn(const QString& folder) {
    QFile comm(folder + "/comm");
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed().toStdString() : "?";
}

// The names of the threads of this process.
std::vector<std::string> Threads() {
    std::vector<std::string> names;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                names.push_back(NameIn(QString("/proc/self/task/") + entry->d_name));
        closedir(tasks);
    }
    return names;
}

// The threads that bear the program's name: its own (the main thread, the jobs' workers and
// the threads they fan out to), and the sanitizer's; the threads that Qt keeps have names of
// their own ("Thread (pooled)").
long OwnThreads(const std::vector<std::string>& threads) {
    return std::count(threads.begin(), threads.end(), NameIn("/proc/self"));
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A moment of a job: at a report of its progress (under a label, at a position), or after a
// delay from its start.
struct Moment {
    bool atReport = true;
    int pass = 0;  // for a load: 0 the first pass, 1 the second
    int percent = 0;
    int delayMs = 0;

    std::string Text() const {
        return atReport ? "at pass " + std::to_string(pass) + ", " + std::to_string(percent) + " %"
                        : "after " + std::to_string(delayMs) + " ms";
    }
};

Moment RandomMoment(std::mt19937& random) {
    Moment moment;
    moment.atReport = random() % 3 != 0;
    moment.pass = static_cast<int>(random() % 2);
    moment.percent = static_cast<int>(random() % 100);
    moment.delayMs = static_cast<int>(random() % 400);
    return moment;
}

enum class Job { Load, Check };

// Runs `action` once at `moment` of the job that the window starts next, on the GUI thread.
class AtMoment : public QObject {
public:
    AtMoment(CMainDlg& dlg, Job job, const Moment& moment, std::function<void()> action)
        : m_action(std::move(action)) {
        auto* dialog = dlg.findChild<CProgressDlg*>("IDD_PROGRESS");
        auto* label = dialog->findChild<QLabel*>("IDC_PROGRESS_LABEL");
        auto* bar = dialog->findChild<CTextProgressCtrl*>("IDC_PROGRESS_BAR");
        if (moment.atReport) {
            const QString wanted = job == Job::Check   ? "Checking QSOs ..."
                                   : moment.pass == 0 ? "Collecting tags ..."
                                                      : "Reading file ...";
            connect(bar, &QProgressBar::valueChanged, this, [this, label, wanted, moment](int at) {
                if (label->text() == wanted && at >= moment.percent)
                    Fire();
            });
        } else {
            QTimer::singleShot(moment.delayMs, this, [this] { Fire(); });
        }
    }
    bool fired = false;

private:
    void Fire() {
        if (fired)
            return;
        fired = true;
        m_action();
    }
    std::function<void()> m_action;
};

class StopLoopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = m_files.File("generated.adi", QByteArray::fromStdString(MakeLog(kQsos)));
    }

    // What a load may leave: the grid as it was (`before` rows), or the log's shape with
    // every row either whole or empty (rows after a Stop in the second pass stay empty).
    static void ExpectWholeRows(CMainDlg& dlg, int before, const std::string& trace) {
        const auto cells = dlg.Grid().Cells().Read();
        const int rows = cells->GetRowCount();
        if (rows == before)
            return;
        ASSERT_EQ(rows, kQsos + 1) << trace;
        ASSERT_EQ(cells->GetColumnCount(), kFields + 1) << trace;  // "Line" first
        for (int r = 1; r < rows; ++r) {
            int filled = 0;
            for (int c = 1; c <= kFields; ++c)
                filled += !cells->GetItemText(r, c).empty();
            ASSERT_TRUE(filled == 0 || filled == kFields)
                << trace << ": row " << r << " holds " << filled << " of " << kFields << " cells";
        }
    }

    // The colours of every row as the check gives them, one row after the other, with the
    // window's colours and reference lists.
    std::vector<std::vector<COLORREF>> CheckedRows(CMainDlg& dlg) {
        HeadlessGrid grid;
        NoJobProgress progress;
        EXPECT_TRUE(IsLoaded(LoadLog(grid, m_log, progress).outcome));
        ReferenceLists lists;
        ::LoadReferenceLists(lists, dlg.ProgramDirectory(), dlg.DataDirectory());
        const CheckColours colours{dlg.GridBack(), dlg.InvalidRows(), dlg.MarkedCell()};
        RunContentCheck(grid.Cells(), colours, progress, [&]() -> const ReferenceLists& {
            return lists;
        });
        return RowColours(grid.Cells());
    }

    static std::vector<std::vector<COLORREF>> RowColours(CellStore& cells) {
        const auto table = cells.Read();
        std::vector<std::vector<COLORREF>> rows(static_cast<std::size_t>(table->GetRowCount()));
        for (int r = 0; r < table->GetRowCount(); ++r) {
            rows[static_cast<std::size_t>(r)].resize(
                static_cast<std::size_t>(table->GetColumnCount()));
            table->GetItemBkColours(r, 0, 1, table->GetColumnCount(),
                                    rows[static_cast<std::size_t>(r)].data());
        }
        return rows;
    }

    // What a check may leave: every row as the check colours it, or as the load left it
    // (without colours), never a row between the two.
    static void ExpectCheckedOrUntouchedRows(CMainDlg& dlg,
                                             const std::vector<std::vector<COLORREF>>& checked,
                                             const std::string& trace) {
        const std::vector<std::vector<COLORREF>> rows = RowColours(dlg.Grid().Cells());
        ASSERT_EQ(rows.size(), checked.size()) << trace;
        const std::vector<COLORREF> untouched(checked.front().size(), CLR_NO_COLOUR);
        for (std::size_t r = 1; r < rows.size(); ++r)
            ASSERT_TRUE(rows[r] == checked[r] || rows[r] == untouched)
                << trace << ": row " << r << " is coloured half";
    }

    // The summary (and the frequency message) of a check, answered in advance.
    static void AnswerTheCheck() {
        CMessageBox::Reset();
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    TempDir m_files;
    std::string m_log;
};

// One window, its load stopped again and again.
TEST_F(StopLoopsTest, StopAtRandomMomentsOfTheLoad) {
    std::mt19937 random(kSeed);
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    auto* stop = dlg.findChild<CPngButton*>("IDC_STOP");
    auto* progress = dlg.findChild<CProgressDlg*>("IDD_PROGRESS");
    int stopped = 0;
    for (int i = 0; i < kTries; ++i) {
        const Moment moment = RandomMoment(random);
        const std::string trace = "seed " + std::to_string(kSeed) + ", try " +
                                  std::to_string(i) + ", stop " + moment.Text();
        const int before = dlg.Grid().GetRowCount();
        {
            AtMoment at(dlg, Job::Load, moment, [&] {
                if (progress->isVisible()) {
                    QTest::mouseClick(stop, Qt::LeftButton);
                    ++stopped;
                }
            });
            dlg.StartLoad(m_log);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.IsLoadRunning(); }, 30000)) << trace;
        ASSERT_FALSE(progress->isVisible()) << trace;
        ExpectWholeRows(dlg, before, trace);
        ASSERT_TRUE(CMessageBox::Records().empty()) << trace;
    }
    EXPECT_GT(stopped, kTries / 4) << "too few tries met a running load";
}

// A new window each time, closed while its load runs (or just after it).
TEST_F(StopLoopsTest, CloseTheWindowAtRandomMomentsOfTheLoad) {
    std::mt19937 random(kSeed + 1);
    const std::vector<std::string> threadsBefore = Threads();
    const long before = OwnThreads(threadsBefore);
    for (int i = 0; i < kCloseTries; ++i) {
        const Moment moment = RandomMoment(random);
        const bool closeBox = random() % 2 == 0;
        const std::string trace = "seed " + std::to_string(kSeed) + ", try " +
                                  std::to_string(i) + ", close " + moment.Text();
        {
            CMainDlg dlg({"tallyscope"});
            ASSERT_TRUE(dlg.Create());
            dlg.show();
            const int rowsBefore = dlg.Grid().GetRowCount();
            {
                AtMoment at(dlg, Job::Load, moment,
                            [&] { closeBox ? (void)dlg.close() : dlg.reject(); });
                dlg.StartLoad(m_log);
                if (!at.fired)
                    dlg.reject();  // the load ended first: closed after it
            }
            ASSERT_FALSE(dlg.IsLoadRunning()) << trace << ": closing waits for the load";
            ASSERT_FALSE(dlg.isVisible()) << trace;
            ExpectWholeRows(dlg, rowsBefore, trace);
        }
        QApplication::processEvents();
        // Nothing of the window's jobs is left running once it is gone.
        const std::vector<std::string> threads = Threads();
        ASSERT_EQ(OwnThreads(threads), before)
            << trace << ": " << Joined(threads) << " where there were " << Joined(threadsBefore);
    }
}

// One window with a loaded log, its check stopped again and again.
TEST_F(StopLoopsTest, StopAtRandomMomentsOfTheCheck) {
    std::mt19937 random(kSeed + 2);
    CMainDlg dlg({"tallyscope", m_log});
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.IsLogLoaded());
    dlg.show();
    const std::vector<std::vector<COLORREF>> checked = CheckedRows(dlg);
    auto* stop = dlg.findChild<CPngButton*>("IDC_STOP");
    auto* progress = dlg.findChild<CProgressDlg*>("IDD_PROGRESS");
    int stopped = 0;
    for (int i = 0; i < kTries; ++i) {
        const Moment moment = RandomMoment(random);
        const std::string trace = "seed " + std::to_string(kSeed) + ", try " +
                                  std::to_string(i) + ", stop " + moment.Text();
        AnswerTheCheck();
        {
            AtMoment at(dlg, Job::Check, moment, [&] {
                if (progress->isVisible()) {
                    QTest::mouseClick(stop, Qt::LeftButton);
                    ++stopped;
                }
            });
            dlg.OnCommand(ID_ADIF_CHECK);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.IsJobRunning(); }, 30000)) << trace;
        ASSERT_FALSE(progress->isVisible()) << trace;
        ExpectCheckedOrUntouchedRows(dlg, checked, trace);
        // The summary comes also after a stop, judging the rows checked before it.
        ASSERT_FALSE(CMessageBox::Records().empty()) << trace;
        // A new log each tenth time, so that some checks start from rows without colours.
        if (i % 10 == 9)
            dlg.StartLoad(m_log);
    }
    EXPECT_GT(stopped, kTries / 4) << "too few tries met a running check";
}

// A new window each time, closed while its check runs (or just after it).
TEST_F(StopLoopsTest, CloseTheWindowAtRandomMomentsOfTheCheck) {
    std::mt19937 random(kSeed + 3);
    const std::vector<std::string> threadsBefore = Threads();
    const long before = OwnThreads(threadsBefore);
    std::vector<std::vector<COLORREF>> checked;
    for (int i = 0; i < kCloseTries; ++i) {
        const Moment moment = RandomMoment(random);
        const bool closeBox = random() % 2 == 0;
        const std::string trace = "seed " + std::to_string(kSeed) + ", try " +
                                  std::to_string(i) + ", close " + moment.Text();
        {
            CMainDlg dlg({"tallyscope", m_log});
            ASSERT_TRUE(dlg.Create());
            ASSERT_TRUE(dlg.IsLogLoaded());
            dlg.show();
            if (checked.empty())
                checked = CheckedRows(dlg);
            AnswerTheCheck();
            {
                AtMoment at(dlg, Job::Check, moment,
                            [&] { closeBox ? (void)dlg.close() : dlg.reject(); });
                dlg.OnCommand(ID_ADIF_CHECK);
                if (!at.fired)
                    dlg.reject();  // the check ended first: closed after it
            }
            ASSERT_FALSE(dlg.IsJobRunning()) << trace << ": closing waits for the check";
            ASSERT_FALSE(dlg.isVisible()) << trace;
            ExpectCheckedOrUntouchedRows(dlg, checked, trace);
        }
        QApplication::processEvents();
        const std::vector<std::string> threads = Threads();
        ASSERT_EQ(OwnThreads(threads), before)
            << trace << ": " << Joined(threads) << " where there were " << Joined(threadsBefore);
    }
}

}  // namespace
