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
#include <thread>
#include <vector>

#include "adif/LoadLog.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "app/StatisticsDlg.h"
#include "app/TextProgressCtrl.h"
#include "base/JobProgress.h"
#include "base/ParallelFor.h"
#include "base/XdgFolders.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "resource.h"
#include "support/LogOfQsos.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "table/CellStore.h"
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
constexpr int kEmptyWindowRows = 26;  // the grid of a window that has loaded nothing
constexpr int kFields = 7;  // of every generated record

// `count` QSOs, one record a line, every record with the same kFields fields; every seventh
// has a callsign the check marks, every eleventh a frequency without a separator.
std::string MakeLog(int count) {
    return LogOfQsos(count, [](int i) {
        char date[16], time[8], dxcc[8];
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i % 12, 1 + i % 28);
        std::snprintf(time, sizeof time, "%04d", i % 2400);
        std::snprintf(dxcc, sizeof dxcc, "%03d", 1 + i % 400);
        return QsoFields{{"CALL", i % 7 == 0 ? "K1    " : "DL1ABC"},
                         {"QSO_DATE", date},
                         {"TIME_ON", time},
                         {"BAND", "20M"},
                         {"MODE", "CW"},
                         {"FREQ", i % 11 == 0 ? "14074 " : "14.074"},
                         {"DXCC", dxcc}};
    });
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

// The threads that bear the program's name: its own (the main thread and the jobs' workers),
// and the sanitizer's; the threads that Qt keeps and those of the program's pool, which the
// jobs fan out to and which live as long as the program, have names of their own ("Thread
// (pooled)", "tallyscope-pool").
long OwnThreads(const std::vector<std::string>& threads) {
    return std::count(threads.begin(), threads.end(), NameIn("/proc/self"));
}

long PoolThreads(const std::vector<std::string>& threads) {
    return std::count(threads.begin(), threads.end(), "tallyscope-pool");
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

enum class Job { Load, Check, Statistics };

// Closes every Statistics dialog soon after it shows, as a user who has read it would, or
// closes the main window instead while the dialog shows (and its job waits for it).
class StatisticsReader : public QObject {
public:
    StatisticsReader() {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* shown = qobject_cast<CStatisticsDlg*>(QApplication::activeModalWidget());
            if (!shown)
                return;
            if (closeWindow) {
                closeWindow->reject();
                closeWindow = nullptr;
            } else {
                shown->accept();
            }
        });
        m_timer.start();
    }
    CMainDlg* closeWindow = nullptr;  // once, instead of the dialog

private:
    QTimer m_timer;
};

