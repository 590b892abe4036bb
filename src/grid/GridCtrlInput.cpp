// The grid's selection, mouse, keyboard, clipboard, refused drops and title tips. Rows here
// are positions of the row view.
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "base/DisplayText.h"
#include "grid/GridCtrl.h"
#include "grid/GridPainter.h"
#include "table/CellsText.h"

namespace {

constexpr int kBorderTolerance = 3;  // pixels either side of a column border that grab it
// A column dragged narrower than this is hidden: narrower, it could be neither read nor told
// apart from the border before it. Its border then drags it back (GridLayout::ColumnBorderAt).
constexpr int kMinDraggedWidth = 2 * kBorderTolerance;

// Cut and paste are clipboard keys too: a grid that cannot edit takes them and does nothing,
// so that they never reach the window around it.
bool IsCopyWithNamesKey(const QKeyEvent* event) {
    // The keypad flag is masked out, and the rest must equal Ctrl+Shift exactly, so a press that
    // also holds Alt or Meta is not this key.
    return event->key() == Qt::Key_C &&
           (event->modifiers() & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier);
}

bool IsClipboardKey(const QKeyEvent* event) {
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
           event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste) ||
           IsCopyWithNamesKey(event);
}

// A copy of many rows goes in blocks of this many, between which its progress shows.
constexpr std::size_t kCopyRowsPerStep = 65536;

// The parts one after another, copied once into a buffer of their size.
QByteArray Joined(const std::vector<std::string>& parts) {
    std::size_t size = 0;
    for (const std::string& part : parts) size += part.size();
    // Leaving the buffer uninitialized is sound because its size is the sum of the parts: the copy
    // loop below writes each byte once.
    QByteArray joined(static_cast<qsizetype>(size), Qt::Uninitialized);
    char* at = joined.data();
    for (const std::string& part : parts) at = std::copy(part.begin(), part.end(), at);
    return joined;
}

}  // namespace

// ---- Selection ---------------------------------------------------------------------------------

void CGridCtrl::SelectionChanged() {
    // update() only queues a repaint, while the status text goes out at once, so slots of that
    // signal run before the new selection is drawn.
    viewport()->update();
    AnnounceSelection();
}

void CGridCtrl::AnnounceSelection() {
    // The count is 64-bit because rows times columns can pass the int range: 3,000,000 rows by
    // 1,000 columns are 3,000,000,000 cells, shown as 2147483647 through the %i. Without a focus
    // cell or a selection an empty text is sent, which clears the status.
    const long long count = m_selection.Count();
    emit SelectionStatusText(
        m_focus.IsValid() && count > 0
            ? QString::asprintf("   Row: %i  Column: %i  Selected: %i", m_focus.row, m_focus.column,
                                static_cast<int>(std::min<long long>(count, INT_MAX)))
            : QString());
}

// Forgets the selection, focus and anchor together. Unlike SelectionChanged it asks for no
// repaint, so a caller that needs one must see to it. The status goes out only if there was
// something to drop.
void CGridCtrl::DropSelection() {
    const bool had = m_selection.IsValid() || m_focus.IsValid();
    m_selection = {};
    m_focus = m_anchor = {};
    if (had) AnnounceSelection();
}

// In full row mode the range is widened to all scrollable columns. Single row selection counts
// only within that mode and keeps the row of `cell`, not that of the anchor: extending from row 5
// to row 8 selects row 8 alone.
CellRange CGridCtrl::RangeFor(CellId anchor, CellId cell, const ShownTable& table) const {
    CellRange range = CellRange::Spanning(anchor, cell);
    if (m_flags.fullRowMode) {
        range.minColumn = table.GetFixedColumnCount();
        range.maxColumn = table.GetColumnCount() - 1;
        if (m_flags.singleRowSelection) range.minRow = range.maxRow = cell.row;
    }
    return ClampToTable(range, table);
}

