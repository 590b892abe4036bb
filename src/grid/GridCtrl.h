// The grid widget: every table of the program (the QSO grid, the statistics grid, the sample
// grid) is shown by one. It shows a CellStore that it does not own (the log document's, a
// dialog's own) through a row view, the ordered rows of the table it shows (all by default),
// and turns clicks and keys into calls on it.
//
// Rows and columns. The grid's rows are positions of its row view: the table's fixed rows, then
// the rows the view holds; its columns positions of its column view: the fixed columns, then
// the columns shown, in the view's order. Selection, focus cell, the status text's row and
// column numbers, cell rectangles, hit tests and the signals all count in positions;
// TableRowAt(), PositionOfTableRow(), TableColumnAt() and PositionOfTableColumn() turn one into
// the other. While the views show everything in the table's order the two are the same.
//
// Threads. The widget lives on the GUI thread and only ever paints there; jobs change the cells
// from their own thread while it paints. Painting reads the store under its read lock; the
// store tells the widget of every finished write, and the widget takes the news to the GUI
// thread (queued) before it touches scroll bars or repaints. The IGrid operations and the
// sections marked "any thread" may be called from any thread: what needs the screen is queued
// to the GUI thread, the rest works on the store under its lock. Everything else, the row view
// and the view options included, is for the GUI thread.
//
// A job must never hold the store's lock while it waits for the GUI thread, which may be
// waiting for the same lock to paint, and must have ended before its grid is destroyed. The
// store must outlive the grid.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "grid/GridFonts.h"
#include "grid/GridLayout.h"
#include "grid/GridSelection.h"
#include "table/CellStore.h"
#include "table/ColumnView.h"
#include "table/IGrid.h"
#include "table/RowView.h"

class QThread;

// How a grid answers the mouse and shows its cells' tips: options of the view, not of the table.
struct GridFlags {
    bool headerSelection = true;  // pressing a header cell selects its column
    bool fullRowMode = false;     // selections are whole rows
    bool singleRowSelection = false;  // in full-row mode: one row at a time
    bool titleTips = true;  // a clipped cell's whole text as a tooltip
    bool headerSort = false;  // header presses sort (see FieldSort)
    // A header dragged sideways moves its column in the column view; the press then sorts or
    // selects when the button is released without a drag.
    bool columnMoving = false;
};

