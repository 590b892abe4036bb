/*
 * Holds the cells column by column as references into a text arena, and reaches the rows through
 * m_order, which maps a display row to its storage row. Callers pass display rows, while cells,
 * heights and colours are kept by storage row, so sorting or inserting a row changes m_order
 * without moving stored rows. The columns, the heights, the colours and m_order must therefore
 * agree on the number of rows. Changes that a view has to show are reported through Touch.
 * Replaced texts remain in the arena as garbage until Compact rebuilds the storage in display
 * order.
 */
#include "table/CellTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "base/ParallelFor.h"

namespace {

// Given to columns that SetColumnCount adds, and returned by GetColumnFormat for a column out of
// range. InsertColumn takes the caller's format instead.
constexpr std::uint32_t kDefaultColumnFormat = DT_LEFT | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// Text garbage is reclaimed once it is both large and larger than the live texts, so the
// cost of copying the live texts is paid at most once per as many bytes written.
constexpr std::size_t kCompactionThreshold = 64u << 20;

// Rows added at once from which the columns are grown on several threads.
constexpr std::size_t kRowsGrownInParallel = 1u << 16;

// Storage rows are indexed by 32 bits.
constexpr int kMaxRows = std::numeric_limits<std::int32_t>::max() - 1;

}  // namespace

CellTable::CellTable() {
    const COLORREF buttonFace = Rgb(240, 240, 240);
    m_defaultCells[static_cast<int>(DefaultCellKind::FixedRow)].backColour = buttonFace;
    m_defaultCells[static_cast<int>(DefaultCellKind::FixedColumn)].backColour = buttonFace;
    m_defaultCells[static_cast<int>(DefaultCellKind::FixedBoth)].backColour = buttonFace;
}

// ---- Shape ------------------------------------------------------------------------------------

std::uint64_t CellTable::EstimatedBytes(std::uint64_t rows, std::uint64_t columns) {
    constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint64_t kRow = sizeof(std::uint32_t) + sizeof(std::int32_t);  // order, height
    // Keeps both rows * kRow and rows * sizeof(CellRef) within 64 bits, so that the sums below
    // cannot wrap around to a small estimate.
    if (rows > kAll / 2 / kRow / sizeof(CellRef))
        return kAll;
    const std::uint64_t column = sizeof(Column) + ZeroedBytes(rows * sizeof(CellRef));
    // Sizes beyond any memory come out as the largest number there is.
    if (columns > (kAll - rows * kRow) / column)
        return kAll;
    return columns * column + rows * kRow;
}

bool CellTable::SetColumnSparse(int column, bool sparse) {
    if (column < 0 || column >= GetColumnCount()) return false;
    // Only recorded here: SetRowCount hands it to the resize when it next adds rows, so it has to
    // be set before the rows it is meant for.
    m_columns[static_cast<std::size_t>(column)].use = sparse ? ZeroedUse::Sparse : ZeroedUse::Whole;
    return true;
}

