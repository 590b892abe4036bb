// A shown grid of known geometry and colours for the widget tests: columns 50 pixels wide,
// rows 20 high, no text, plain colours, so pixels can be read back at known places.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <ostream>

#include "grid/GridCtrl.h"
#include "grid/QtConversions.h"

// Rectangles in failure messages as x, y, width x height.
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace gridtest {

constexpr COLORREF kNormalBack = Rgb(255, 255, 255);
constexpr COLORREF kFixedRowBack = Rgb(200, 200, 200);
constexpr COLORREF kFixedColumnBack = Rgb(190, 190, 210);
constexpr COLORREF kFixedBothBack = Rgb(180, 210, 180);
constexpr COLORREF kLines = Rgb(0, 0, 255);
constexpr COLORREF kSelectionBack = Rgb(240, 92, 92);
constexpr COLORREF kSelectionText = Rgb(255, 255, 250);
const QColor kDarkShadow(10, 20, 30);
const QColor kButtonHighlight(230, 240, 250);

inline QColor Colour(COLORREF colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

class GridWidgetTest : public ::testing::Test {
protected:
    // rows x columns with the given fixed counts, in a viewport of about width x height.
    void MakeGrid(int rows, int columns, int fixedRows, int fixedColumns, int width = 400,
                  int height = 300) {
        grid.reset();
        cells = std::make_unique<CellStore>();
        grid = std::make_unique<CGridCtrl>(*cells);
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Shadow, kDarkShadow);
        palette.setColor(QPalette::Light, kButtonHighlight);
        grid->setPalette(palette);
        {
            auto table = grid->Cells().Write();
            table->SetDefaultColumnWidth(50);
            table->SetDefaultRowHeight(20);
            table->SetColumnCount(columns);
            table->SetRowCount(rows);
            table->SetFixedRowCount(fixedRows);
            table->SetFixedColumnCount(fixedColumns);
            LogFont font;
            font.SetFaceName("DejaVu Sans");
            font.height = -11;
            for (int kind = 0; kind < kDefaultCellKinds; ++kind)
                table->SetDefaultCellFont(static_cast<DefaultCellKind>(kind), font);
            table->SetDefaultCellBackColour(DefaultCellKind::Normal, kNormalBack);
            table->SetDefaultCellTextColour(DefaultCellKind::Normal, Rgb(0, 0, 0));
            table->SetDefaultCellBackColour(DefaultCellKind::FixedRow, kFixedRowBack);
            table->SetDefaultCellBackColour(DefaultCellKind::FixedColumn, kFixedColumnBack);
            table->SetDefaultCellBackColour(DefaultCellKind::FixedBoth, kFixedBothBack);
            table->SetGridLineColour(kLines);
            table->SetSelectionBackColour(kSelectionBack);
            table->SetSelectionTextColour(kSelectionText);
        }
        grid->resize(width, height);
        grid->show();
        QApplication::processEvents();
    }

    QImage Pixels() { return grid->viewport()->grab().toImage(); }
    QColor PixelAt(int x, int y) { return Pixels().pixelColor(x, y); }

    std::unique_ptr<CellStore> cells;  // what the grid shows; outlives it
    std::unique_ptr<CGridCtrl> grid;
};

}  // namespace gridtest