void CGridCtrl::StartSelection(CellId cell) {
    m_anchor = m_focus = cell;
    // The lock taken by Read() is a temporary that ends with this statement, so SelectionChanged
    // emits its signal with no lock held here.
    m_selection = RangeFor(cell, cell, Shown(*m_cells.Read()));
    SelectionChanged();
}

// Moves the focus but leaves the anchor, so that repeated extensions pivot on the same cell and
// can shrink the range as well as grow it. Without an anchor it starts a new selection.
void CGridCtrl::ExtendSelection(CellId cell) {
    if (!m_anchor.IsValid()) return StartSelection(cell);
    m_focus = cell;
    m_selection = RangeFor(m_anchor, cell, Shown(*m_cells.Read()));
    SelectionChanged();
}

// Sets the range alone: focus and anchor stay where they were, so the status text still names the
// old focus cell and a later Shift+click extends from the old anchor. With selectCells false the
// selection is emptied. forceRepaint draws before returning instead of waiting for the event loop.
void CGridCtrl::SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn,
                                 bool forceRepaint, bool selectCells) {
    m_selection = selectCells ? ClampToTable({minRow, minColumn, maxRow, maxColumn},
                                             Shown(*m_cells.Read()))
                              : CellRange{};
    SelectionChanged();
    if (forceRepaint) viewport()->repaint();
}

// Empties the range but keeps focus and anchor, unlike DropSelection, so Shift with an arrow key
// can still extend from the old anchor.
void CGridCtrl::ClearSelection() {
    m_selection = {};
    SelectionChanged();
}

void CGridCtrl::SelectAllCells() {
    {
        // The block ends the read lock before SelectionChanged emits its signal.
        auto table = m_cells.Read();
        const ShownTable shown = Shown(*table);
        m_selection = ClampToTable({shown.GetFixedRowCount(), shown.GetFixedColumnCount(),
                                    shown.GetRowCount() - 1, shown.GetColumnCount() - 1},
                                   shown);
    }
    SelectionChanged();
}

void CGridCtrl::SetFocusCell(int row, int column) {
    // A position outside the shown table clears focus and anchor instead of being clamped. The
    // selected range is not touched in either case.
    m_focus = Shown(*m_cells.Read()).IsValid(row, column) ? CellId{row, column} : CellId{};
    m_anchor = m_focus;
    SelectionChanged();  // the status text names the focus cell
}

void CGridCtrl::EnsureVisible(int row, int column) {
    // The ranges must be current first, because a scroll bar clamps setValue to its range: with an
    // old, shorter range the cell could stay out of view.
    UpdateScrollBars();
    int vertical, horizontal, offset;
    {
        auto table = m_cells.Read();
        const ShownTable shown = Shown(*table);
        offset = XOffset(shown);
        vertical = VerticalValueShowing(shown, row, verticalScrollBar()->value(),
                                        viewport()->height(), CurrentMinRowHeight(*table));
        horizontal = HorizontalValueShowing(shown, column, offset, viewport()->width());
    }
    // The bars are set after the lock is released, since a changed value sends signals at once.
    // The vertical value counts rows, the horizontal one pixels.
    verticalScrollBar()->setValue(vertical);
    if (horizontal != offset) horizontalScrollBar()->setValue(horizontal);
}

QString CGridCtrl::GetSelectedText() const {
    return RangeText(Shown(*m_cells.Read()), m_selection);
}