bool CellTable::SetRowCount(int rows) {
    if (rows < 0 || rows > kMaxRows) return false;
    const int current = GetRowCount();
    // Happens even when the count stays the same: a valid call always ends the sorted state.
    ResetSortColumn();
    if (rows > current) {
        const std::size_t storageRows = m_rowHeights.size();
        const std::size_t added = static_cast<std::size_t>(rows - current);
        // The columns of a large table take fresh pages, which the system zeroes as they are
        // made present: that is spread over threads, one column at a time.
        const auto grow = [&](std::size_t c, unsigned) {
            // Each call touches one column only, so the calls can run on several threads without a
            // lock.
            m_columns[c].cells.resize(storageRows + added, m_columns[c].use);
        };
        if (added >= kRowsGrownInParallel && m_columns.size() > 1)
            ParallelFor(m_columns.size(), grow);
        else
            for (std::size_t c = 0; c < m_columns.size(); ++c) grow(c, 0);
        m_rowHeights.resize(storageRows + added, m_defaultRowHeight);
        ForEachColours([&](CellColours& colours) { colours.SetRowCount(storageRows + added); });
        m_order.reserve(m_order.size() + added);
        // New storage rows go to the end in display order too, whatever the order of the old ones:
        // growing from 5 rows to 8 appends 5, 6 and 7.
        for (std::size_t i = 0; i < added; ++i)
            m_order.push_back(static_cast<std::uint32_t>(storageRows + i));
    } else if (rows < current) {
        // Rows in display order match storage order unless a sort or an insertion moved
        // them; then the kept rows are copied out in display order.
        bool inOrder = m_order.size() == m_rowHeights.size();
        // One row out of place is enough to fail: with the order {0, 2, 1}, cutting storage after
        // two rows would drop row 2, which is displayed second, and keep row 1.
        for (std::size_t i = 0; inOrder && i < m_order.size(); ++i) inOrder = m_order[i] == i;
        if (inOrder) {
            const std::size_t keep = static_cast<std::size_t>(rows);
            for (Column& column : m_columns) {
                // The references are released before the resize discards them, as nothing else
                // would still name their texts.
                for (std::size_t r = keep; r < column.cells.size(); ++r)
                    m_texts.Release(column.cells[r]);
                column.cells.resize(keep);
                column.cells.shrink_to_fit();
            }
            ForEachColours([&](CellColours& colours) { colours.SetRowCount(keep); });
            m_rowHeights.resize(keep);
            m_order.resize(keep);
            // Only now do columns, heights and order have the same length again, which Compact
            // relies on when it indexes them through m_order.
            MaybeCompactTexts();
        } else {
            Compact(static_cast<std::size_t>(rows));
        }
    }
    // The fixed rows are part of the row count, so they can never exceed it.
    if (m_fixedRows > rows) m_fixedRows = rows;
    Touch(CHANGE_SHAPE | CHANGE_CELLS | (rows < current ? CHANGE_ROWS_REMOVED : CHANGE_NONE));
    return true;
}

bool CellTable::SetColumnCount(int columns) {
    if (columns < 0) return false;
    const std::size_t count = static_cast<std::size_t>(columns);
    ResetSortColumn();
    if (count > m_columns.size()) {
        m_columns.reserve(count);
        while (m_columns.size() < count) {
            Column column;
            // New columns get a cell for every storage row, so that any entry of m_order is a
            // valid index into them.
            column.cells.resize(m_rowHeights.size());
            column.width = m_defaultColumnWidth;
            column.format = kDefaultColumnFormat;
            m_columns.push_back(std::move(column));
        }
        ForEachColours([&](CellColours& colours) { colours.SetColumnCount(count); });
    } else if (count < m_columns.size()) {
        for (std::size_t c = count; c < m_columns.size(); ++c)
            for (CellRef ref : m_columns[c].cells) m_texts.Release(ref);
        m_columns.resize(count);
        ForEachColours([&](CellColours& colours) { colours.SetColumnCount(count); });
        // Runs after the columns are gone, since Compact copies the texts of all columns still
        // present, and these references have been released.
        MaybeCompactTexts();
    }
    if (m_fixedColumns > columns) m_fixedColumns = columns;
    Touch(CHANGE_SHAPE | CHANGE_CELLS);
    return true;
}

bool CellTable::SetFixedRowCount(int fixedRows) {
    if (fixedRows < 0) return false;
    // Asking for more fixed rows than there are adds the missing ones. When that fails, the old
    // fixed count stands.
    if (fixedRows > GetRowCount() && !SetRowCount(fixedRows)) return false;
    m_fixedRows = fixedRows;
    Touch(CHANGE_SHAPE);
    return true;
}

bool CellTable::SetFixedColumnCount(int fixedColumns) {
    if (fixedColumns < 0) return false;
    if (fixedColumns > GetColumnCount() && !SetColumnCount(fixedColumns)) return false;
    m_fixedColumns = fixedColumns;
    Touch(CHANGE_SHAPE);
    return true;
}

// Fixed rows come first in display order, so cutting the table to their number leaves exactly
// them, even after a sort.
bool CellTable::DeleteNonFixedRows() { return SetRowCount(m_fixedRows); }

void CellTable::DeleteAllItems() {
    m_columns.clear();
    ForEachColours([](CellColours& colours) { colours.Clear(); });
    m_order.clear();
    m_rowHeights.clear();
    if (!m_texts.HasWriters()) m_texts = TextArena();  // else the garbage stays until later
    m_fixedRows = 0;
    m_fixedColumns = 0;
    ResetSortColumn();
    Touch(CHANGE_SHAPE | CHANGE_CELLS | CHANGE_ROWS_REMOVED);
}

