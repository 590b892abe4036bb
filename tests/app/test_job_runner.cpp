// The job protocol: every way out of a job ends it the same way (running flag off, busy marker
// emptied, the progress dialog ended by the end-of-job timer), a job that throws with an error
// box; a worker that would wait for the GUI thread while holding a cell store ends the program
// instead; reports sent before the dialog opens reach it; a job that closes its progress early keeps its slot; an earlier job's late
// reports and timer leave the next job's dialog alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLoggingCategory>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <thread>
#include <functional>
#include <memory>
#include <string>

#include "app/HandOvers.h"
#include "app/JobRunner.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "base/ParallelFor.h"
#include "table/CellStore.h"
#include "ui/PngButton.h"

namespace {

// One kind of job with its thread and flags.
struct Kind {
    explicit Kind(const char* name) : kind{name, thread, busy, running} {}
    CWorkerThread thread;
    std::atomic<CWorkerThread*> busy{nullptr};
    std::atomic<std::int32_t> running{0};
    JobKind kind;
};

// A window with its progress dialog, end-of-job timer and job runner, wired as the main
// window wires them.
class JobRunnerTest : public ::testing::Test {
protected:
    JobRunnerTest()
        : dialog(new CProgressDlg(&owner)),
          label(dialog->findChild<QLabel*>("IDC_PROGRESS_LABEL")),
          bar(dialog->findChild<CTextProgressCtrl*>("IDC_PROGRESS_BAR")),
          stop(dialog->findChild<CPngButton*>("IDC_STOP")),
          runner(owner, *dialog, jobDone) {
        jobDone.setSingleShot(true);
        jobDone.setInterval(200);
        QObject::connect(&jobDone, &QTimer::timeout, [this] {
            ++timerEnds;
            if (dialog->isVisible()) dialog->OnStop();
        });
        CMessageBox::Reset();
    }
    ~JobRunnerTest() override { runner.StopAndWait(); }

    // Runs `inDialog` inside the progress dialog's modal loop, once it shows.
    void WhenShown(std::function<void()> inDialog) {
        QTimer::singleShot(0, dialog, std::move(inDialog));
    }

    // Holds the dialog's next showing (the GUI thread waits, serving nothing) until `flag`
    // is set, so that what a worker sends meanwhile comes before the dialog is up.
    class HoldShowUntil : public QObject {
    public:
        HoldShowUntil(QWidget* widget, const std::atomic<bool>& flag) : m_flag(flag) {
            widget->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                for (int i = 0; i < 5000 && !m_flag; ++i) QThread::msleep(1);
            return false;
        }

    private:
        const std::atomic<bool>& m_flag;
    };

    Kind load{"load"};
    Kind check{"check"};
    QWidget owner;
    QTimer jobDone;
    CProgressDlg* dialog;
    QLabel* label;
    CTextProgressCtrl* bar;
    CPngButton* stop;
    CJobRunner runner;
    int timerEnds = 0;
};

// The messages of the category "tallyscope.jobs" while it lives, its warnings switched on.
class JobsLogCapture {
public:
    JobsLogCapture() {
        s_messages.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("tallyscope.jobs.warning=true"));
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                if (context.category && QByteArray(context.category) == "tallyscope.jobs")
                    s_messages.push_back(message);
            });
    }
    ~JobsLogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList Messages() { return s_messages; }

private:
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