// Copies the selection as tab-separated text and as HTML. It returns false, with the clipboard
// left as it was, when nothing is selected, when the table's row count changes on the way or when
// the user stops it.
bool CGridCtrl::CopySelection(bool withNames) {
    std::vector<int> rows, columns;
    int tableRows;
    {
        // Positions are turned into table rows and columns once, up front. Events run between the
        // blocks, and a change of the row view there does not alter which rows are copied.
        auto table = m_cells.Read();
        const ShownTable shown = Shown(*table);
        const CellRange selected = ClampToTable(m_selection, shown);
        if (!selected.IsValid()) return false;
        for (int position = selected.minRow; position <= selected.maxRow; ++position)
            rows.push_back(shown.TableRow(position));
        for (int position = selected.minColumn; position <= selected.maxColumn; ++position)
            columns.push_back(shown.TableColumn(position));
        // Remembered so that each block can tell whether the row numbers gathered above still fit
        // the table.
        tableRows = table->GetRowCount();
        withNames = withNames && table->GetFixedRowCount() > 0;
    }
    // Built in blocks, each under a read lock of its own; the dialog lets events in between.
    QProgressDialog progress(QStringLiteral("Copying ..."), QStringLiteral("Stop"), 0,
                             static_cast<int>(rows.size()), this);
    // A modal progress dialog handles events inside setValue; that is what lets the Stop button
    // work during this loop.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // With auto reset, reaching the maximum would reset the dialog and its cancelled state, and a
    // Stop pressed during the last block would go unnoticed below.
    progress.setAutoReset(false);
    std::vector<std::string> tsvParts, htmlParts;
    CellsText text;
    BeginCellsText(text);
    // The names are written in the first pass and withNames is then cleared, so they come once and
    // ahead of the rows. 150,000 rows take three passes, of 65,536, 65,536 and 18,928 rows.
    for (std::size_t done = 0; done < rows.size() || withNames;) {
        {
            auto table = m_cells.Read();
            if (table->GetRowCount() != tableRows) return false;  // a load took the rows
            if (withNames) {
                AppendCellNames(*table, columns, text);
                withNames = false;
            }
            const std::size_t count = std::min(kCopyRowsPerStep, rows.size() - done);
            AppendCellRows(*table, rows.data() + done, count, columns, text);
            done += count;
        }
        tsvParts.push_back(std::move(text.tsv));
        htmlParts.push_back(std::move(text.html));
        // Moved-from strings have no specified content, so the text is reset before the next block
        // appends to it.
        text = {};
        progress.setValue(static_cast<int>(done));
        if (progress.wasCanceled()) return false;
    }
    // What this call adds is taken for the HTML only; the plain text is already complete in its
    // parts.
    EndCellsText(text);
    htmlParts.push_back(std::move(text.html));
    QByteArray tsv = Joined(tsvParts);
    // Frees the plain text parts before the HTML is joined, so that fewer copies of a large
    // selection are in memory at once.
    tsvParts = {};
    if (tsv.endsWith('\n')) tsv.chop(1);  // a single value pastes as itself
    auto* data = new QMimeData;
    // The text as its UTF-8 bytes: turned into a QString only when a paste asks for one.
    data->setData(QStringLiteral("text/plain"), tsv);
    data->setData(QStringLiteral("text/html"), Joined(htmlParts));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

// The rectangle is in viewport coordinates, and null for a cell the current layout does not hold,
// such as one scrolled out of view.
QRect CGridCtrl::GetCellRect(int row, int column) const {
    return CurrentLayout(Shown(*m_cells.Read())).CellRect(row, column);
}

CellId CGridCtrl::GetCellFromPoint(QPoint point) const {
    return CurrentLayout(Shown(*m_cells.Read())).CellAt(point);
}

// ---- Mouse -------------------------------------------------------------------------------------

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    CellId cell;
    // Everything the branches below need is read under one lock and used after it is released,
    // since the methods they call take the lock again themselves.
    int border, borderWidth, rows, columns, fixedRows, fixedColumns;
    {
        auto table = m_cells.Read();
        const ShownTable shown = Shown(*table);
        const GridLayout layout = CurrentLayout(shown);
        cell = layout.CellAt(point);
        border = layout.ColumnBorderAt(point, kBorderTolerance);
        borderWidth = shown.GetColumnWidth(border);
        rows = shown.GetRowCount();
        columns = shown.GetColumnCount();
        fixedRows = shown.GetFixedRowCount();
        fixedColumns = shown.GetFixedColumnCount();
    }
    const GridFlags& flags = m_flags;
    // Kept for the moves and the release that follow: drags are measured from this point, and a
    // header click or column move applies to this cell.
    m_pressPoint = point;
    m_pressCell = cell;

    if (event->button() == Qt::RightButton) {
        // A right press moves the focus but keeps the selected range. A press on a fixed cell
        // focuses the nearest scrollable one: with one fixed row and one fixed column, cell (0, 0)
        // gives (1, 1). A table without scrollable cells has no such cell, hence the guard.
        if (cell.IsValid() && rows > fixedRows && columns > fixedColumns)
            SetFocusCell(std::max(cell.row, fixedRows), std::max(cell.column, fixedColumns));
        if (cell.IsValid() && cell.row < fixedRows)
            emit HeaderMenuRequested(TableColumnAt(cell.column), viewport()->mapToGlobal(point));
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // Tested before the header cells, because the pixels near a border belong to a header cell too
    // and would otherwise count as a press on it. ColumnBorderAt answers only within the fixed
    // rows, so cells further down are not affected.
    if (border >= 0) {
        m_mouseMode = MouseMode::Resizing;
        m_resizeColumn = border;
        m_resizeStartWidth = borderWidth;
        return;
    }
    if (!cell.IsValid()) return;
    if (cell.row < fixedRows) {
        if (flags.columnMoving && cell.column >= fixedColumns) {
            m_mouseMode = MouseMode::HeaderPressed;  // a click or a drag: the move tells
            return;
        }
        // With column moving off no drag can follow, so the header acts on the press. Otherwise
        // this call waits for the release.
        HeaderPressed(cell);
        return;
    }
    if (cell.column < fixedColumns) {
        // A press on a row's fixed cell selects its scrollable columns. The mouse mode stays None,
        // so dragging on from here does not extend the range.
        if (flags.headerSelection) SetSelectedRange(cell.row, fixedColumns, cell.row, columns - 1);
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && m_anchor.IsValid())
        ExtendSelection(cell);
    else
        StartSelection(cell);
    m_mouseMode = MouseMode::Selecting;
}

void CGridCtrl::HeaderPressed(CellId cell) {
    // Called before the counts are read, so that the selection below fits the table as this call
    // leaves it.
    OnHeaderCellPress(cell.row, cell.column);
    if (!m_flags.headerSelection) return;
    int rows, fixedRows, fixedColumns;
    {
        auto table = m_cells.Read();
        const ShownTable shown = Shown(*table);
        rows = shown.GetRowCount();
        fixedRows = shown.GetFixedRowCount();
        fixedColumns = shown.GetFixedColumnCount();
    }
    // The corner, where fixed rows and fixed columns meet, selects the whole table; another header
    // cell selects its column.
    if (cell.column < fixedColumns)
        SelectAllCells();
    else
        SetSelectedRange(fixedRows, cell.column, rows - 1, cell.column);
}

// Gives the shown position before which a dropped column would go, and in markerX where to draw
// the mark. Each column is split at its middle: for one starting at 100 and 80 wide, x below 140
// means before it, and from 140 on the next one. Without scrollable columns in view it returns -1
// and leaves markerX alone.
int CGridCtrl::ColumnDropTarget(QPoint point, int* markerX) const {
    auto cells = m_cells.Read();
    const ShownTable table = Shown(*cells);
    const GridLayout layout = CurrentLayout(table);
    const auto& columns = layout.ScrollColumns();
    if (columns.empty()) return -1;
    for (const GridSpan& span : columns) {
        // The first column in view may start beneath the fixed columns, so its mark is held at
        // their right edge.
        if (point.x() < span.start + span.size / 2) {
            *markerX = std::max(span.start, layout.FixedWidth());
            return span.index;
        }
    }
    *markerX = columns.back().End();
    return columns.back().index + 1;
}

// The scrollable cell nearest to a point while selecting: past an edge of the view, the row
// or column beyond it, so that dragging out of the view scrolls.
CellId CGridCtrl::DragTarget(QPoint point) const {
    auto cells = m_cells.Read();
    const ShownTable table = Shown(*cells);
    const GridLayout layout = CurrentLayout(table);
    const auto& rows = layout.ScrollRows();
    const auto& columns = layout.ScrollColumns();
    // With no scrollable cell in view the result is invalid, and the move handler then leaves the
    // selection alone.
    if (rows.empty() || columns.empty()) return {};
    // Works for rows and columns alike. With rows 5 to 20 in view, a point above them gives row 4
    // and one below the view row 21, both kept within the scrollable rows. A point inside the view
    // but past the last cell gives that last cell.
    auto pick = [](const std::vector<GridSpan>& spans, int position, int fixedEnd, int viewEnd,
                   int first, int count) {
        if (position < fixedEnd) return std::max(first, spans.front().index - 1);
        if (position >= viewEnd) return std::min(count - 1, spans.back().index + 1);
        for (const GridSpan& span : spans)
            if (position < span.End()) return span.index;
        return spans.back().index;
    };
    const QSize view = layout.Viewport();
    return {pick(rows, point.y(), layout.FixedHeight(), view.height(), table.GetFixedRowCount(),
                 table.GetRowCount()),
            pick(columns, point.x(), layout.FixedWidth(), view.width(),
                 table.GetFixedColumnCount(), table.GetColumnCount())};
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    switch (m_mouseMode) {
        case MouseMode::Resizing: {
            // Measured from the press and not from the last move, so that steps do not add up to
            // an error. A column 80 wide pressed at x 200 is 50 wide at x 170; at x 125 it would
            // be 5, below the minimum of 6, and becomes 0, which hides it.
            const int width = m_resizeStartWidth + point.x() - m_pressPoint.x();
            m_cells.Write()->SetColumnWidth(m_resizeColumn, width < kMinDraggedWidth ? 0 : width);
            return;
        }
        case MouseMode::HeaderPressed:
            // Until the pointer has moved the system's drag distance the press can still become a
            // click. Once past it, the mode stays a move even if the pointer comes back.
            if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
                return;
            m_mouseMode = MouseMode::MovingColumn;
            [[fallthrough]];
        case MouseMode::MovingColumn: {
            int markerX = -1;
            // Only the mark matters during the drag; the target is worked out again on release.
            // The view is repainted just when the mark moves.
            ColumnDropTarget(point, &markerX);
            if (markerX != m_columnDropX) {
                m_columnDropX = markerX;
                viewport()->update();
            }
            return;
        }
        case MouseMode::Selecting: {
            const CellId cell = DragTarget(point);
            // Moves within the same cell are dropped here, which spares a repaint and a status
            // text for each of them. Scrolling the new cell into view changes the layout, so the
            // next move outside the view can reach one cell further.
            if (cell.IsValid() && cell != m_focus) {
                ExtendSelection(cell);
                EnsureVisible(cell.row, cell.column);
            }
            return;
        }
        case MouseMode::None: {
            auto table = m_cells.Read();
            // Uses the same test and tolerance as the press, so the resize cursor shows exactly
            // where a press would start a resize.
            const bool onBorder =
                CurrentLayout(Shown(*table)).ColumnBorderAt(point, kBorderTolerance) >= 0;
            if (onBorder)
                viewport()->setCursor(Qt::SplitHCursor);
            else
                viewport()->unsetCursor();
            return;
        }
    }
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // Found before the branches below run, because a header action or a column move can change
    // what lies under the point.
    const CellId cell = GetCellFromPoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // The mode is reset before anything is acted on or emitted, so code called from here finds
        // no drag under way.
        const MouseMode mode = m_mouseMode;
        m_mouseMode = MouseMode::None;
        if (mode == MouseMode::Resizing) return;  // a resize is not a click
        // The header action applies to the pressed cell, while the click below reports the cell
        // under the release.
        if (mode == MouseMode::HeaderPressed) HeaderPressed(m_pressCell);
        if (mode == MouseMode::MovingColumn) {
            m_columnDropX = -1;
            int markerX = -1;
            const int before = ColumnDropTarget(event->position().toPoint(), &markerX);
            const int column = TableColumnAt(m_pressCell.column);
            viewport()->update();
            // Dropping a column before itself or before its right neighbour changes nothing: for
            // position 4 those are targets 4 and 5. The targets are shown positions, which
            // MoveColumn gets as table columns.
            if (before >= 0 && before != m_pressCell.column && before != m_pressCell.column + 1)
                MoveColumn(column, TableColumnAt(before));  // past the last: -1, the end
            return;  // a move is not a click
        }
        // Sent even when the pointer is released outside the cells, so receivers must expect an
        // invalid cell.
        emit NmClick(cell.row, cell.column);
    } else if (event->button() == Qt::RightButton) {
        emit NmRClick(cell.row, cell.column);
    }
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        int border, style;
        {
            auto table = m_cells.Read();
            border = CurrentLayout(Shown(*table)).ColumnBorderAt(point, kBorderTolerance);
            style = table->GetAutoSizeStyle();
        }
        if (border >= 0) {
            AutoSize(border, border, style, false);
            return ResetScrollBars();
        }
    }
    mousePressEvent(event);  // the second press of a double click
}

