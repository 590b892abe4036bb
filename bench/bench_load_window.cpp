// End to end in the real main window on the offscreen platform:
//  - from the load command until the grid has painted a generated log (load, line numbers,
//    column fitting, first paint), with the labels and bar positions the progress dialog
//    showed meanwhile;
//  - how soon Stop ends a load, pressed in the first and in the second pass.
//   bench_load_window [QSOs (default 1000000)] [runs (default 3)] [LOG]
// With LOG (a log of QSOs records, such as one of the shared generator's), that log is loaded
// instead of one generated here.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainDlg.h"
#include "app/ProgressDlg.h"
#include "app/TextProgressCtrl.h"
#include "ui/PngButton.h"

namespace {

// Stamps the end of the first paint of a widget that `when` accepts.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, const QElapsedTimer& clock, std::function<bool()> when)
        : m_clock(clock), m_when(std::move(when)) {
        widget->installEventFilter(this);
    }
    qint64 paintedAt = -1;  // ms, -1 before

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || paintedAt >= 0 || !m_when())
            return false;
        object->removeEventFilter(this);
        object->event(event);  // paint now, so that the stamp includes the painting
        paintedAt = m_clock.elapsed();
        return true;
    }

private:
    const QElapsedTimer& m_clock;
    std::function<bool()> m_when;
};

// The main window, shown, with its progress dialog's controls.
struct Window {
    Window() {
        dlg.Create();
        dlg.show();
        exposed = QTest::qWaitForWindowExposed(&dlg);
        dialog = dlg.findChild<CProgressDlg*>("IDD_PROGRESS");
        label = dialog->findChild<QLabel*>("IDC_PROGRESS_LABEL");
        bar = dialog->findChild<CTextProgressCtrl*>("IDC_PROGRESS_BAR");
        stop = dialog->findChild<CPngButton*>("IDC_STOP");
    }
    CMainDlg dlg{{"tallyscope"}};
    bool exposed;
    CProgressDlg* dialog;
    QLabel* label;
    CTextProgressCtrl* bar;
    CPngButton* stop;
};

// Waits, in steps of a millisecond, until the window's load has ended; when it ended (ms).
qint64 WaitForTheLoad(Window& w, const QElapsedTimer& clock) {
    while (w.dlg.IsLoadRunning()) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return clock.elapsed();
}

struct LoadFigures {
    qint64 painted = -1;  // first paint of the whole log
    qint64 jobEnded = -1;
    std::vector<QString> labels;
    std::vector<int> positions;  // per pass, the bar positions shown
    bool ok = false;
};

LoadFigures LoadAndPaint(const std::string& path, int qsos) {
    Window w;
    LoadFigures f;
    const auto noteLabel = [&] {
        if (w.dialog->isVisible() && (f.labels.empty() || f.labels.back() != w.label->text()))
            f.labels.push_back(w.label->text());
    };
    QObject::connect(w.bar, &QProgressBar::valueChanged, [&](int position) {
        noteLabel();
        f.positions.push_back(position);
    });
    QTimer poll;  // labels set without a bar move (the last one)
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, noteLabel);
    QElapsedTimer clock;
    PaintWatch watch(w.dlg.Grid().viewport(), clock, [&] {
        if (!w.dlg.IsLogLoaded() || w.dlg.Grid().GetRowCount() != qsos + 1)
            return false;
        return w.dlg.Grid().GetItemText(qsos, 0) == std::to_string(qsos);
    });
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (f.jobEnded < 0 && !w.dlg.IsLoadRunning())
            f.jobEnded = clock.elapsed();
    });
    poll.start();
    clock.start();
    w.dlg.StartLoad(path);  // returns when the end-of-job timer ends the dialog
    const bool painted = QTest::qWaitFor([&] { return watch.paintedAt >= 0; }, 10000);
    f.painted = watch.paintedAt;
    f.ok = w.exposed && painted && w.dlg.IsLogLoaded() && w.dlg.Grid().GetFixedColumnCount() == 1;
    return f;
}

struct StopFigures {
    qint64 pressed = -1;
    qint64 dialogGone = -1;
    qint64 jobEnded = -1;
    bool grid = false;  // the grid holds what a stop in that pass leaves
};

// Presses Stop once the bar shows `percent` under `passLabel`.
StopFigures StopAt(const std::string& path, int qsos, const QString& passLabel, int percent) {
    Window w;
    StopFigures f;
    QElapsedTimer clock;
    QObject::connect(w.bar, &QProgressBar::valueChanged, [&](int position) {
        if (f.pressed >= 0 || position < percent || w.label->text() != passLabel)
            return;
        f.pressed = clock.elapsed();
        QTest::mouseClick(w.stop, Qt::LeftButton);
        if (!w.dialog->isVisible())
            f.dialogGone = clock.elapsed();
    });
    clock.start();
    w.dlg.StartLoad(path);
    f.jobEnded = WaitForTheLoad(w, clock);
    const int rows = w.dlg.Grid().GetRowCount();
    f.grid = passLabel == "Reading file ..."
                 ? rows == qsos + 1 && w.dlg.Grid().GetItemText(qsos, 1).empty()
                 : rows == 26 && !w.dlg.IsLogLoaded();
    return f;
}

void PrintLoad(const LoadFigures& f) {
    std::string labels;
    for (const QString& label : f.labels)
        labels += (labels.empty() ? "" : " | ") + label.toStdString();
    int passes = 1, moves = 0, last = 0, highest = 0;
    bool advances = true;
    for (int position : f.positions) {
        if (position == 0 && last > 0)
            ++passes;  // the second pass starts from 0
        else if (position < last)
            advances = false;
        last = position;
        highest = std::max(highest, position);
        ++moves;
    }
    std::printf(
        "load and paint: %lld ms (job ended at %lld ms)%s\n"
        "  labels: %s\n"
        "  bar: %d moves in %d passes, up to %d%%, %s\n",
        static_cast<long long>(f.painted), static_cast<long long>(f.jobEnded),
        f.ok ? "" : "  [NOT LOADED]", labels.c_str(), moves, passes, highest,
        advances ? "only forward within a pass" : "MOVED BACK");
}

void PrintStop(const char* pass, const StopFigures& f) {
    std::printf("stop in the %s: dialog gone %lld ms after the press, load ended after %lld ms%s\n",
                pass, static_cast<long long>(f.dialogGone - f.pressed),
                static_cast<long long>(f.jobEnded - f.pressed), f.grid ? "" : "  [GRID WRONG]");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data of this run only.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    QApplication app(argc, argv);

    const int qsos = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string path = QFile::encodeName(home.filePath("log.adi")).toStdString();
    if (argc > 3) {
        path = argv[3];
    } else {
        const std::string command =
            std::string(TALLYSCOPE_GENLOG) + " " + std::to_string(qsos) + " > '" + path + "'";
        if (qsos <= 0 || std::system(command.c_str()) != 0)
            return 1;
    }
    std::printf("%d QSOs, %lld bytes\n", qsos,
                static_cast<long long>(QFile(QFile::decodeName(path.c_str())).size()));

    for (int run = 0; run < runs; ++run)
        PrintLoad(LoadAndPaint(path, qsos));
    for (int run = 0; run < runs; ++run) {
        PrintStop("first pass", StopAt(path, qsos, "Collecting tags ...", 50));
        PrintStop("second pass", StopAt(path, qsos, "Reading file ...", 50));
    }
    return 0;
}