TEST_F(JobRunnerTest, EveryWayOutEndsTheJobTheSameWay) {
    enum class Way { Returns, ShowsAMessage, IsStopped, Throws, RunsOutOfMemory };
    const struct {
        Way way;
        const char* message;  // the box the job shows, or none
        QMessageBox::Icon icon;
    } cases[] = {
        {Way::Returns, nullptr, QMessageBox::NoIcon},
        {Way::ShowsAMessage, "Done.", QMessageBox::Information},
        {Way::IsStopped, nullptr, QMessageBox::NoIcon},
        {Way::Throws, "The task stopped on an unexpected error: the disk went away.",
         QMessageBox::Critical},
        {Way::RunsOutOfMemory,
         "The task stopped on an unexpected error: there is not enough memory.",
         QMessageBox::Critical},
    };
    for (const auto& c : cases) {
        const Way way = c.way;
        SCOPED_TRACE(static_cast<int>(way));
        CMessageBox::Reset();
        JobsLogCapture log;
        timerEnds = 0;
        Kind& k = load;
        std::atomic<bool> started{false}, runningAtStart{false}, onGuiThread{true};
        if (c.message) CMessageBox::SetNextAnswer(QMessageBox::Ok);
        if (way == Way::IsStopped)
            WhenShown([&] {
                EXPECT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
                QTest::mouseClick(stop, Qt::LeftButton);
            });
        const bool ran = runner.Run(k.kind, [&](JobContext& job) {
            runningAtStart = !job.StopRequested() && k.busy.load() == &k.thread;
            onGuiThread = QThread::currentThread() == QApplication::instance()->thread();
            started = true;
            if (way == Way::ShowsAMessage) job.ShowMessage("Done.", QMessageBox::Information);
            if (way == Way::IsStopped)
                while (!job.StopRequested()) QThread::msleep(1);
            if (way == Way::Throws) throw std::runtime_error("the disk went away");
            if (way == Way::RunsOutOfMemory) throw std::bad_alloc();
        });
        ASSERT_TRUE(ran);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return k.busy.load() == nullptr; }, 5000));
        EXPECT_TRUE(runningAtStart);
        EXPECT_FALSE(onGuiThread);
        EXPECT_EQ(k.running.load(), 0);
        // The timer ended the dialog, unless Stop had ended it first; it starts once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return timerEnds == 1; }, 5000));
        QApplication::processEvents();
        EXPECT_FALSE(jobDone.isActive());
        EXPECT_EQ(timerEnds, 1);
        if (c.message) {
            ASSERT_EQ(CMessageBox::Records().size(), 1u);
            EXPECT_EQ(CMessageBox::Records()[0].owner, &owner);
            EXPECT_EQ(CMessageBox::Records()[0].text, c.message);
            EXPECT_EQ(CMessageBox::Records()[0].icon, c.icon);
        } else {
            EXPECT_TRUE(CMessageBox::Records().empty());
        }
        // A failure is logged with what the user is told.
        const bool failed = c.icon == QMessageBox::Critical;
        EXPECT_EQ(log.Messages().filter(QStringLiteral("failed: ")).size(), failed ? 1 : 0)
            << log.Messages().join('\n').toStdString();
        if (failed) {
            EXPECT_TRUE(log.Messages().filter(QStringLiteral("failed: ")).first().endsWith(
                c.message));
        }
    }
}

// Ends `run` when the thread that would wait for the GUI thread holds a cell store there,
// itself (reads or writes) or the thread whose parallel loop it runs items of; the GUI thread
// serves meanwhile, so a call let through would run and the program would not end.
void CallFromAWorkerThat(const std::string& holds) {
    CHandOvers handOvers;
    handOvers.Open();
    CellStore store;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        const auto call = [&] { handOvers.Call([] {}); };
        if (holds == "read") {
            auto held = store.Read();
            call();
        } else if (holds == "write") {
            auto held = store.Write();
            call();
        } else {  // a loop's item, whose starter reads
            auto held = store.Read();
            ParallelOptions options;
            options.whileWaiting = [] {};
            ParallelFor(1, [&](std::size_t, unsigned) { call(); }, options);
        }
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    std::exit(0);
}

