// How a background job reports its progress and learns that it is to stop. The jobs are
// headless functions of the table (the load, the check, the statistics) that the window runs
// on a worker with a JobContext (the progress dialog and the job's running flag) and that
// tallyscope-cli runs with NoJobProgress. Every call may come from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class IJobProgress {
public:
    virtual ~IJobProgress() = default;
    virtual void SetLabel(const std::string& text) = 0;
    // The bar's position, 0 to 100 (WM_JOB_PROGRESS).
    virtual void SetPosition(int percent) = 0;
    // True once the job is to stop (the user's Stop, the window closing). A job asks before
    // each record or row and then ends as it would at its last one.
    virtual bool StopRequested() const = 0;
    // For tests of what happens at a moment of a job: true while each report holds the job
    // until it has been shown (the window's progress dialog can be told so). A job that works
    // on several threads while one of them watches and reports then reports from the working
    // threads, one at a time, so that no report is left out and none comes late.
    virtual bool ReportsHoldTheJob() const { return false; }
};

// For a job that nobody watches: reports go nowhere and it never stops.
class NoJobProgress final : public IJobProgress {
public:
    void SetLabel(const std::string&) override {}
    void SetPosition(int) override {}
    bool StopRequested() const override { return false; }
};

// A job's steps as the whole-number percentage done, reported only when it grows, so at most
// about 100 reports per pass. The first report also sets `firstLabel` (when given), after
// the position. Each pass of a job takes a new object and so starts from 0.
class PercentProgress {
public:
    PercentProgress(IJobProgress& progress, std::uint64_t total, const char* firstLabel = nullptr)
        : m_progress(progress), m_total(total), m_firstLabel(firstLabel) {}

    // `done` of the total steps are done; more than the total counts as the total.
    void Report(std::uint64_t done);
    // The smallest `done` that Report would pass on: a job may take the steps before it
    // without reporting (UINT64_MAX when no report is to come).
    std::uint64_t NextReport() const;

private:
    IJobProgress& m_progress;
    std::uint64_t m_total;
    const char* m_firstLabel;
    int m_highest = 0;
};

// Runs `work` on a thread of its own and returns once it has returned, throwing again what it
// threw. `work` reports to a progress of its own, which asks `progress` whether to stop and
// whose labels and positions this thread passes on to `progress` every `interval`, the last
// ones after `work` has returned. For work that holds a cell store's lock while it reports,
// when `progress` may wait for a thread that takes the lock (the window's progress dialog
// waits for the GUI thread, which paints under the read lock): only this thread waits then.
void RunWithRelayedProgress(IJobProgress& progress, const std::function<void(IJobProgress&)>& work,
                            std::chrono::milliseconds interval = std::chrono::milliseconds(20));
