// The progress dialog of a main window as the job tests drive it: its controls, and a hook
// that acts when its bar reaches a position.
#pragma once

#include <QLabel>
#include <QObject>
#include <QString>
#include <functional>

#include "app/MainDlg.h"
#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "ui/PngButton.h"

// The progress dialog of a window and its controls.
struct Progress {
    explicit Progress(CMainDlg& dlg)
        : dialog(dlg.findChild<CProgressDlg*>("IDD_PROGRESS")),
          label(dialog->findChild<QLabel*>("IDC_PROGRESS_LABEL")),
          bar(dialog->findChild<CTextProgressCtrl*>("IDC_PROGRESS_BAR")),
          stop(dialog->findChild<CPngButton*>("IDC_STOP")) {}
    CProgressDlg* dialog;
    QLabel* label;
    CTextProgressCtrl* bar;
    CPngButton* stop;
};

// Runs `action` once, on the GUI thread, when the bar of the window's progress dialog moves
// to a position that `when` accepts, given the label shown then. The worker that moved it
// waits for the hand-over meanwhile, so it reads no further until `action` has returned.
class ProgressHook {
public:
    ProgressHook(CMainDlg& dlg, std::function<bool(const QString& label, int position)> when,
                 std::function<void()> action)
        : m_progress(dlg) {
        m_connection = QObject::connect(m_progress.bar, &QProgressBar::valueChanged,
                                        [this, when, action](int position) {
                                            if (fired || !when(m_progress.label->text(), position))
                                                return;
                                            fired = true;
                                            action();
                                        });
    }
    ~ProgressHook() { QObject::disconnect(m_connection); }
    bool fired = false;

private:
    Progress m_progress;
    QMetaObject::Connection m_connection;
};