class CGridCtrl : public QAbstractScrollArea, public IGrid, private ICellStoreObserver {
    Q_OBJECT

public:
    // Shows `cells`, from now until it is destroyed.
    explicit CGridCtrl(CellStore& cells, QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // The store shown (any thread, under its lock).
    CellStore& Cells() { return m_cells; }
    const CellStore& Cells() const { return m_cells; }

    // ---- IGrid (any thread) ---------------------------------------------------------------
    void SetRedraw(bool allowDraw, bool resetScrollBars) override;
    void AutoSizeColumns(int autoSizeStyle) override;
    void AutoSizeColumn(int column, int autoSizeStyle, bool resetScrollBars) override;
    // Fits the columns to the width the grid has on screen, and to the columns it shows: asked
    // for before the grid was first shown, or while its drawing is suspended (a load adds the
    // "Line" column after the reader has fitted), the fit is made once the grid has been shown
    // and draws again, unless AutoSizeColumns comes first.
    void ExpandColumnsToFit(bool includeFixedColumns) override;
    // Recomputes the scroll ranges and repaints, when drawing is allowed.
    void ResetScrollBars();

    // ---- The table's shape and cells: one access to the store each (any thread) -------
    // Rows and cells here are the table's, not the view's.
    int GetRowCount() const { return m_cells.Read()->GetRowCount(); }
    int GetColumnCount() const { return m_cells.Read()->GetColumnCount(); }
    int GetFixedColumnCount() const { return m_cells.Read()->GetFixedColumnCount(); }
    bool SetRowCount(int rows) { return m_cells.Write()->SetRowCount(rows); }
    bool SetColumnCount(int columns) { return m_cells.Write()->SetColumnCount(columns); }
    bool SetFixedRowCount(int rows) { return m_cells.Write()->SetFixedRowCount(rows); }
    bool SetItemText(int row, int column, std::string_view text) {
        return m_cells.Write()->SetItemText(row, column, text);
    }
    std::string GetItemText(int row, int column) const {
        return m_cells.Read()->GetItemText(row, column);
    }

    // ---- Looks: one change of the store each (any thread) ---------------------------------

    void SetDefaultCellFont(DefaultCellKind kind, const LogFont& font) {
        m_cells.Write()->SetDefaultCellFont(kind, font);
    }
    void SetDefaultCellTextColour(DefaultCellKind kind, COLORREF colour) {
        m_cells.Write()->SetDefaultCellTextColour(kind, colour);
    }
    void SetDefaultCellBackColour(DefaultCellKind kind, COLORREF colour) {
        m_cells.Write()->SetDefaultCellBackColour(kind, colour);
    }
    void SetGridLineColour(COLORREF colour) { m_cells.Write()->SetGridLineColour(colour); }
    void SetSelectionBackColour(COLORREF colour) {
        m_cells.Write()->SetSelectionBackColour(colour);
    }
    void SetSelectionTextColour(COLORREF colour) {
        m_cells.Write()->SetSelectionTextColour(colour);
    }
    void SetLineStyle(int style) { m_cells.Write()->SetLineStyle(style); }
    // Clears the partial scroll offset and recomputes the scroll ranges.
    void SetScrollMode(int mode) { m_cells.Write()->SetScrollMode(mode); }

    // Gives the grid the keyboard focus (any thread).
    void SetFocus();
    // Whether Enter moves the focus cell down a row (Shift+Enter up) and stays in the grid;
    // off, Enter goes on to the dialog around it, as its default button (GUI thread).
    void SetEnterMovesFocus(bool on) { m_enterMovesFocus = on; }

    // ---- View options (GUI thread) ---------------------------------------------------------
    const GridFlags& GetFlags() const { return m_flags; }
    void SetHeaderSelection(bool on) { m_flags.headerSelection = on; }
    // A change also clears the selection and the table's sort column.
    void SetFullRowMode(bool on);
    void SetSingleRowSelection(bool on) { m_flags.singleRowSelection = on; }
    void SetTitleTips(bool on) { m_flags.titleTips = on; }
    void SetHeaderSort(bool on) { m_flags.headerSort = on; }
    void SetColumnMoving(bool on) { m_flags.columnMoving = on; }

    // ---- Row view (GUI thread) -------------------------------------------------------------
    // Shows the rows of `view` from now on; the selection and the focus cell go. A view that
    // no longer fits the table (RowView::ShowsRowsOf) gives way to every row, as does any
    // view once rows are taken from the table (a load); a header-press sort keeps the rows
    // shown, in their new order.
    void SetRowView(RowView view);
    const RowView& GetRowView() const { return m_rows; }
    // The table row a position shows, -1 for none; the position that shows a table row, -1
    // for none.
    int TableRowAt(int position) const;
    int PositionOfTableRow(int row) const;
    // The table rows of the selected positions, in the order shown.
    std::vector<int> GetSelectedTableRows() const;

    // ---- Column view (GUI thread) ----------------------------------------------------------
    // Shows the columns of `view` from now on, in its order; the selection and the focus cell
    // go. A view that no longer fits the table (ColumnView::ShowsColumnsOf) gives way to every
    // column, as does any view once rows are taken from the table (a load).
    void SetColumnView(ColumnView view);
    const ColumnView& GetColumnView() const { return m_columns; }
    // The table column a position shows, -1 for none; the position that shows a table
    // column, -1 when it is hidden.
    int TableColumnAt(int position) const;
    int PositionOfTableColumn(int column) const;
    // The table columns shown after the fixed ones, in the order shown.
    std::vector<int> ShownTableColumns() const;
    // Shows or hides a table column (not a fixed one), and moves one before another (-1: to the
    // end): changes of the column view as a user makes them, so ColumnsArranged follows.
    void SetColumnHidden(int column, bool hidden);
    void MoveColumn(int column, int before);

    // ---- Selection (GUI thread; rows are positions) -----------------------------------------
    // Selects the cells of the range (cut to the grid), or, with selectCells false, leaves no
    // cell selected. The focus cell does not move. forceRepaint paints at once.
    void SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn,
                          bool forceRepaint = false, bool selectCells = true);
    CellRange GetSelectedRange() const { return m_selection; }
    long long GetSelectedCount() const { return m_selection.Count(); }
    void ClearSelection();
    // Selects every cell outside the fixed rows and columns.
    void SelectAllCells();
    // (-1, -1) removes the focus cell.
    void SetFocusCell(int row, int column);
    CellId GetFocusCell() const { return m_focus; }
    // Scrolls until the cell is in view.
    void EnsureVisible(int row, int column);
    // The selected cells' texts, tab between cells and line feed between rows.
    QString GetSelectedText() const;
    // Puts the selected cells on the clipboard as tab-separated text and as an HTML table
    // (table/CellsText.h), with the field names first when `withNames`: Ctrl+C and
    // Ctrl+Shift+C. Many rows are copied in blocks while a progress dialog (shown once the copy
    // looks to take more than half a second) says how far it has come and can stop it; a
    // stopped copy leaves the clipboard as it was. False when nothing was copied.
    bool CopySelection(bool withNames);
    // Where a cell is in the viewport; a null rectangle when it is out of view.
    QRect GetCellRect(int row, int column) const;
    // The cell under a viewport point; (-1, -1) outside every cell.
    CellId GetCellFromPoint(QPoint point) const;

signals:
    // After a left click (NM_CLICK) and a right click (NM_RCLICK), with the clicked cell;
    // (-1, -1) outside every cell.
    void NmClick(int row, int column);
    void NmRClick(int row, int column);
    // After every change of the selection or the focus cell, also when a change of the rows
    // or a sort drops them: "   Row: %i  Column: %i  Selected: %i" with the focus cell, or an
    // empty text when there is no focus cell or nothing is selected.
    void SelectionStatusText(const QString& text);
    // A right press on a header cell: the table column under it (-1 for none) and where the
    // press was on the screen, for a menu of the columns.
    void HeaderMenuRequested(int column, const QPoint& globalPos);
    // The user moved, showed or hid a column: the column view changed.
    void ColumnsArranged();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class MouseMode { None, Selecting, Resizing, HeaderPressed, MovingColumn };

