// Watching the main window's jobs from a widget test: the window started as a user starts it,
// how often a widget shows, the progress dialog's controls, an action run when the bar reaches
// a position, the toolbar's buttons.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainDlg.h"
#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "ui/PngButton.h"

// Makes `dlg` the window of a program started with `log` on its command line (none when
// empty): created (the log loaded), shown by the platform, exposed and active.
inline void StartMainWindow(std::unique_ptr<CMainDlg>& dlg, const std::string& log) {
    std::vector<std::string> arguments{"tallyscope"};
    if (!log.empty())
        arguments.push_back(log);
    dlg = std::make_unique<CMainDlg>(arguments);
    ASSERT_TRUE(dlg->Create());
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dlg.get(); }));
}

// Counts how often a widget is shown, and runs `onShow` (when set) as it is being shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    std::function<void()> onShow;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++count;
            if (onShow)
                onShow();
        }
        return false;
    }
};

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
// to a position that `when` accepts, given the label shown then. While the hook lives, each
// report holds the job until the dialog has shown it (CProgressDlg::SetReportsHoldTheJob):
// every thread of the job waits at its next look at the Stop, so the job gets no further than
// the report `when` is shown until `action` has returned, also when it reported before the
// dialog was up, and also when its parts are read on several threads while one reports.
// `holding` false leaves the job running free, for a test that waits for the job itself.
class ProgressHook {
public:
    ProgressHook(CMainDlg& dlg, std::function<bool(const QString& label, int position)> when,
                 std::function<void()> action, bool holding = true)
        : m_progress(dlg) {
        m_progress.dialog->SetReportsHoldTheJob(holding);
        m_connection = QObject::connect(m_progress.bar, &QProgressBar::valueChanged,
                                        [this, when, action](int position) {
                                            if (fired || !when(m_progress.label->text(), position))
                                                return;
                                            fired = true;
                                            action();
                                        });
    }
    ~ProgressHook() {
        QObject::disconnect(m_connection);
        m_progress.dialog->SetReportsHoldTheJob(false);
    }
    bool fired = false;

private:
    Progress m_progress;
    QMetaObject::Connection m_connection;
};

// Runs `attempt` until it meets the moment it needs, at most `tries` times; fails the test when
// it never does. For a job whose threads ask for the Stop while they hold the table, where a
// ProgressHook cannot hold them, so that a quick job may pass the moment before its progress
// dialog is up on a loaded machine: `attempt` makes its own window and returns false, judging
// nothing, when its hook did not fire; when it fired, its expectations are as strict as ever.
inline void UntilTheMomentComes(int tries, const std::function<bool()>& attempt) {
    for (int i = 0; i < tries; ++i)
        if (attempt())
            return;
    ADD_FAILURE() << "the job never showed the moment in " << tries << " tries";
}

// The toolbar button of a command.
inline QAction* Button(CMainDlg& dlg, int id) {
    for (QAction* action : dlg.ToolBar().actions())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}
