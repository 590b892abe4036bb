// The modal progress dialog of the background jobs: a label, a bar that shows its percentage,
// and a Stop button. One object serves every job; each showing starts from "Loading ..." and
// 0 %. It ends only through OnStop (the Stop button, or the main window once a job has
// finished) and always with QDialog::Rejected; Enter, Escape and closing the window do
// nothing.
//
// Threads. SetLabel and SetPosition may be called from any thread. From a worker they are
// hand-overs: the worker waits until the GUI thread's event loop has applied them. On the GUI
// thread they apply at once. While the dialog is not shown they are dropped.
//
// Ending the dialog answers every hand-over that is still waiting and drops all later ones.
// So a job runner that has to wait on the GUI thread for its worker (for example when the
// program closes while a job runs) ends the dialog first, with OnStop, and then waits: the
// worker can no longer block on the GUI thread, whatever it reports. Waiting while the dialog
// still shows, without running the event loop, would deadlock as soon as the worker reports.
// The object must outlive every worker that reports to it.
#pragma once

#include <QDialog>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "app/JobProgress.h"
#include "grid/GridTypes.h"

class QLabel;
class CPngButton;
class CTextProgressCtrl;

class CProgressDlg : public QDialog, public IJobProgress {
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    ~CProgressDlg() override;

    void SetLabel(const std::string& text) override;
    void SetPosition(int percent) override;

    void setVisible(bool visible) override;

public slots:
    // The Stop command: ends the dialog with QDialog::Rejected when it shows.
    void OnStop();
    // Enter and Escape (and closing the window) end nothing.
    void accept() override {}
    void reject() override {}

signals:
    // Internal: a worker has queued a hand-over for the GUI thread.
    void HandOverQueued();

private:
    void OnInitDialog();
    void HandOver(std::function<void()> apply);
    void ServeHandOvers();
    void EndHandOvers();

    QLabel* m_pLabel;
    CPngButton* m_pStop;
    CTextProgressCtrl* m_pBar;
    const COLORREF m_crBarFirst = Rgb(0, 151, 251);
    const COLORREF m_crBarSecond = Rgb(151, 151, 251);

    // Hand-overs from workers, guarded by m_mutex. Each gets a number; the worker waits until
    // m_nServed has reached it.
    std::mutex m_mutex;
    std::condition_variable m_cvServed;
    std::atomic<bool> m_bShown{false};
    std::deque<std::pair<std::uint64_t, std::function<void()>>> m_handOvers;
    std::uint64_t m_nQueued = 0;
    std::uint64_t m_nServed = 0;
};