    // ---- Store news and scrolling (GridCtrl.cpp) ----
    void OnCellStoreChanged(unsigned changes) override;
    void HandleChanges(unsigned changes);
    void ApplySystemColours();
    void CacheViewportArea();
    void UpdateScrollBars();
    void OnHorizontalAction(int action);
    // The table as this grid shows it: through the row view.
    ShownTable Shown(const CellTable& table) const { return ShownTable(table, m_rows, m_columns); }
    int TopRow(const ShownTable& table) const;
    int XOffset(const ShownTable& table) const;
    // The view's layout, with the fonts first brought up to date with the store's default
    // cells: painting and every geometry question (cell rectangles, hit tests, drag targets,
    // scroll ranges) are answered from it, so none sees the rows of an older font.
    GridLayout CurrentLayout(const ShownTable& table) const;
    // The least height of a shown row in the store's current fonts.
    int CurrentMinRowHeight(const CellTable& table) const;
    // Hidden columns stay hidden unless `keepHidden` is false (a double-click on the divider
    // of a hidden column brings it back fitted).
    void AutoSize(int first, int last, int autoSizeStyle, bool keepHidden);
    void FitColumns(bool includeFixedColumns);
    void FitIfAsked();

    // A left press on a cell of a fixed row (not on a column border, which resizes): sorts by
    // the column when header sorting is on, under the wait cursor, and then clears the
    // selection and the focus cell.
    void OnHeaderCellPress(int row, int column);
    // What a left press on a header cell does (sort, select), once it is not a drag.
    void HeaderPressed(CellId cell);
    // The position a column dragged to `point` would go before, and where its marker goes.
    int ColumnDropTarget(QPoint point, int* markerX) const;

    // ---- Selection, keys, mouse, drops (GridCtrlInput.cpp) ----
    // Repaints and tells the new status text.
    void SelectionChanged();
    void AnnounceSelection();
    // Forgets the selection, the focus cell and the anchor, telling the status text when
    // there was one.
    void DropSelection();
    void StartSelection(CellId cell);
    void ExtendSelection(CellId cell);
    CellRange RangeFor(CellId anchor, CellId cell, const ShownTable& table) const;
    void MoveFocus(int key, Qt::KeyboardModifiers modifiers);
    CellId DragTarget(QPoint point) const;

    CellStore& m_cells;
    QThread* const m_guiThread;
    std::atomic<unsigned> m_pendingChanges{0};
    std::atomic<bool> m_allowDraw{true};
    std::atomic<bool> m_shown{false};  // shown once: the viewport has its size on screen
    // A fit waiting for the grid to be shown and to draw: kNoFit, or its includeFixedColumns.
    static constexpr int kNoFit = -1;
    std::atomic<int> m_askedFit{kNoFit};
    // The viewport without scroll bars and the bars' extents, for fitting from any thread.
    std::atomic<int> m_areaWidth{0}, m_areaHeight{0}, m_barWidth{0}, m_barHeight{0};

    // GUI thread only.
    mutable GridFonts m_fonts;  // follows the store's fonts; see CurrentLayout
    GridFlags m_flags;
    RowView m_rows;  // what the grid shows of the table
    ColumnView m_columns;
    CellRange m_selection;
    CellId m_focus;
    CellId m_anchor;
    bool m_enterMovesFocus = false;
    int m_scrollMode = GRID_SCROLL_SMOOTH;
    int m_shownTopRow = -1;
    int m_shownXOffset = -1;
    MouseMode m_mouseMode = MouseMode::None;
    QPoint m_pressPoint;
    CellId m_pressCell;
    int m_resizeColumn = -1;
    int m_resizeStartWidth = 0;
    int m_columnDropX = -1;  // the marker of a column being dragged, -1 for none
};