int CellTable::InsertColumn(std::string_view heading, std::uint32_t format, int position) {
    // Any position out of range, such as -1, means after the last column.
    if (position < 0 || position > GetColumnCount()) position = GetColumnCount();
    // The heading is the text of display row 0, so an empty table first gets one row to hold it.
    if (GetRowCount() == 0 && !SetRowCount(1)) return -1;
    Column column;
    column.cells.resize(m_rowHeights.size());
    column.width = m_defaultColumnWidth;
    column.format = format;
    m_columns.insert(m_columns.begin() + position, std::move(column));
    ForEachColours([&](CellColours& colours) { colours.InsertColumn(static_cast<std::size_t>(position)); });
    // The sorted column moves right with its neighbours: sorted by 2, an insertion at 1 makes it
    // 3. The value -1 for no sort is below every position and stays.
    if (m_sortColumn >= position) {
        ++m_sortColumn;
        Touch(CHANGE_SORT);
    }
    Touch(CHANGE_SHAPE | CHANGE_CELLS);
    // Comes after the sort column was shifted. Before that, a heading written at the sorted
    // column's old position would have reset the sort.
    SetItemText(0, position, heading);
    return position;
}

int CellTable::InsertRow(std::string_view heading, int position) {
    if (GetColumnCount() == 0 && !SetColumnCount(1)) return -1;
    if (GetRowCount() >= kMaxRows) return -1;
    if (position < 0 || position > GetRowCount()) position = GetRowCount();
    const std::size_t storageRows = m_rowHeights.size();
    // The row is stored last, whatever its position, so no cells have to be shifted.
    for (Column& column : m_columns) column.cells.push_back(CellRef{});
    m_rowHeights.push_back(m_defaultRowHeight);
    ForEachColours([&](CellColours& colours) { colours.SetRowCount(storageRows + 1); });
    // Only here does the position count: inserting at 2 into five rows makes the order 0, 1, 5, 2,
    // 3, 4. Later shrinking then goes through Compact, as display and storage order differ.
    m_order.insert(m_order.begin() + position, static_cast<std::uint32_t>(storageRows));
    Touch(CHANGE_SHAPE | CHANGE_CELLS);
    SetItemText(position, 0, heading);
    return position;
}

// ---- Cells ------------------------------------------------------------------------------------

bool CellTable::SetItemText(int row, int column, std::string_view text) {
    if (!IsValid(row, column)) return false;
    CellRef& ref = m_columns[static_cast<std::size_t>(column)].cells[StorageRow(row)];
    m_texts.Release(ref);
    ref = m_texts.Store(text);
    // Rows sorted by this column may no longer be in order once one of its texts has changed.
    if (column == m_sortColumn) ResetSortColumn();
    Touch(CHANGE_CELLS);
    // Has to be last: a compaction replaces the column's cell array, and `ref` would then point
    // into the old one.
    MaybeCompactTexts();
    return true;
}

