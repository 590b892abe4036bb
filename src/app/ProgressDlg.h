// The modal progress dialog of the background jobs: a label, a bar that shows its percentage,
// and a Stop button. It is modal to the main window only, which it blocks while it shows; the
// windows given to KeepLive (the modeless Find) stay usable meanwhile. One object serves every
// job; each showing starts from "Loading ..." and 0 %. It ends only through OnStop (the Stop button, or the main window once a job has
// finished) and always with QDialog::Rejected; Enter, Escape and closing the window do
// nothing.
//
// Threads. SetLabel and SetPosition may be called from any thread. From a worker they are
// hand-overs (CHandOvers): the worker waits until the GUI thread's event loop has applied them.
// On the GUI thread they apply at once. While the dialog is not shown they are dropped, but
// for those that come after KeepReportsUntilShown(): the last label and the last position
// are kept, without waiting, and the next showing starts from them. A job runner calls it
// before it starts a job, whose first reports may come before the dialog is up.
//
// Ending the dialog answers every hand-over that is still waiting and drops all later ones.
// So a job runner that has to wait on the GUI thread for its worker (for example when the
// program closes while a job runs) ends the dialog first, with OnStop, and then waits: the
// worker can no longer block on the GUI thread, whatever it reports. Waiting while the dialog
// still shows, without running the event loop, would deadlock as soon as the worker reports.
//
// For tests of what happens at a moment of a job (a Stop, a close, a file that changes while
// it is read), SetReportsHoldTheJob(true) makes each report hold the job until the dialog has
// shown it: every thread of the job that asks whether to stop waits in
// WaitUntilReportsShown() while a report is on its way or kept for the showing. So a job
// whose parts run on several threads while one of them reports gets no further than the
// report that the dialog, and whoever watches its bar, sees; also when it reported before
// the dialog was up.
//
// The object must outlive every worker that reports to it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/HandOvers.h"
#include "base/GridTypes.h"

class QLabel;
class CPngButton;
class CTextProgressCtrl;

class CProgressDlg : public QDialog {
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    ~CProgressDlg() override;

    void SetLabel(const std::string& text);
    // The bar's position, 0 to 100 (WM_JOB_PROGRESS).
    void SetPosition(int percent);
    // GUI thread: keeps the reports that come from now until the next showing for it.
    void KeepReportsUntilShown();

    // For tests (see above): whether each report holds the job until it has been shown.
    void SetReportsHoldTheJob(bool hold) { m_bReportsHold = hold; }
    bool ReportsHoldTheJob() const { return m_bReportsHold.load(std::memory_order_relaxed); }
    // Any thread of a job that holds no cell store's lock: while reports hold the job, waits
    // until no report is on its way to the dialog or kept for its showing, or until `running`
    // (the job's running flag) is cleared. Returns at once otherwise.
    void WaitUntilReportsShown(const std::atomic<std::int32_t>& running);

    // Each showing starts over and stands in the middle of the main window.
    void setVisible(bool visible) override;

    // A window of the main window's that stays usable while the dialog shows: for that time it
    // belongs to the dialog (its transient), which the dialog's modality leaves live.
    void KeepLive(QWidget* window);

public slots:
    // The Stop command: ends the dialog with QDialog::Rejected when it shows, after telling
    // Stopping().
    void OnStop();
    // Enter and Escape (and closing the window) end nothing.
    void accept() override {}
    void reject() override {}

signals:
    // The Stop command is about to end the dialog; the worker's hand-overs are still waiting,
    // so whoever stops the job here does so before the worker can report once more.
    void Stopping();

protected:
    void changeEvent(QEvent* event) override;

private:
    void OnInitDialog();
    void LayOut();
    void CentreOverOwner();
    // Under m_keptMutex: forgets what was kept, and keeps from now on or not.
    void ResetKept(bool keeping);
    // From a worker: runs `apply` on the GUI thread through the hand-overs, counted as a report
    // on its way meanwhile.
    void HandOver(std::function<void()> apply);
    // Under m_keptMutex: the reports kept or on their way have changed.
    void ReportsMoved() { m_reportsMoved.notify_all(); }
    // The windows of KeepLive belong to the dialog (true) or to the main window again.
    void LendLiveWindows(bool toDialog);

    QLabel* m_pLabel;
    CPngButton* m_pStop;
    CTextProgressCtrl* m_pBar;
    const COLORREF m_crBarFirst = Rgb(0, 151, 251);
    const COLORREF m_crBarSecond = Rgb(151, 151, 251);
    // Open while the dialog shows.
    CHandOvers m_handOvers;
    // What KeepReportsUntilShown() keeps, under m_keptMutex.
    std::mutex m_keptMutex;
    bool m_bKeeping = false;
    std::optional<std::string> m_keptLabel;
    std::optional<int> m_keptPosition;
    // Reports not shown yet, under m_keptMutex: kept ones, the showing whose kept ones are
    // posted to be applied (0: none), and those in a hand-over.
    bool m_bKeptToShow = false;
    int m_nPostedFor = 0;
    int m_nHandingOver = 0;
    std::condition_variable m_reportsMoved;
    std::atomic<bool> m_bReportsHold{false};
    int m_nShowing = 0;  // counts the showings
    std::vector<QPointer<QWidget>> m_liveWindows;
};
