// The content check in the real main window on the offscreen platform, on a loaded log:
//  - from the Check command until the job has ended (rows checked and coloured, the grid
//    repainted, the summary answered at once), the first run and again;
//  - how often the grid painted meanwhile, and the longest the GUI thread's event loop was
//    kept from running (what the user would feel as the window not answering);
//  - how soon Stop ends the check, pressed at 50 %;
//  - the process's resident memory after the load and after the first check, against the
//    file's size.
//   bench_check_window [FILE.adi] [runs (default 3)]   (without FILE: a generated 1M-QSO log)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WindowBench.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "resource.h"
#include "ui/PngButton.h"

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Figures {
    qint64 ended = -1;      // ms from the command to the end of the job
    qint64 lastShown = -1;  // ms until the bar showed 99
    qint64 longestGap = 0;  // ms, the longest the event loop did not run
    int paints = 0;
    qint64 stopGone = -1;   // ms from the press on Stop until the dialog was gone
    qint64 stopEnded = -1;  // ms from the press until the job had ended
    QString summary;
};

// Runs the check once; with `stopAt` below 100, presses Stop once the bar shows it.
Figures Check(CMainDlg& dlg, int stopAt = 100) {
    auto* dialog = dlg.findChild<CProgressDlg*>("IDD_PROGRESS");
    auto* bar = dialog->findChild<CTextProgressCtrl*>("IDC_PROGRESS_BAR");
    auto* stop = dialog->findChild<CPngButton*>("IDC_STOP");
    Figures f;
    QElapsedTimer clock;
    qint64 pressed = -1;
    const auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int position) {
        if (position == 99 && f.lastShown < 0)
            f.lastShown = clock.elapsed();
        if (position >= stopAt && pressed < 0) {
            pressed = clock.elapsed();
            QTest::mouseClick(stop, Qt::LeftButton);
            if (!dialog->isVisible())
                f.stopGone = clock.elapsed() - pressed;
        }
    });
    PaintCounter painted(dlg.Grid().viewport());
    QTimer beat;  // how regularly the event loop runs during the job
    beat.setInterval(1);
    qint64 lastBeat = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (dlg.IsJobRunning())
            f.longestGap = std::max(f.longestGap, now - lastBeat);
        lastBeat = now;
        if (f.ended < 0 && !dlg.IsJobRunning())
            f.ended = now;
    });
    CMessageBox::Reset();
    for (int i = 0; i < 3; ++i)
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
    beat.start();
    clock.start();
    dlg.OnCommand(ID_ADIF_CHECK);  // returns when the dialog has ended
    while (dlg.IsJobRunning())
        QApplication::processEvents();
    if (f.ended < 0)
        f.ended = clock.elapsed();
    if (pressed >= 0)
        f.stopEnded = f.ended - pressed;
    f.paints = painted.paints;
    QObject::disconnect(connection);
    if (!CMessageBox::Records().empty())
        f.summary = CMessageBox::Records()[0].text.split('\n').last();
    return f;
}

// The resident memory of this process in bytes (VmRSS), 0 where the system does not tell.
std::uint64_t ResidentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toULongLong() * 1024;
    return 0;
}

void PrintResident(const char* when, std::uint64_t fileBytes) {
    const std::uint64_t resident = ResidentBytes();
    std::printf("resident after %s: %.1f MB = %.2f x the file\n", when, resident / 1e6,
                fileBytes ? static_cast<double>(resident) / static_cast<double>(fileBytes) : 0.0);
}

void Print(const char* what, const Figures& f) {
    std::printf(
        "%s: job ended after %lld ms (bar at 99 %% after %lld ms); %d paints meanwhile; "
        "event loop kept waiting at most %lld ms; \"%s\"\n",
        what, static_cast<long long>(f.ended), static_cast<long long>(f.lastShown), f.paints,
        static_cast<long long>(f.longestGap), f.summary.toUtf8().constData());
    if (f.stopEnded >= 0)
        std::printf(
            "  stop at 50 %%: dialog gone %lld ms after the press, job ended %lld ms "
            "after it\n",
            static_cast<long long>(f.stopGone), static_cast<long long>(f.stopEnded));
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;  // settings and data of this run only
    UseOffscreenAndOwnSettings(home);
    QApplication app(argc, argv);

    const std::string path = LogOrGenerated(argc > 1 ? argv[1] : nullptr, home);
    if (path.empty()) return 1;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    CMainDlg dlg({"tallyscope", path});
    if (!ShowLoadedWindow(dlg)) return 1;
    std::printf("%s: %d QSOs, %d columns\n", path.c_str(), dlg.Grid().GetRowCount() - 1,
                dlg.Grid().GetColumnCount());
    const std::uint64_t fileBytes = static_cast<std::uint64_t>(QFileInfo(QString::fromStdString(path)).size());
    PrintResident("the load", fileBytes);
    for (int run = 0; run < runs; ++run) {
        Print(run == 0 ? "first check" : "check again", Check(dlg));
        if (run == 0) PrintResident("the first check", fileBytes);
    }
    for (int run = 0; run < runs; ++run)
        Print("check stopped", Check(dlg, 50));
    return 0;
}
