// The problems panel in the real main window on the offscreen platform, on a loaded log:
//  - Validate from the command until the job has ended, and the longest the GUI thread's event
//    loop was kept from running meanwhile (the panel is filled on the GUI thread at the end);
//  - the panel filled with the document's problems and painted, on its own;
//  - F8 and Shift+F8 from the grid (each press until the cell is selected and painted), the
//    first after a sort of the grid (the walk is made again), and a click in the panel;
//  - "only rows with problems" on and off (Ctrl+Shift+E until the grid has painted);
//  - the panel scrolled by a page; sorted by message and by rule, until the rows change, and
//    the longest the painting is kept waiting meanwhile (the order is made off the GUI thread).
//   bench_problems_window [FILE.adi] [presses (default 200)]   (without FILE: a generated
//   1M-QSO log)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "WindowBench.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProblemsPanel.h"
#include "resource.h"

namespace {

// Milliseconds with a tenth.
double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

struct Spread {
    double median = 0, worst = 0;
};

Spread SpreadOf(std::vector<qint64> ns) {
    if (ns.empty()) return {};
    std::sort(ns.begin(), ns.end());
    return {Ms(ns[ns.size() / 2]), Ms(ns.back())};
}

// The time `action` takes, with the painting it asks for done.
template <class Action>
qint64 Timed(QWidget& painted, Action action) {
    QElapsedTimer clock;
    clock.start();
    action();
    painted.repaint();
    QApplication::processEvents();
    return clock.nsecsElapsed();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;  // settings and data of this run only
    UseOffscreenAndOwnSettings(home);
    QApplication app(argc, argv);

    const std::string path = LogOrGenerated(argc > 1 ? argv[1] : nullptr, home);
    if (path.empty()) return 1;
    const int presses = argc > 2 ? std::atoi(argv[2]) : 200;
    CMainDlg dlg({"tallyscope", path});
    if (!ShowLoadedWindow(dlg)) return 1;
    CGridCtrl& grid = dlg.Grid();
    CProblemsPanel& panel = dlg.ProblemsPanel();
    std::printf("%s: %d QSOs, %d columns\n", path.c_str(), grid.GetRowCount() - 1, grid.GetColumnCount());

    // Validate, with a beat that sees how long the event loop is kept from running.
    QElapsedTimer clock;
    qint64 lastBeat = 0, longestGap = 0, ended = -1;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (dlg.IsJobRunning()) longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
        if (ended < 0 && !dlg.IsJobRunning()) ended = now;
    });
    CMessageBox::Reset();
    beat.start();
    clock.start();
    dlg.OnCommand(ID_ADIF_VALIDATE);
    while (dlg.IsJobRunning()) QApplication::processEvents();
    if (ended < 0) ended = clock.elapsed();
    beat.stop();
    const std::size_t problems = dlg.Document().Problems() ? dlg.Document().Problems()->Count() : 0;
    std::printf("validate: job ended after %lld ms, %zu problems (%s); event loop kept waiting at most %lld ms\n",
                static_cast<long long>(ended), problems, panel.Title().toUtf8().constData(),
                static_cast<long long>(longestGap));
    if (problems == 0) return 0;

    // The panel filled anew from the document's problems, as at the end of the job.
    std::vector<qint64> fills;
    for (int i = 0; i < 5; ++i)
        fills.push_back(Timed(panel, [&] { panel.SetProblems(dlg.Document().Problems()); }));
    const Spread fill = SpreadOf(fills);
    std::printf("panel filled and painted: median %.1f ms, worst %.1f ms\n", fill.median, fill.worst);

    // F8 and Shift+F8 from the grid.
    grid.setFocus();
    dlg.activateWindow();
    QApplication::processEvents();
    const auto walk = [&](Qt::KeyboardModifiers modifiers) {
        std::vector<qint64> times;
        for (int i = 0; i < presses; ++i)
            times.push_back(Timed(*grid.viewport(), [&] { QTest::keyClick(&grid, Qt::Key_F8, modifiers); }));
        return SpreadOf(times);
    };
    const qint64 firstF8 = Timed(*grid.viewport(), [&] { QTest::keyClick(&grid, Qt::Key_F8); });
    const Spread next = walk(Qt::NoModifier);
    const Spread previous = walk(Qt::ShiftModifier);
    std::printf("F8: first %.1f ms, then median %.1f ms, worst %.1f ms; Shift+F8 median %.1f ms, worst %.1f ms (%s)\n",
                Ms(firstF8), next.median, next.worst, previous.median, previous.worst,
                dlg.StatusText().toUtf8().constData());

    // A click on a header sorts the grid; the first F8 after it makes the walk again.
    const QRect header = grid.GetCellRect(0, grid.GetFocusCell().column);
    const std::string firstBefore = grid.GetItemText(1, 0);
    const qint64 sort = Timed(*grid.viewport(), [&] {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, header.center());
    });
    const qint64 afterSort = Timed(*grid.viewport(), [&] { QTest::keyClick(&grid, Qt::Key_F8); });
    const Spread sorted = walk(Qt::NoModifier);
    std::printf("grid sorted by a click on a header in %.1f ms (row 1 was line %s, is line %s); F8 after it: "
                "first %.1f ms, then median %.1f ms, worst %.1f ms\n",
                Ms(sort), firstBefore.c_str(), grid.GetItemText(1, 0).c_str(), Ms(afterSort), sorted.median,
                sorted.worst);

    // A click in the panel goes to its problem.
    std::vector<qint64> clicks;
    CProblemsView& view = panel.View();
    for (int i = 0; i < 20; ++i) {
        const QRect row = view.visualRect(panel.Model().index(view.rowAt(10 + i * 5), 1));
        clicks.push_back(Timed(*grid.viewport(), [&] {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        }));
    }
    const Spread click = SpreadOf(clicks);
    std::printf("a click in the panel: median %.1f ms, worst %.1f ms\n", click.median, click.worst);

    // Only rows with problems, on and off: the rows are found off the GUI thread, and the
    // time runs until they are shown and painted; the beat sees the event loop meanwhile.
    const auto toggle = [&](qint64& gap) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        gap = 0;
        QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        gap = clock.elapsed();
        last = gap;
        while (dlg.IsNarrowing()) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            gap = std::max(gap, clock.elapsed() - last);
            last = clock.elapsed();
        }
        grid.viewport()->repaint();
        QApplication::processEvents();
        return clock.nsecsElapsed();
    };
    for (int i = 0; i < 3; ++i) {
        qint64 onGap = 0, offGap = 0;
        const qint64 on = toggle(onGap);
        const std::string shown = dlg.StatusText().toStdString();
        const qint64 f8 = Timed(*grid.viewport(), [&] { QTest::keyClick(&grid, Qt::Key_F8); });
        const qint64 off = toggle(offGap);
        std::printf("only rows with problems: on %.1f ms (%s; event loop kept waiting at most %lld ms), F8 within "
                    "%.1f ms, off %.1f ms (at most %lld ms)\n",
                    Ms(on), shown.c_str(), static_cast<long long>(onGap), Ms(f8), Ms(off),
                    static_cast<long long>(offGap));
    }

    // The panel scrolled by pages, and sorted by message (every message made once).
    std::vector<qint64> pages;
    for (int i = 0; i < 50; ++i)
        pages.push_back(Timed(*view.viewport(), [&] {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() +
                                               view.verticalScrollBar()->pageStep() * 997);
        }));
    const Spread page = SpreadOf(pages);
    std::printf("panel scrolled: median %.1f ms, worst %.1f ms a jump\n", page.median, page.worst);
    // Sorted by message and by rule: the order is made off the GUI thread; how long until the
    // rows change, and the longest the event loop (the painting) is kept waiting meanwhile.
    CProblemsModel& model = panel.Model();
    const auto sortBy = [&](int column) {
        QElapsedTimer since;
        qint64 last = 0, gap = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = since.nsecsElapsed();
            gap = std::max(gap, now - last);
            last = now;
            view.viewport()->update();
        });
        tick.start();
        since.start();
        view.sortByColumn(column, Qt::AscendingOrder);
        gap = std::max(gap, since.nsecsElapsed());  // the call itself
        last = since.nsecsElapsed();
        while (model.IsSorting()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        view.viewport()->repaint();
        QApplication::processEvents();
        const qint64 shown = since.nsecsElapsed();
        gap = std::max(gap, shown - last);
        return std::pair<qint64, qint64>(shown, gap);
    };
    const auto [byMessage, messageGap] = sortBy(CProblemsModel::MessageColumn);
    const auto [byRule, ruleGap] = sortBy(CProblemsModel::RuleColumn);
    std::printf("panel sorted by message in %.1f ms (painting kept waiting at most %.1f ms), by rule in %.1f ms "
                "(at most %.1f ms)\n",
                Ms(byMessage), Ms(messageGap), Ms(byRule), Ms(ruleGap));
    return 0;
}
