// The grid's daily work in the real main window on the offscreen platform, on a loaded log:
//  - copying every cell (Ctrl+A, then Ctrl+C and Ctrl+Shift+C): from the key until the
//    clipboard holds both texts, and when the progress dialog showed;
//  - the filter bar: filters typed a key at a time, as fast as a quick typist, with the time
//    each key held the GUI thread, the longest the event loop was kept from running while
//    the rows were found and shown, and the time from the last key until the grid showed the
//    filter's rows.
// With a floor program (one pass that counts "<EOR>" markers, such as the shared floor_eor),
// its time on the same file in the same run is printed beside, and each figure as a ratio.
//   bench_grid_work_window [FILE.adi] [FLOOR] [runs (default 3)]
//   (without FILE: a generated 1M-QSO log; without FLOOR: tallyscope-count-eor)
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WindowBench.h"
#include "app/MainDlg.h"

namespace {

// The wall-clock time of the fastest of three runs of `command`, in ms.
double BestRunMs(const std::string& command) {
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            return -1;
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// Stamps the first showing of a progress dialog.
class ProgressWatch : public QObject {
public:
    ProgressWatch(const QElapsedTimer& clock) : m_clock(clock) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    qint64 shownAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && shownAt < 0 && qobject_cast<QProgressDialog*>(watched))
            shownAt = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

void Copy(CMainDlg& dlg, Qt::KeyboardModifiers modifiers, const char* what, double floorMs) {
    CGridCtrl& grid = dlg.Grid();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    QElapsedTimer clock;
    ProgressWatch watch(clock);
    clock.start();
    QTest::keyClick(&grid, Qt::Key_C, modifiers);  // returns when the copy is done
    const qint64 ms = clock.elapsed();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const qsizetype text = data ? data->text().size() : 0;
    const qsizetype html = data ? data->data("text/html").size() : 0;
    std::printf("%s: %lld ms (%.2f x floor), progress shown after %lld ms; text %.1f M chars, "
                "HTML %.1f MB\n",
                what, static_cast<long long>(ms), floorMs > 0 ? ms / floorMs : 0.0,
                static_cast<long long>(watch.shownAt), text / 1e6, html / 1e6);
}

// Types `filter` into the filter bar a key each `keyMs`, then waits for its rows.
void Type(CMainDlg& dlg, const QString& filter, int keyMs, double floorMs) {
    QLineEdit& box = dlg.FilterBar().TextBox();
    // From every row, as after a load.
    box.clear();
    while (dlg.IsNarrowing() || !dlg.RowFilterText().empty())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    QElapsedTimer clock;
    qint64 lastBeat = 0, longestGap = 0, longestKey = 0, lastKey = 0;
    QTimer beat;  // how regularly the event loop runs
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });
    clock.start();
    beat.start();
    for (const QChar c : filter) {
        if (c != filter.front()) {  // the typist's pause before the key
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < keyMs)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        }
        const qint64 before = clock.elapsed();
        QTest::keyClicks(&box, QString(c));
        lastKey = clock.elapsed();
        longestKey = std::max(longestKey, lastKey - before);
        longestGap = std::max(longestGap, lastKey - lastBeat);
        lastBeat = lastKey;
    }
    while (dlg.IsNarrowing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    const qint64 shown = clock.elapsed() - lastKey;
    beat.stop();
    const QString refusal = dlg.FilterBar().Refusal();
    std::printf("\"%s\" typed a key each %d ms: shown %lld ms after the last key (%.2f x floor); "
                "a key held the GUI thread at most %lld ms, the event loop waited at most %lld ms; "
                "%s\n",
                filter.toUtf8().constData(), keyMs, static_cast<long long>(shown),
                floorMs > 0 ? shown / floorMs : 0.0, static_cast<long long>(longestKey),
                static_cast<long long>(longestGap),
                refusal.isEmpty() ? dlg.StatusText().trimmed().toUtf8().constData()
                                  : ("refused: " + refusal).toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;  // settings and data of this run only
    UseOffscreenAndOwnSettings(home);
    QApplication app(argc, argv);

    const std::string path = LogOrGenerated(argc > 1 ? argv[1] : nullptr, home);
    if (path.empty()) return 1;
    const std::string floor = argc > 2 ? argv[2] : TALLYSCOPE_COUNT_EOR;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const double floorMs = BestRunMs("'" + floor + "' '" + path + "' > /dev/null");
    CMainDlg dlg({"tallyscope", path});
    if (!ShowLoadedWindow(dlg)) return 1;
    std::printf("%s: %d QSOs, %d columns; floor %.0f ms\n", path.c_str(),
                dlg.Grid().GetRowCount() - 1, dlg.Grid().GetColumnCount(), floorMs);
    for (int run = 0; run < runs; ++run) {
        Copy(dlg, Qt::ControlModifier, "copy all", floorMs);
        Copy(dlg, Qt::ControlModifier | Qt::ShiftModifier, "copy all with the names", floorMs);
    }
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&dlg.Grid(), Qt::Key_L, Qt::ControlModifier);
    for (int run = 0; run < runs; ++run)
        for (const char* filter : {"dl1", "CALL=K1*", "BAND=20M", "QSO_DATE>=20200101",
                                   "BAND=20M MODE!=FT8 k"})
            Type(dlg, filter, 120, floorMs);
    return 0;
}
