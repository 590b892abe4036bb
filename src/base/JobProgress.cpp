/*
 * Turns a job's step counts into whole percentages, and lets work run on a thread of its own while
 * the calling thread passes its reports on. The work leaves its latest label and position in a
 * relay under a mutex; the caller wakes at least every interval, empties the relay and forwards
 * what it found. Between two wakes a newer report replaces an older one of its kind. A question
 * whether to stop goes straight to the watched progress, on the thread that asks.
 */
#include "base/JobProgress.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// What the work reported since the watching thread last passed it on.
class RelayedProgress final : public IJobProgress {
public:
    explicit RelayedProgress(const IJobProgress& watched) : m_watched(watched) {}

    void SetLabel(const std::string& text) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_label = text;
    }
    void SetPosition(int percent) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_position = percent;
    }
    bool StopRequested() const override { return m_watched.StopRequested(); }

    // On the watching thread: the position, then the label, as PercentProgress reports them.
    void PassOn(IJobProgress& to) {
        std::optional<std::string> label;
        std::optional<int> position;
        {
            // Only the swap is under the lock, so a slow receiver does not hold up the working
            // thread's next report.
            const std::lock_guard<std::mutex> lock(m_mutex);
            label.swap(m_label);
            position.swap(m_position);
        }
        if (position) to.SetPosition(*position);
        if (label) to.SetLabel(*label);
    }

private:
    const IJobProgress& m_watched;
    std::mutex m_mutex;
    std::optional<std::string> m_label;
    std::optional<int> m_position;
};

}  // namespace

void PercentProgress::Report(std::uint64_t done) {
    if (m_total == 0) return;
    const int percent = static_cast<int>(std::min(done, m_total) * 100 / m_total);
    if (percent <= m_highest) return;
    m_highest = percent;
    m_progress.SetPosition(percent);
    if (m_firstLabel) m_progress.SetLabel(m_firstLabel);
    m_firstLabel = nullptr;
}

std::uint64_t PercentProgress::NextReport() const {
    if (m_total == 0 || m_highest >= 100) return std::numeric_limits<std::uint64_t>::max();
    // The least done with done * 100 / total > highest.
    const std::uint64_t wanted = static_cast<std::uint64_t>(m_highest + 1) * m_total;
    // Rounded up: with 7 steps and 14 percent reported, wanted is 105 and the result 2, since 200
    // / 7 is 28.
    return (wanted + 99) / 100;
}

void RunWithRelayedProgress(IJobProgress& progress, const std::function<void(IJobProgress&)>& work,
                            std::chrono::milliseconds interval) {
    RelayedProgress relay(progress);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(relay);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept for
            // the caller.
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_one();
    });
    for (bool finished = false; !finished;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished = ended.wait_for(lock, interval, [&] { return done; });
        }
        // Also runs after `done` was seen, which picks up the work's last reports.
        relay.PassOn(progress);
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}