// ---- Keyboard ----------------------------------------------------------------------------------

bool CGridCtrl::event(QEvent* event) {
    // The grid's own clipboard keys win over shortcuts of the windows around it.
    if (event->type() == QEvent::ShortcutOverride &&
        IsClipboardKey(static_cast<QKeyEvent*>(event))) {
        // Accepting this event makes Qt deliver the key as an ordinary key press to the grid
        // instead of triggering a shortcut.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    // Key events arrive accepted, so returning without calling the base class keeps a handled key
    // from going on to the parent widget. The base class call at the end is what lets other keys
    // through.
    if (event->matches(QKeySequence::Copy)) {  // Ctrl+C, Ctrl+Insert
        CopySelection(false);
        return;
    }
    if (IsCopyWithNamesKey(event)) {
        CopySelection(true);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) return SelectAllCells();
    // The grid edits nothing: cutting, pasting and deleting do nothing.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::Delete))
        return;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return MoveFocus(event->key(), event->modifiers());
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // As in a table: the next row, Shift+Enter the one above. The key stops here, so
            // it never reaches the window as its OK.
            if (!m_enterMovesFocus) break;
            // Shift is taken out of the modifiers because here it means upwards; left in,
            // MoveFocus would extend the selection.
            return MoveFocus(event->modifiers() & Qt::ShiftModifier ? Qt::Key_Up : Qt::Key_Down,
                             event->modifiers() & ~Qt::ShiftModifier);
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Works out the target cell under a read lock, then releases it before selecting and scrolling,
// which take the lock themselves. Without scrollable cells the key does nothing.
void CGridCtrl::MoveFocus(int key, Qt::KeyboardModifiers modifiers) {
    CellId target;
    const bool singleRow = m_flags.fullRowMode && m_flags.singleRowSelection;
    {
        auto cells = m_cells.Read();
        const ShownTable table = Shown(*cells);
        const int rows = table.GetRowCount();
        const int columns = table.GetColumnCount();
        const int fixedRows = table.GetFixedRowCount();
        const int fixedColumns = table.GetFixedColumnCount();
        if (rows <= fixedRows || columns <= fixedColumns) return;
        // The next shown row or column from `from` in direction `step`; `from` at the end.
        auto nextRow = [&](int from, int step) {
            for (int r = from + step; r >= fixedRows && r < rows; r += step)
                if (table.GetRowHeight(r) > 0) return r;
            return from;
        };
        auto nextColumn = [&](int from, int step) {
            for (int c = from + step; c >= fixedColumns && c < columns; c += step)
                if (table.GetColumnWidth(c) > 0) return c;
            return from;
        };
        const bool control = modifiers & Qt::ControlModifier;
        // Without a focus cell, whichever key was pressed goes to the first shown cell. The search
        // starts one before the first scrollable position so that this position is itself a
        // candidate.
        if (!m_focus.IsValid()) {
            target = {nextRow(fixedRows - 1, 1), nextColumn(fixedColumns - 1, 1)};
        } else {
            // The focus may lie on a fixed cell, as SetFocusCell allows; the move then starts from
            // the nearest scrollable one.
            int row = std::max(m_focus.row, fixedRows);
            int column = std::max(m_focus.column, fixedColumns);
            // The page step is used as a number of rows, at least one so that the key still moves.
            // From row 50 with a page of 20, Page Down goes to row 70, or to row 59 in a table of
            // 60 rows.
            const int page = std::max(1, verticalScrollBar()->pageStep());
            switch (key) {
                case Qt::Key_Up: row = nextRow(row, -1); break;
                case Qt::Key_Down: row = nextRow(row, 1); break;
                case Qt::Key_Left: column = nextColumn(column, -1); break;
                case Qt::Key_Right: column = nextColumn(column, 1); break;
                case Qt::Key_PageUp: row = std::max(fixedRows, row - page); break;
                case Qt::Key_PageDown: row = std::min(rows - 1, row + page); break;
                case Qt::Key_Home:
                    column = nextColumn(fixedColumns - 1, 1);
                    if (control) row = nextRow(fixedRows - 1, 1);
                    break;
                case Qt::Key_End:
                    // Starts one past the last column, so that the last one is a candidate too.
                    // Ctrl does the same for the rows.
                    column = nextColumn(columns, -1);
                    if (control) row = nextRow(rows, -1);
                    break;
            }
            target = {row, column};
        }
    }
    // When only one full row can be selected there is nothing to extend, so Shift is ignored and
    // the anchor moves along with the focus.
    if ((modifiers & Qt::ShiftModifier) && !singleRow)
        ExtendSelection(target);
    else
        StartSelection(target);
    EnsureVisible(target.row, target.column);
}

void CGridCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CGridCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---- Drops -------------------------------------------------------------------------------------

namespace {

bool IsFileDrag(const QMimeData* data) { return data && data->hasUrls(); }

// The grid takes no drop. Files are for the window around it, which opens them (and Qt offers
// their names as text too), so a drag of files is ignored here and passes on to it. Anything
// else is refused here, taken with no action, so that it does not fall through to the widgets
// around the grid.
void Decline(QDropEvent* event) {
    if (IsFileDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

}  // namespace

// Enter, move and drop share one answer, so a drag is not refused at one stage and passed on at
// another.
void CGridCtrl::dragEnterEvent(QDragEnterEvent* event) { Decline(event); }

void CGridCtrl::dragMoveEvent(QDragMoveEvent* event) { Decline(event); }

void CGridCtrl::dropEvent(QDropEvent* event) { Decline(event); }

// ---- Title tips --------------------------------------------------------------------------------

bool CGridCtrl::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    QRect cellRect;
    if (m_flags.titleTips) {
        // The text becomes a QString of its own while the lock is held, because the tip is shown
        // after the lock is released.
        auto cells = m_cells.Read();
        const ShownTable table = Shown(*cells);
        const GridLayout layout = CurrentLayout(table);
        const CellId cell = layout.CellAt(help->pos());
        cellRect = layout.CellRect(cell.row, cell.column);
        if (cell.IsValid() && IsCellTextClipped(table, m_fonts, cell.row, cell.column, cellRect))
            text = TextFromBytes(table.GetItemTextView(cell.row, cell.column));
    }
    // Hiding the tip matters when the pointer goes from a clipped cell to one that fits: the old
    // text would otherwise linger.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // The rectangle, in viewport coordinates, makes Qt hide the tip once the pointer leaves
        // the cell.
        QToolTip::showText(help->globalPos(), text, viewport(), cellRect);
    }
    return true;
}