bool CellTable::SetItemRefs(int row, int column, int rows, int columns, CellRef* const* refs,
                            TextArena::Writer& writer) {
    if (rows <= 0 || columns <= 0) {
        // An empty block still settles the writer, with nothing to place, and succeeds wherever
        // its corner lies.
        m_texts.Adopt(writer, nullptr, 0);
        writer.Placed();
        return true;
    }
    // The first and last cell being valid covers the whole block. A refusal comes before anything
    // is adopted, so table and writer are left as they were.
    if (!IsValid(row, column) || !IsValid(row + rows - 1, column + columns - 1)) return false;
    const std::size_t count = static_cast<std::size_t>(rows);
    // A null entry in `refs` means that the column is left as it is; the loop below skips it too.
    for (int c = 0; c < columns; ++c)
        if (refs[c]) m_texts.Adopt(writer, refs[c], count);
    writer.Placed();
    // Rows that a load fills lie side by side in storage: their references are copied whole.
    const std::uint32_t first = StorageRow(row);
    bool together = true;
    // Display rows 10 to 12 stored at 40, 41 and 42 pass; after a sort they may lie at 40, 7 and
    // 93, and are then placed one by one.
    for (int r = 1; r < rows && together; ++r) together = StorageRow(row + r) == first + static_cast<std::uint32_t>(r);
    for (int c = 0; c < columns; ++c) {
        CellRef* const cells = m_columns[static_cast<std::size_t>(column + c)].cells.data();
        const CellRef* const from = refs[c];
        if (!from) continue;
        if (together) {
            CellRef* const to = cells + first;
            // Cells that hold no arena space need no release, so a column that is filled for the
            // first time goes straight to the copy.
            bool held = false;
            for (std::size_t r = 0; r < count; ++r) held |= TextArena::TakesSpace(to[r]);
            if (held)
                for (std::size_t r = 0; r < count; ++r) m_texts.Release(to[r]);
            std::memcpy(static_cast<void*>(to), from, count * sizeof(CellRef));
            continue;
        }
        for (int r = 0; r < rows; ++r) {
            CellRef& ref = cells[StorageRow(row + r)];
            // Released before it is overwritten, because the cell is the only place that names its
            // old text.
            m_texts.Release(ref);
            ref = from[r];
        }
    }
    // A block of 3 columns from column 2 covers 2, 3 and 4: a sort by 4 is reset, one by 5 stays.
    if (m_sortColumn >= column && m_sortColumn < column + columns) ResetSortColumn();
    Touch(CHANGE_CELLS);
    MaybeCompactTexts();
    return true;
}

// Takes raw pointers into the order and the cell arrays. They hold only while the table's shape,
// order and storage stay unchanged: adding rows, reordering or a compaction may replace those
// arrays.
CellTable::CellRefs::CellRefs(const CellTable& table)
    : m_order(table.m_order.data()), m_texts(&table.m_texts) {
    m_columns.reserve(table.m_columns.size());
    for (const CellTable::Column& column : table.m_columns) m_columns.push_back(column.cells.data());
}

std::string CellTable::GetItemText(int row, int column) const {
    // The copy stays valid when the table changes later, which a view into the arena need not do.
    return std::string(GetItemTextView(row, column));
}

bool CellTable::SetItemBkColour(int row, int column, COLORREF colour) {
    if (!IsValid(row, column)) return false;
    // Stored under the storage row, so the colour stays with its cell when ReorderRows changes the
    // display order.
    m_backColours.Set(StorageRow(row), static_cast<std::size_t>(column), colour);
    Touch(CHANGE_CELLS);
    return true;
}

void CellTable::ClearItemBkColours() {
    // Clear also forgets the row and column counts. Without the two calls after it, every later
    // colour would be ignored as out of range.
    m_backColours.Clear();
    m_backColours.SetRowCount(m_rowHeights.size());  // every storage row
    m_backColours.SetColumnCount(m_columns.size());
    Touch(CHANGE_CELLS);
}

bool CellTable::SetItemFgColour(int row, int column, COLORREF colour) {
    if (!IsValid(row, column)) return false;
    m_textColours.Set(StorageRow(row), static_cast<std::size_t>(column), colour);
    Touch(CHANGE_CELLS);
    return true;
}

COLORREF CellTable::GetItemBkColour(int row, int column) const {
    if (!IsValid(row, column)) return CLR_NO_COLOUR;
    return m_backColours.Get(StorageRow(row), static_cast<std::size_t>(column));
}

COLORREF CellTable::GetItemFgColour(int row, int column) const {
    if (!IsValid(row, column)) return CLR_NO_COLOUR;
    return m_textColours.Get(StorageRow(row), static_cast<std::size_t>(column));
}

bool CellTable::GetItemBkColours(int row, int column, int rows, int columns,
                                 COLORREF* colours) const {
    if (rows <= 0 || columns <= 0) return true;
    if (!IsValid(row, column) || !IsValid(row + rows - 1, column + columns - 1)) return false;
    // Fills `colours` row after row, so it must have room for rows * columns values: for 2 rows of
    // 3 columns, the second row starts at index 3.
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t storageRow = StorageRow(row + r);
        for (int c = 0; c < columns; ++c)
            *colours++ = m_backColours.Get(storageRow, static_cast<std::size_t>(column + c));
    }
    return true;
}

