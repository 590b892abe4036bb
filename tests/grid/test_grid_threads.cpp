// The grid paints while a job on another thread writes cells, changes the shape and sizes
// the columns through the store, as a load or a check does; once the job is over the grid
// shows what the job left. Run again under ThreadSanitizer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <atomic>
#include <string>
#include <thread>

#include "grid/GridCtrl.h"
#include "grid/GridPainter.h"
#include "grid/QtConversions.h"

// Qt's own locking is hidden from ThreadSanitizer by ../qt_tsan_suppressions.cpp. So that our
// code stays checked, the worker below runs no Qt frame under our code, and the test paints
// from its own body, not from inside the event loop.

namespace {

constexpr COLORREF kMarked = Rgb(0, 160, 90);

// A load: shape, fill row by row, size the columns, add the numbered first column.
void LoadOnce(CellStore& cells, IGrid& grid, int round) {
    const int columns = 3 + round % 4;
    const int rows = 40 + (round * 97) % 600;
    {
        auto table = cells.Write();
        table->DeleteNonFixedRows();
        table->SetFixedColumnCount(0);
        table->SetColumnCount(columns);
        table->SetRowCount(rows);
        table->SetFixedRowCount(1);
        for (int c = 0; c < columns; ++c) table->SetItemText(0, c, "FIELD" + std::to_string(c));
    }
    for (int r = 1; r < rows; ++r) {
        auto table = cells.Write();  // a row at a time, as the jobs write
        for (int c = 0; c < columns; ++c)
            table->SetItemText(r, c, std::string(1 + (r * c + round) % 17, 'a' + c));
        if (r % 5 == 0) table->SetItemBkColour(r, 1, kMarked);
    }
    grid.AutoSizeColumns(GVS_BOTH);
    grid.ExpandColumnsToFit(true);
    {
        auto table = cells.Write();
        table->InsertColumn("Line", DT_SINGLELINE | DT_VCENTER, 0);
        table->SetFixedColumnCount(1);
        for (int r = 1; r < table->GetRowCount(); ++r) table->SetItemText(r, 0, std::to_string(r));
    }
    grid.AutoSizeColumn(0, GVS_BOTH, true);
}

TEST(GridThreads, PaintsWhileAJobWritesAndShowsWhatTheJobLeft) {
    CellStore cells;
    CGridCtrl grid(cells);
    grid.resize(300, 200);  // small images: Qt converts them without its thread pool
    grid.show();
    QApplication::processEvents();

    std::atomic<bool> done{false};
    // The job starts once the first frame is painted: on a busy machine it could otherwise end
    // before the test body paints at all.
    std::atomic<bool> painting{false};
    std::thread job([&] {
        while (!painting) std::this_thread::yield();
        IGrid& shared = grid;
        for (int round = 0; round < 30; ++round) {
            shared.SetRedraw(round % 2 == 0, false);
            LoadOnce(cells, shared, round);
            if (round % 3 == 0)
                shared.SetRedraw(true, true);
            else
                grid.ResetScrollBars();
        }
        shared.SetRedraw(true, true);
        done = true;
    });

    // The painting of the widget, from the test body, and the widget's own paint events.
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    GridFonts fonts;
    GridPaintState state;
    state.background = Qt::gray;
    int frame = 0;
    while (!done) {
        {
            QPainter painter(&canvas);
            auto table = grid.Cells().Read();
            fonts.Update(*table);
            const ShownTable shown(*table);
            const GridLayout layout(shown, canvas.size(), 1 + frame % 50, frame % 40,
                                    fonts.MinRowHeight());
            PaintGrid(painter, shown, layout, fonts, state);
        }
        grid.SetSelectedRange(1, 0, 3, 2);  // rows 1 to 3, as far as they exist now
        EXPECT_LE(grid.GetSelectedText().count(QLatin1Char('\n')), 2);
        grid.verticalScrollBar()->setValue((frame * 13) %
                                           (grid.verticalScrollBar()->maximum() + 1));
        grid.viewport()->repaint();
        QApplication::processEvents();
        ++frame;
        painting = true;
    }
    job.join();
    QApplication::processEvents();

    // The last load's table, at its top, painted in its colours.
    grid.verticalScrollBar()->setValue(0);
    grid.horizontalScrollBar()->setValue(0);
    EXPECT_EQ(grid.GetItemText(0, 0), "Line");
    EXPECT_EQ(grid.GetItemText(5, 0), "5");
    const COLORREF normalBack =
        grid.Cells().Read()->GetDefaultCell(DefaultCellKind::Normal).backColour;
    const QRect marked = grid.GetCellRect(5, 2);
    const QRect plain = grid.GetCellRect(4, 2);
    ASSERT_FALSE(marked.isNull());
    const QImage image = grid.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(marked.left() + 1, marked.bottom() - 2), QColorFromRef(kMarked));
    EXPECT_EQ(image.pixelColor(plain.left() + 1, plain.bottom() - 2), QColorFromRef(normalBack));
    EXPECT_GT(frame, 0);
}

}  // namespace