// Runs `action` once at `moment` of the job that the window starts next, on the GUI thread.
class AtMoment : public QObject {
public:
    AtMoment(CMainDlg& dlg, Job job, const Moment& moment, std::function<void()> action)
        : m_action(std::move(action)) {
        auto* dialog = dlg.findChild<CProgressDlg*>("IDD_PROGRESS");
        auto* label = dialog->findChild<QLabel*>("IDC_PROGRESS_LABEL");
        auto* bar = dialog->findChild<CTextProgressCtrl*>("IDC_PROGRESS_BAR");
        if (moment.atReport) {
            const QString wanted = job == Job::Check        ? "Checking QSOs ..."
                                   : job == Job::Statistics ? "Collecting QSOs ..."
                                   : moment.pass == 0      ? "Collecting tags ..."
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

    // A job as the loops try it.
    struct JobTries {
        Job job;
        bool logLoaded;  // the window starts with the log on its command line
        // Starts the job; returns once its progress dialog has ended.
        std::function<void(CMainDlg&)> start;
        std::function<bool(const CMainDlg&)> running;
        // What the job may leave, after a try; `closed`: the window was closed meanwhile.
        std::function<void(CMainDlg&, bool closed, const std::string& trace)> expect;
        // Before a close try (when given): may pick a moment of its own.
        std::function<void(CMainDlg&, std::mt19937&)> beforeClose = {};
    };

    JobTries Load() {
        return {Job::Load, false,
                [this](CMainDlg& dlg) {
                    CMessageBox::Reset();
                    CMessageBox::SetNextAnswer(QMessageBox::Ok);  // stopped after N of M QSOs
                    dlg.StartLoad(m_log);
                },
                [](const CMainDlg& dlg) { return dlg.IsLoadRunning(); },
                [](CMainDlg& dlg, bool closed, const std::string& trace) {
                    ExpectWholeRows(dlg, closed, trace);
                }};
    }

    JobTries Check() {
        return {Job::Check, true,
                [](CMainDlg& dlg) {
                    AnswerTheCheck();
                    dlg.OnCommand(ID_ADIF_CHECK);
                },
                [](const CMainDlg& dlg) { return dlg.IsJobRunning(); },
                [this](CMainDlg& dlg, bool closed, const std::string& trace) {
                    ExpectCheckedOrUntouchedRows(dlg, trace);
                    // The summary comes also after a Stop, judging the rows checked before it.
                    if (!closed) {
                        ASSERT_FALSE(CMessageBox::Records().empty()) << trace;
                    }
                }};
    }

    // `reader` closes the Statistics dialogs, or the window while one shows.
    JobTries Statistics(StatisticsReader& reader) {
        return {Job::Statistics, true,
                [](CMainDlg& dlg) { dlg.OnCommand(ID_ADIF_STATISTICS); },
                [](const CMainDlg& dlg) { return dlg.IsJobRunning(); },
                [](CMainDlg& dlg, bool, const std::string& trace) {
                    // The counting reads the grid and leaves it as it was; its dialog is gone.
                    ASSERT_EQ(dlg.Grid().GetRowCount(), kQsos + 1) << trace;
                    ASSERT_EQ(dlg.findChildren<CStatisticsDlg*>().size(), 0) << trace;
                    ASSERT_TRUE(CMessageBox::Records().empty()) << trace;
                },
                [&reader](CMainDlg& dlg, std::mt19937& random) {
                    reader.closeWindow = random() % 3 == 0 ? &dlg : nullptr;
                }};
    }

    // One window, its job stopped again and again; `between(dlg, i)` runs after try i.
    void StopLoop(const JobTries& tries, unsigned seed,
                  const std::function<void(CMainDlg&, int)>& between = {}) {
        std::mt19937 random(seed);
        CMainDlg dlg(Arguments(tries));
        ASSERT_TRUE(dlg.Create());
        ASSERT_EQ(dlg.IsLogLoaded(), tries.logLoaded);
        dlg.show();
        auto* stop = dlg.findChild<CPngButton*>("IDC_STOP");
        auto* progress = dlg.findChild<CProgressDlg*>("IDD_PROGRESS");
        int stopped = 0;
        for (int i = 0; i < kTries; ++i) {
            const Moment moment = RandomMoment(random);
            const std::string trace = "seed " + std::to_string(seed) + ", try " +
                                      std::to_string(i) + ", stop " + moment.Text();
            {
                AtMoment at(dlg, tries.job, moment, [&] {
                    if (progress->isVisible()) {
                        QTest::mouseClick(stop, Qt::LeftButton);
                        ++stopped;
                    }
                });
                tries.start(dlg);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return !tries.running(dlg); }, 30000)) << trace;
            ASSERT_FALSE(progress->isVisible()) << trace;
            tries.expect(dlg, false, trace);
            if (between)
                between(dlg, i);
        }
        EXPECT_GT(stopped, kTries / 4) << "too few tries met a running job";
    }

    // A new window each time, closed while its job runs (or just after it); once it is gone,
    // no thread of its jobs is left.
    void CloseLoop(const JobTries& tries, unsigned seed) {
        std::mt19937 random(seed);
        // ThreadSanitizer starts a thread of its own with the first thread: one started and
        // ended first puts it among those counted before.
        std::thread([] {}).join();
        const std::vector<std::string> threadsBefore = Threads();
        const long before = OwnThreads(threadsBefore);
        for (int i = 0; i < kCloseTries; ++i) {
            const Moment moment = RandomMoment(random);
            const bool closeBox = random() % 2 == 0;
            const std::string trace = "seed " + std::to_string(seed) + ", try " +
                                      std::to_string(i) + ", close " + moment.Text();
            {
                CMainDlg dlg(Arguments(tries));
                ASSERT_TRUE(dlg.Create());
                ASSERT_EQ(dlg.IsLogLoaded(), tries.logLoaded);
                dlg.show();
                if (tries.beforeClose)
                    tries.beforeClose(dlg, random);
                {
                    AtMoment at(dlg, tries.job, moment,
                                [&] { closeBox ? (void)dlg.close() : dlg.reject(); });
                    tries.start(dlg);
                    if (!at.fired)
                        dlg.reject();  // the job ended first: closed after it
                }
                ASSERT_FALSE(tries.running(dlg)) << trace << ": closing waits for the job";
                ASSERT_FALSE(dlg.isVisible()) << trace;
                tries.expect(dlg, true, trace);
            }
            QApplication::processEvents();
            const std::vector<std::string> threads = Threads();
            ASSERT_EQ(OwnThreads(threads), before) << trace << ": " << Joined(threads)
                                                   << " where there were " << Joined(threadsBefore);
            ASSERT_LE(PoolThreads(threads), ParallelThreadLimit()) << trace;
        }
    }

    std::vector<std::string> Arguments(const JobTries& tries) const {
        return tries.logLoaded ? std::vector<std::string>{"tallyscope", m_log}
                               : std::vector<std::string>{"tallyscope"};
    }