bool CellTable::SetItemBkColours(int row, int column, int rows, int columns,
                                 const COLORREF* colours) {
    if (rows <= 0 || columns <= 0) return true;
    if (!IsValid(row, column) || !IsValid(row + rows - 1, column + columns - 1)) return false;
    // Whole rows (as the check colours them) give each row its colour.
    const bool wholeRows = column == 0 && columns == GetColumnCount();
    for (int r = 0; r < rows; ++r, colours += columns) {
        const std::uint32_t storageRow = StorageRow(row + r);
        if (wholeRows) {
            // Going through Set cell by cell would keep the old row colour and store each new
            // colour as a differing cell.
            m_backColours.SetRow(storageRow, colours);
            continue;
        }
        for (int c = 0; c < columns; ++c)
            m_backColours.Set(storageRow, static_cast<std::size_t>(column + c), colours[c]);
    }
    Touch(CHANGE_CELLS);
    return true;
}

std::uint32_t CellTable::GetColumnFormat(int column) const {
    if (column < 0 || column >= GetColumnCount()) return kDefaultColumnFormat;
    return m_columns[static_cast<std::size_t>(column)].format;
}

bool CellTable::SetColumnFormat(int column, std::uint32_t format) {
    if (column < 0 || column >= GetColumnCount()) return false;
    m_columns[static_cast<std::size_t>(column)].format = format;
    Touch(CHANGE_CELLS);
    return true;
}

// ---- Sizes ------------------------------------------------------------------------------------

int CellTable::GetColumnWidth(int column) const {
    if (column < 0 || column >= GetColumnCount()) return 0;
    return m_columns[static_cast<std::size_t>(column)].width;
}

bool CellTable::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount() || width < 0) return false;
    m_columns[static_cast<std::size_t>(column)].width = width;
    Touch(CHANGE_SIZES);
    return true;
}

int CellTable::GetRowHeight(int row) const {
    if (row < 0 || row >= GetRowCount()) return 0;
    // Heights are kept by storage row, so a row takes its height along when the rows are sorted.
    return m_rowHeights[StorageRow(row)];
}

bool CellTable::SetRowHeight(int row, int height) {
    if (row < 0 || row >= GetRowCount() || height < 0) return false;
    m_rowHeights[StorageRow(row)] = height;
    Touch(CHANGE_SIZES);
    return true;
}

// ---- Default cells and grid-wide values -------------------------------------------------------

const DefaultCellStyle& CellTable::GetDefaultCellFor(int row, int column) const {
    const bool fixedRow = row < m_fixedRows;
    const bool fixedColumn = column < m_fixedColumns;
    // The corner is tested first, as it meets both conditions. With 1 fixed row and 2 fixed
    // columns, cell (0, 1) is FixedBoth, (0, 5) FixedRow, (3, 1) FixedColumn and (3, 2) Normal.
    if (fixedRow && fixedColumn) return GetDefaultCell(DefaultCellKind::FixedBoth);
    if (fixedRow) return GetDefaultCell(DefaultCellKind::FixedRow);
    if (fixedColumn) return GetDefaultCell(DefaultCellKind::FixedColumn);
    return GetDefaultCell(DefaultCellKind::Normal);
}

void CellTable::SetDefaultCellFont(DefaultCellKind kind, const LogFont& font) {
    m_defaultCells[static_cast<int>(kind)].font = font;
    Touch(CHANGE_LOOK);
}

void CellTable::SetDefaultCellTextColour(DefaultCellKind kind, COLORREF colour) {
    m_defaultCells[static_cast<int>(kind)].textColour = colour;
    Touch(CHANGE_LOOK);
}

void CellTable::SetDefaultCellBackColour(DefaultCellKind kind, COLORREF colour) {
    m_defaultCells[static_cast<int>(kind)].backColour = colour;
    Touch(CHANGE_LOOK);
}

void CellTable::SetGridLineColour(COLORREF colour) {
    m_gridLineColour = colour;
    Touch(CHANGE_LOOK);
}

void CellTable::SetSelectionBackColour(COLORREF colour) {
    m_selectionBackColour = colour;
    Touch(CHANGE_LOOK);
}

void CellTable::SetSelectionTextColour(COLORREF colour) {
    m_selectionTextColour = colour;
    Touch(CHANGE_LOOK);
}

void CellTable::SetLineStyle(int style) {
    m_lineStyle = style;
    Touch(CHANGE_LOOK);
}