TEST(HandOversDeathTest, AWorkerThatWouldWaitForTheGuiThreadWhileHoldingAStoreEndsTheProgram) {
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    const struct {
        const char* holds;
        const char* message;
    } cases[] = {
        {"read", "a thread would wait for the GUI thread while it holds read access to the cell "
                 "store"},
        {"write", "a thread would wait for the GUI thread while it holds write access to the "
                  "cell store"},
        {"loop", "an item of a parallel loop would wait for the GUI thread while the thread that "
                 "started the loop holds read access to the cell store"},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(CallFromAWorkerThat(c.holds), c.message) << c.holds;
    // Without a store held, the call is made: the program ends as it would.
    EXPECT_EXIT(
        {
            CHandOvers handOvers;
            handOvers.Open();
            std::atomic<bool> done{false};
            std::thread worker([&] {
                handOvers.Call([] {});
                done = true;
            });
            while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            worker.join();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(JobRunnerTest, ABusyKindOrAShowingDialogStartsNothing) {
    Kind &k = load, &other = check;
    bool secondStarted = true, otherStarted = true;
    std::atomic<int> runs{0};
    WhenShown([&] {
        secondStarted = runner.Run(k.kind, [&](JobContext&) { ++runs; });
        otherStarted = runner.Run(other.kind, [&](JobContext&) { ++runs; });
        dialog->OnStop();
    });
    ASSERT_TRUE(runner.Run(k.kind, [&](JobContext& job) {
        ++runs;
        while (!job.StopRequested()) QThread::msleep(1);
    }));
    EXPECT_FALSE(secondStarted);
    EXPECT_FALSE(otherStarted);
    runner.StopAndWait();
    EXPECT_EQ(runs.load(), 1);
}

// The user's path: the job's first report (with its label) comes before the dialog has
// opened. The dialog opens with it, not with "Loading ...".
TEST_F(JobRunnerTest, AReportSentBeforeTheDialogOpensReachesIt) {
    Kind& k = load;
    std::atomic<bool> reported{false};
    auto hold = std::make_unique<HoldShowUntil>(dialog, reported);
    QString labelShown;
    int positionShown = -1;
    WhenShown([&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() != "Loading ..."; }, 5000));
        labelShown = label->text();
        positionShown = bar->value();
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    ASSERT_TRUE(runner.Run(k.kind, [&](JobContext& job) {
        PercentProgress progress(job, 100, "Collecting tags ...");
        progress.Report(3);  // position 3, then the label
        reported = true;
        while (!job.StopRequested()) QThread::msleep(1);
    }));
    hold.reset();
    EXPECT_TRUE(reported);
    EXPECT_EQ(labelShown, "Collecting tags ...");
    EXPECT_EQ(positionShown, 3);

    // Kept for that showing only: the next one starts from "Loading ..." again.
    QString nextLabel;
    WhenShown([&] {
        nextLabel = label->text();
        dialog->OnStop();
    });
    runner.StopAndWait();
    ASSERT_TRUE(runner.Run(k.kind, [](JobContext& job) {
        while (!job.StopRequested()) QThread::msleep(1);
    }));
    EXPECT_EQ(nextLabel, "Loading ...");
}

// A report that is kept for the showing and leads to a Stop (a hook on the bar, as a user's
// click would) ends the dialog; the dialog is not ended while it is still being shown.
TEST_F(JobRunnerTest, AStopOnAKeptReportEndsTheDialog) {
    Kind& k = load;
    std::atomic<bool> reported{false};
    HoldShowUntil hold(dialog, reported);
    QObject::connect(bar, &QProgressBar::valueChanged, dialog, [&](int value) {
        if (value == 7) dialog->OnStop();
    });
    // A dialog ended while it was being shown would leave its modal loop running for good:
    // end every loop then, loudly (the tests after this one then fail too).
    bool hung = false;
    QTimer::singleShot(10000, dialog, [&] {
        hung = true;
        QCoreApplication::exit(1);
    });
    ASSERT_TRUE(runner.Run(k.kind, [&](JobContext& job) {
        job.SetPosition(7);
        reported = true;
        while (!job.StopRequested()) QThread::msleep(1);
    }));
    EXPECT_FALSE(hung);
}

// The statistics job's shape: it closes its progress, shows its result dialog while it
// waits, and frees its slot only when that dialog has closed.
TEST_F(JobRunnerTest, AJobThatClosesItsProgressKeepsItsSlotUntilItReturns) {
    Kind& k = check;
    bool progressEndedFirst = false, busyWhileResultShows = false, runningWhileResultShows = true;
    ASSERT_TRUE(runner.Run(k.kind, [&](JobContext& job) {
        job.CloseProgress();
        job.CallOnGuiThread([&] {
            QDialog result(&owner);
            QTimer::singleShot(0, &result, [&] {
                progressEndedFirst = QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000);
                busyWhileResultShows = k.busy.load() == &k.thread;
                runningWhileResultShows = k.running.load() != 0;
                result.accept();
            });
            result.exec();
        });
    }));
    EXPECT_TRUE(progressEndedFirst);
    EXPECT_TRUE(busyWhileResultShows);
    EXPECT_FALSE(runningWhileResultShows);
    EXPECT_TRUE(QTest::qWaitFor([&] { return k.busy.load() == nullptr; }, 5000));
    QApplication::processEvents();  // a second start of the timer would be served now
    EXPECT_FALSE(jobDone.isActive());
    EXPECT_EQ(timerEnds, 1);
}

// A stopped job that goes on for a while must not write into the dialog of the job started
// after it, nor end it with its timer.
TEST_F(JobRunnerTest, AnEarlierJobsLateReportsAndTimerLeaveTheNextJobAlone) {
    std::atomic<bool> release{false};
    WhenShown([&] { dialog->OnStop(); });
    ASSERT_TRUE(runner.Run(load.kind, [&](JobContext& job) {
        while (!release) QThread::msleep(1);
        job.SetLabel("Filling the grid ...");
        job.SetPosition(100);
    }));
    ASSERT_NE(load.busy.load(), nullptr);  // stopped, still running

    QString labelAfter;
    int positionAfter = -1;
    bool timerStarted = true;
    WhenShown([&] {
        release = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return load.busy.load() == nullptr; }, 5000));
        load.thread.Wait();
        QApplication::processEvents();  // what the earlier job handed over at its end
        timerStarted = jobDone.isActive();
        labelAfter = label->text();
        positionAfter = bar->value();
        dialog->OnStop();
    });
    ASSERT_TRUE(runner.Run(check.kind, [](JobContext& job) {
        while (!job.StopRequested()) QThread::msleep(1);
    }));
    EXPECT_FALSE(timerStarted);
    EXPECT_EQ(labelAfter, "Loading ...");
    EXPECT_EQ(positionAfter, 0);
}

}  // namespace