    // What a load may leave: the empty window's grid, or the log's first records, every row
    // whole; when some are missing (a Stop in the second pass), the title and the QSO count
    // say how many were read (unless the window was closed before it could say so).
    static void ExpectWholeRows(CMainDlg& dlg, bool closed, const std::string& trace) {
        if (!closed)
            QCoreApplication::processEvents();  // the title is set by a queued call
        const auto cells = dlg.Grid().Cells().Read();
        const int rows = cells->GetRowCount();
        if (dlg.windowTitle() == "Tallyscope" && cells->GetColumnCount() != kFields + 1) {
            ASSERT_EQ(rows, kEmptyWindowRows) << trace;
            return;
        }
        ASSERT_LE(rows, kQsos + 1) << trace;
        ASSERT_EQ(cells->GetColumnCount(), kFields + 1) << trace;  // "Line" first
        for (int r = 1; r < rows; ++r) {
            int filled = 0;
            for (int c = 1; c <= kFields; ++c)
                filled += !cells->GetItemText(r, c).empty();
            ASSERT_EQ(filled, kFields)
                << trace << ": row " << r << " holds " << filled << " of " << kFields << " cells";
            ASSERT_EQ(cells->GetItemText(r, 0), std::to_string(r)) << trace;
        }
        if (closed)
            return;
        const QString read = QString::number(rows - 1);
        const QString note = rows - 1 < kQsos
                                 ? " (stopped after " + read + " of " + QString::number(kQsos) + " QSOs)"
                                 : QString();
        ASSERT_TRUE(dlg.windowTitle().endsWith(".adi" + note)) << trace << ": "
                                                               << dlg.windowTitle().toStdString();
        ASSERT_EQ(dlg.findChild<QLabel*>("IDC_INFO")->text(), "   QSOs: " + read) << trace;
    }

    // What a check may leave: every row as the check colours it (one row after the other, with
    // the window's colours and reference lists), or as the load left it (without colours),
    // never a row between the two.
    void ExpectCheckedOrUntouchedRows(CMainDlg& dlg, const std::string& trace) {
        if (m_checked.empty()) {
            CellStore cells;
            NoJobProgress progress;
            ASSERT_TRUE(IsLoaded(LoadLog(cells, m_log, progress).outcome));
            ReferenceLists lists;
            ::LoadReferenceLists(lists, dlg.ProgramDirectory(), dlg.DataDirectory());
            const CheckColours colours{dlg.GridBack(), dlg.InvalidRows(), dlg.MarkedCell()};
            RunContentCheck(cells, colours, progress,
                            [&]() -> const ReferenceLists& { return lists; });
            m_checked = RowColours(cells);
        }
        const std::vector<std::vector<COLORREF>> rows = RowColours(dlg.Grid().Cells());
        ASSERT_EQ(rows.size(), m_checked.size()) << trace;
        const std::vector<COLORREF> untouched(m_checked.front().size(), CLR_NO_COLOUR);
        for (std::size_t r = 1; r < rows.size(); ++r)
            ASSERT_TRUE(rows[r] == m_checked[r] || rows[r] == untouched)
                << trace << ": row " << r << " is coloured half";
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
    std::vector<std::vector<COLORREF>> m_checked;  // the rows' colours after a whole check
};

TEST_F(StopLoopsTest, StopAtRandomMomentsOfTheLoad) {
    StopLoop(Load(), kSeed);
    // The only box a stopped load shows says where it stopped.
    for (const CMessageBox::Record& box : CMessageBox::Records())
        EXPECT_TRUE(box.text.startsWith("The load was stopped after ")) << box.text.toStdString();
}

TEST_F(StopLoopsTest, CloseTheWindowAtRandomMomentsOfTheLoad) {
    CloseLoop(Load(), kSeed + 1);
}

TEST_F(StopLoopsTest, StopAtRandomMomentsOfTheCheck) {
    // A new load each tenth time, so that some checks start from rows without colours.
    StopLoop(Check(), kSeed + 2, [this](CMainDlg& dlg, int i) {
        if (i % 10 == 9)
            dlg.StartLoad(m_log);
    });
}

TEST_F(StopLoopsTest, CloseTheWindowAtRandomMomentsOfTheCheck) {
    CloseLoop(Check(), kSeed + 3);
}

// A stop still shows the Statistics dialog, with what was counted before it.
TEST_F(StopLoopsTest, StopAtRandomMomentsOfTheStatistics) {
    StatisticsReader reader;
    StopLoop(Statistics(reader), kSeed + 4);
}

// Also while the Statistics dialog shows, which the job waits for.
TEST_F(StopLoopsTest, CloseTheWindowAtRandomMomentsOfTheStatistics) {
    StatisticsReader reader;
    CloseLoop(Statistics(reader), kSeed + 5);
}

}  // namespace