void CellTable::SetLineDirections(int directions) {
    m_lineDirections = directions;
    Touch(CHANGE_LOOK);
}

void CellTable::SetScrollMode(int mode) {
    m_scrollMode = mode;
    Touch(CHANGE_LOOK);
}

// ---- Sort state and row order -----------------------------------------------------------------

void CellTable::SetSortColumn(int column) {
    // Only records which column the rows are sorted by. The rows themselves are moved by
    // ReorderRows, which leaves this value alone.
    m_sortColumn = column;
    Touch(CHANGE_SORT);
}

void CellTable::SetSortAscending(bool ascending) {
    m_sortAscending = ascending;
    Touch(CHANGE_SORT);
}

void CellTable::ResetSortColumn() {
    // Returning early keeps a table that is not sorted from reporting a sort change at every edit.
    // The direction is kept for the next sort.
    if (m_sortColumn == -1) return;
    m_sortColumn = -1;
    Touch(CHANGE_SORT);
}

bool CellTable::ReorderRows(const std::vector<int>& newOrder) {
    const int rows = GetRowCount();
    const int fixed = std::min(m_fixedRows, rows);
    // The right length, no row outside the range and no duplicate together prove that every row
    // that is not fixed occurs exactly once. All this is checked before m_order changes.
    if (newOrder.size() != static_cast<std::size_t>(rows - fixed)) return false;
    std::vector<bool> seen(static_cast<std::size_t>(rows - fixed), false);
    for (int row : newOrder) {
        if (row < fixed || row >= rows || seen[static_cast<std::size_t>(row - fixed)])
            return false;
        seen[static_cast<std::size_t>(row - fixed)] = true;
    }
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> order(m_order.begin(), m_order.begin() + fixed);
    order.reserve(m_order.size());
    // The entries are current display rows, not storage rows, so they are looked up in the old
    // order. With one fixed row, order {0, 3, 1, 2} and newOrder {3, 1, 2} give {0, 2, 3, 1}.
    for (int row : newOrder) order.push_back(m_order[static_cast<std::size_t>(row)]);
    m_order = std::move(order);
    Touch(CHANGE_SHAPE | CHANGE_CELLS);
    return true;
}

// ---- Storage upkeep ---------------------------------------------------------------------------

void CellTable::Compact(std::size_t keepRows) {
    keepRows = std::min(keepRows, m_order.size());
    // While a writer is open the texts stay where they are; only the rows are rebuilt.
    const bool keepTexts = m_texts.HasWriters();
    TextArena texts;
    for (Column& column : m_columns) {
        ZeroedArray<CellRef> cells(keepRows);
        for (std::size_t r = 0; r < keepRows; ++r) {
            const CellRef& ref = column.cells[m_order[r]];
            // Only texts that a kept cell refers to reach the new arena; the garbage is left
            // behind with the old one.
            cells[r] = keepTexts ? ref : texts.Store(m_texts.View(ref));
        }
        if (keepTexts)
            for (std::size_t r = keepRows; r < m_order.size(); ++r) m_texts.Release(column.cells[m_order[r]]);
        column.cells = std::move(cells);
    }
    // Colours and heights are moved through the old order, so m_order may be renumbered only after
    // both.
    ForEachColours([&](CellColours& colours) { colours.Reorder(m_order.data(), keepRows); });
    std::vector<std::int32_t, LargeAllocator<std::int32_t>> heights(keepRows);
    for (std::size_t r = 0; r < keepRows; ++r) heights[r] = m_rowHeights[m_order[r]];
    m_rowHeights = std::move(heights);
    m_order.resize(keepRows);
    for (std::size_t r = 0; r < keepRows; ++r) m_order[r] = static_cast<std::uint32_t>(r);
    // The old arena is replaced last, because the texts of every column are read from it above.
    if (!keepTexts) m_texts = std::move(texts);
}

void CellTable::MaybeCompactTexts() {
    // With 70 MiB of garbage, 100 MiB of live text puts the work off and 50 MiB starts it. An open
    // writer also defers it, as Compact would then have to leave the texts in place and reclaim
    // nothing. Passing the full row count drops no row.
    if (m_texts.GarbageBytes() > kCompactionThreshold && m_texts.GarbageBytes() > m_texts.LiveBytes() &&
        !m_texts.HasWriters())
        Compact(m_order.size());
}
