// The progress dialog: what each showing starts from, that only Stop ends it, and workers
// that keep reporting while it ends - without a deadlock, also when the GUI thread waits for
// the worker straight after ending it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "ui/PngButton.h"

namespace {

struct Controls {
    explicit Controls(CProgressDlg& dialog)
        : label(dialog.findChild<QLabel*>("IDC_PROGRESS_LABEL")),
          bar(dialog.findChild<CTextProgressCtrl*>("IDC_PROGRESS_BAR")),
          stop(dialog.findChild<CPngButton*>("IDC_STOP")) {}
    QLabel* label;
    CTextProgressCtrl* bar;
    CPngButton* stop;
};

// Runs the dialog modally; `whileShown` runs inside its modal loop. Gives exec()'s result.
int RunModal(CProgressDlg& dialog, std::function<void()> whileShown) {
    QTimer::singleShot(0, &dialog, std::move(whileShown));
    return dialog.exec();
}

TEST(ProgressDlg, EachShowingStartsFromLoadingAndZero) {
    CProgressDlg dialog;
    Controls c(dialog);
    ASSERT_TRUE(c.label && c.bar && c.stop);
    for (int showing = 0; showing < 2; ++showing) {
        const int result = RunModal(dialog, [&] {
            EXPECT_EQ(c.label->text(), "Loading ...");
            EXPECT_EQ(c.bar->value(), 0);
            EXPECT_EQ(c.stop->toolTip(), "Stop");
            EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
            dialog.SetLabel("Reading file ...");  // on the GUI thread: applied at once
            dialog.SetPosition(42);
            EXPECT_EQ(c.label->text(), "Reading file ...");
            EXPECT_EQ(c.bar->value(), 42);
            dialog.OnStop();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        dialog.SetLabel("after the end");  // dropped
        EXPECT_EQ(c.label->text(), "Reading file ...");
    }
}

TEST(ProgressDlg, EnterEscapeAndCloseEndNothingStopDoes) {
    CProgressDlg dialog;
    Controls c(dialog);
    bool stillShown = false;
    const int result = RunModal(dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, c.stop);  // the only control that takes focus
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(focus ? focus : &dialog, key);
            QTest::keyClick(&dialog, key);
        }
        dialog.close();
        stillShown = dialog.isVisible();
        QTest::mouseClick(c.stop, Qt::LeftButton);
    });
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(result, QDialog::Rejected);
}

// A worker that reports as fast as it can until it is told to stop.
class Reporter {
public:
    explicit Reporter(CProgressDlg& progress)
        : m_ended(m_done.get_future()), m_thread([this, &progress] {
              for (int n = 0; !m_bStop; ++n) {
                  progress.SetLabel("Filling the grid ... " + std::to_string(n));
                  progress.SetPosition(n % 101);
                  ++m_nReports;
              }
              m_done.set_value();
          }) {}
    // A worker that never ends would hang the test program: end it loudly instead.
    ~Reporter() {
        if (!Stop()) {
            std::fputs("The worker stays blocked in a report.\n", stderr);
            std::abort();
        }
        m_thread.join();
    }
    // Tells the worker to stop and waits a few seconds for it; false if it has not ended.
    bool Stop() {
        m_bStop = true;
        return m_ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    int Reports() const { return m_nReports; }

private:
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nReports{0};
    std::promise<void> m_done;
    std::future<void> m_ended;
    std::thread m_thread;
};

TEST(ProgressDlg, StopEndsTheDialogWhileAWorkerKeepsReporting) {
    CProgressDlg dialog;
    Controls c(dialog);
    Reporter reporter(dialog);
    QString labelSeen;
    const int result = RunModal(dialog, [&] {
        // Let the worker's reports arrive, then press Stop as a user would.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.label->text().startsWith("Filling"); }, 5000));
        labelSeen = c.label->text();
        QTest::mouseClick(c.stop, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(labelSeen.startsWith("Filling the grid ... "));
    const int reportsAtEnd = reporter.Reports();
    // The worker goes on while nothing shows: its reports are dropped, none blocks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reporter.Reports() > reportsAtEnd + 1000; }, 5000));
    EXPECT_TRUE(reporter.Stop());
}

TEST(ProgressDlg, GuiThreadMayWaitForTheWorkerRightAfterEndingTheDialog) {
    CProgressDlg dialog;
    for (int round = 0; round < 20; ++round) {
        Reporter reporter(dialog);
        bool workerEnded = false;
        RunModal(dialog, [&] {
            QTest::qWait(round % 3);  // end at different points of the worker's reports
            dialog.OnStop();
            // No event is processed from here until the worker has ended.
            workerEnded = reporter.Stop();
        });
        ASSERT_TRUE(workerEnded) << "round " << round;
    }
}

TEST(ProgressDlg, StoppingComesWhileTheWorkerStillWaitsInItsReport) {
    CProgressDlg dialog;
    std::atomic<bool> reported{false};
    bool waitingAtStopping = false;
    int stoppings = 0;
    QObject::connect(&dialog, &CProgressDlg::Stopping, [&] {
        ++stoppings;
        QTest::qSleep(20);  // time enough for a worker that was let go to report back
        waitingAtStopping = !reported;
    });
    std::thread worker;
    RunModal(dialog, [&] {
        // The worker's report waits for the GUI thread, which does not serve it before Stop.
        worker = std::thread([&] {
            dialog.SetLabel("Reading file ...");
            reported = true;
        });
        QTest::qSleep(20);
        dialog.OnStop();
    });
    worker.join();
    EXPECT_EQ(stoppings, 1);
    EXPECT_TRUE(waitingAtStopping);
    dialog.OnStop();  // not shown: no Stopping
    EXPECT_EQ(stoppings, 1);
}

// What the window's tests of a moment of a job rely on: while reports hold the job, a thread
// of the job that asks whether to stop waits until the report kept for the showing has been
// shown, or until the job's running flag is cleared.
TEST(ProgressDlg, AKeptReportHoldsTheJobUntilItIsShownOrTheJobStops) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped before the showing" : "shown");
        CProgressDlg dialog;
        Controls c(dialog);
        dialog.SetReportsHoldTheJob(true);
        dialog.KeepReportsUntilShown();
        dialog.SetPosition(30);  // kept: the dialog is not up
        std::atomic<std::int32_t> running{1};
        std::atomic<bool> released{false};
        std::thread asker([&] {
            dialog.WaitUntilReportsShown(running);
            released = true;
        });
        if (stopped) {
            running = 0;
            EXPECT_TRUE(QTest::qWaitFor([&] { return released.load(); }, 5000));
        } else {
            QTest::qWait(20);  // time for a hold that does not hold to let the thread go
            EXPECT_FALSE(released);
        }
        bool releasedBeforeTheReportShowed = false;
        QObject::connect(c.bar, &QProgressBar::valueChanged,
                         [&](int position) { releasedBeforeTheReportShowed = position == 30 && released; });
        RunModal(dialog, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return released && c.bar->value() == 30; }, 5000));
            dialog.OnStop();
        });
        asker.join();
        EXPECT_EQ(releasedBeforeTheReportShowed, stopped);
    }
}

}  // namespace
