// PercentProgress: only growing whole percentages are reported, the first with its label.
// RunWithRelayedProgress: the work's reports reach the progress on the calling thread only.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/JobProgress.h"

namespace {

// Records progress calls in order and compares them with the expected sequence, labels and
// percentages in one list. PercentProgress turns counts of finished steps into such calls, and its
// tests run on one thread with this recorder. RunWithRelayedProgress runs the work on a second
// thread, so its tests use a recorder that also notes the calling thread and can ask for a stop.
struct Recorded : IJobProgress {
    std::vector<std::string> calls;
    void SetLabel(const std::string& text) override { calls.push_back(text); }
    void SetPosition(int percent) override { calls.push_back(std::to_string(percent)); }
    bool StopRequested() const override { return false; }
};

// In "thirds", 0 of 3 is 0% and stays silent, 1 gives 33 followed by the label, the repeated 1
// adds nothing, and 2 and 3 give 66 and 100. A count past the total is cut to 100, and a total of
// 0 reports nothing, whatever is done.
TEST(PercentProgress, ReportsGrowingPercentagesAndTheLabelAfterTheFirst) {
    const struct {
        const char* name;
        std::uint64_t total;
        std::vector<std::uint64_t> done;
        const char* label;
        std::vector<std::string> calls;
    } cases[] = {
        {"thirds", 3, {0, 1, 1, 2, 3}, "Checking QSOs ...",
         {"33", "Checking QSOs ...", "66", "100"}},
        {"no label", 4, {1, 2, 3, 4}, nullptr, {"25", "50", "75", "100"}},
        {"never backwards", 10, {5, 3, 5, 6}, nullptr, {"50", "60"}},
        {"past the end", 10, {25}, "x", {"100", "x"}},
        {"nothing to do", 0, {0, 1}, "x", {}},
        {"below one percent", 1000, {9, 10}, "x", {"1", "x"}},
    };
    for (const auto& c : cases) {
        Recorded recorded;
        PercentProgress progress(recorded, c.total, c.label);
        for (std::uint64_t done : c.done) progress.Report(done);
        EXPECT_EQ(recorded.calls, c.calls) << c.name;
    }
}

// A row loop over 1000 QSO rows of a table of 1001 rows: the first report, 1, at row 11, the
// last, 99, at row 991, 99 in all.
TEST(PercentProgress, ARowLoopReportsAtMost99Times) {
    Recorded recorded;
    // Percentages are cut, not rounded: row 10 gives 1000 / 1001 = 0 and row 11 gives 1100 / 1001
    // = 1. Row 991 gives 99, and the last row, 1000, still does, so 100 never comes from the loop
    // itself.
    PercentProgress progress(recorded, 1001);
    int first = 0, last = 0;
    for (int row = 1; row < 1001; ++row) {
        const std::size_t before = recorded.calls.size();
        progress.Report(static_cast<std::uint64_t>(row));
        if (recorded.calls.size() == before) continue;
        if (!first) first = row;
        last = row;
    }
    EXPECT_EQ(first, 11);
    EXPECT_EQ(last, 991);
    ASSERT_EQ(recorded.calls.size(), 99u);
    EXPECT_EQ(recorded.calls.front(), "1");
    EXPECT_EQ(recorded.calls.back(), "99");
}

// A loop that reports only at NextReport() sends what reporting every step sends.
TEST(PercentProgress, NextReportIsWhereTheNextReportComes) {
    // The totals lie on both sides of 100: below it a single step skips percentages, above it
    // several steps share one. With 12345, step 123 is still 0% and step 124 is the first to reach
    // 1%.
    for (std::uint64_t total : {1u, 3u, 7u, 99u, 100u, 101u, 1001u, 12345u}) {
        Recorded everyStep, jumping;
        PercentProgress all(everyStep, total);
        PercentProgress some(jumping, total);
        for (std::uint64_t done = 0; done <= total; ++done) {
            const std::size_t before = everyStep.calls.size();
            // Must be read before some.Report(done) below, which moves it on to the following
            // report.
            const std::uint64_t next = some.NextReport();
            all.Report(done);
            const bool reported = everyStep.calls.size() != before;
            // Holds in both directions: no report comes before the announced step, and none is
            // missing at it. At 0 neither side reports.
            ASSERT_EQ(reported, done == next) << "total " << total << ", done " << done;
            if (done == next) some.Report(done);
        }
        EXPECT_EQ(jumping.calls, everyStep.calls) << total;
        // Once 100 is reported nothing can grow any more, so the next report lies beyond every
        // possible count.
        EXPECT_EQ(some.NextReport(), UINT64_MAX) << total;
    }
}

// Records on which thread each report came, and stops when told to.
struct Watched : IJobProgress {
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    // Atomic because the work sets it on its own thread while the calling thread may be reading
    // it; the two vectors have no lock and rely on reports coming from one thread.
    std::atomic<bool> stop{false};
    void SetLabel(const std::string& text) override { Record(text); }
    void SetPosition(int percent) override { Record(std::to_string(percent)); }
    bool StopRequested() const override { return stop; }
    void Record(const std::string& call) {
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
    }
};

TEST(RunWithRelayedProgress, TheCallingThreadPassesOnTheWorksReportsTheLastOnesIncluded) {
    Watched watched;
    std::thread::id worker;
    RunWithRelayedProgress(watched, [&](IJobProgress& progress) {
        worker = std::this_thread::get_id();
        progress.SetPosition(10);
        progress.SetLabel("Writing QSOs ...");
        // Gives the calling thread time to pass on 10 and the label before new positions arrive.
        // Whether 50 gets through before 100 follows is left open, so only three calls are
        // required.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        progress.SetPosition(50);
        progress.SetPosition(100);  // passed on after the work has returned
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    // ASSERT, not EXPECT, since calls[1] below would otherwise read past the end of a short list.
    ASSERT_GE(watched.calls.size(), 3u);
    EXPECT_EQ(watched.calls.front(), "10");
    EXPECT_EQ(watched.calls[1], "Writing QSOs ...");
    EXPECT_EQ(watched.calls.back(), "100");
    for (const std::thread::id thread : watched.threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(RunWithRelayedProgress, TheWorkHearsOfAStopAndItsFailureIsThrownAgain) {
    Watched watched;
    bool stopSeen = false;
    RunWithRelayedProgress(watched, [&](IJobProgress& progress) {
        watched.stop = true;  // as a Stop pressed on the GUI thread
        // Asked directly after the flag is set, so the answer has to be current without waiting
        // for another report.
        stopSeen = progress.StopRequested();
    });
    EXPECT_TRUE(stopSeen);
    // An exception leaving a thread's function would end the program, so it has to be carried over
    // to the calling thread, keeping its type.
    EXPECT_THROW(RunWithRelayedProgress(watched, [](IJobProgress&) { throw std::runtime_error("full"); }),
                 std::runtime_error);
}

}  // namespace
