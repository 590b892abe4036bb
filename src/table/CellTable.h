// The data of one grid: shape, cell texts and colours, default cells, grid-wide values and
// sort state. Not thread-safe by itself: CellStore wraps it with a lock.
//
// Storage is laid out for logs of a million rows:
//  - texts live in large shared blocks (TextArena); a cell is one 4-byte reference (CellRef),
//    which holds a text of up to 3 bytes itself;
//  - cells are kept per column, so inserting a column never touches the other columns;
//  - rows are reached through an order index, so sorting moves indexes, not texts;
//  - own colours (back and text) are kept per row, with only the cells that differ from
//    their row's kept per column (CellColours): a checked log colours nearly every cell, most
//    of a row alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/GridTypes.h"
#include "base/LargeAllocator.h"
#include "table/CellColours.h"
#include "table/TextArena.h"

// What a change touched; a CellStore hands the union of a write's changes to its observer.
enum CellStoreChange : unsigned {
    CHANGE_NONE = 0,
    CHANGE_SHAPE = 1u << 0,   // row/column counts, fixed counts, row order
    CHANGE_CELLS = 1u << 1,   // texts or colours of cells
    CHANGE_LOOK = 1u << 2,    // default cells, grid-wide colours, line style, scroll mode
    CHANGE_SORT = 1u << 3,    // sort column or direction
    CHANGE_SIZES = 1u << 4,   // column widths or row heights
    CHANGE_ROWS_REMOVED = 1u << 5,  // rows were taken away: a view starts again from the top
};

class CellTable {
public:
    CellTable();

    // ---- Shape --------------------------------------------------------------------------
    int GetRowCount() const { return static_cast<int>(m_order.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedColumns; }

    // What a table of `rows` x `columns` cells takes before any text is stored: a reference
    // per cell, each column's array of them, each row's place in the order and its height.
    static std::uint64_t EstimatedBytes(std::uint64_t rows, std::uint64_t columns);

    // Counts below 0 are refused. Setting a count resets the sort column.
    bool SetRowCount(int rows);
    bool SetColumnCount(int columns);
    // A fixed count above the current count grows the grid to it.
    bool SetFixedRowCount(int fixedRows);
    bool SetFixedColumnCount(int fixedColumns);

    bool DeleteNonFixedRows();
    void DeleteAllItems();  // no rows, no columns, no fixed rows or columns

    // A column whose cells will stay nearly all empty (a field a load does not fill) grows
    // sparse: its memory is taken a small page at a time as cells are written, instead of
    // being made present whole. Fails on an invalid column.
    bool SetColumnSparse(int column, bool sparse);

    // Inserts a column before `position` (or at the end when position is out of range) with
    // `heading` in row 0 and `format` for its cells. Returns the new column's index, -1 on failure.
    int InsertColumn(std::string_view heading, std::uint32_t format, int position);
    // Inserts a row before `position` (-1: after the last row) with `heading` in column 0.
    // A grid without columns first gets one. Returns the new row's index.
    int InsertRow(std::string_view heading, int position = -1);

    bool IsValid(int row, int column) const {
        return row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount();
    }
    bool IsCellFixed(int row, int column) const {
        return row < m_fixedRows || column < m_fixedColumns;
    }

    // ---- Cells ----------------------------------------------------------------------------
    // Fails (false) on an invalid cell. Setting a text in the sort column resets the sort column.
    bool SetItemText(int row, int column, std::string_view text);
    // Sets the texts of a block of `rows` x `columns` cells whose top left cell is (row,
    // column), as SetItemText would one by one, from texts that a thread stored outside the
    // lock through `writer` (see TextArena::Writer); fails, changing nothing, when the block
    // does not lie inside the table. The references come column after column: refs[c] holds
    // the `rows` references of column `column + c` (null: that column's cells stay as they
    // are), and they are every reference the writer gave since its last placement. The way a
    // load fills its rows quickly.
    bool SetItemRefs(int row, int column, int rows, int columns, CellRef* const* refs, TextArena::Writer& writer);
    // A writer of this table's texts, opened under the write lock; the table keeps its text
    // blocks where they are while one is open (see TextArena::Writer).
    std::unique_ptr<TextArena::Writer> NewTextWriter() { return std::make_unique<TextArena::Writer>(m_texts); }
    // Every cell's reference, for walks that format whole rows of a large table without a view
    // per cell: cell (row, column) holds Column(column)[StorageRow(row)], and Texts() tells
    // what a reference holds (a short text lies in the reference itself, see TextArena).
    // Valid until the next change of the table.
    class CellRefs {
    public:
        std::uint32_t StorageRow(int row) const { return m_order[static_cast<std::size_t>(row)]; }
        const CellRef* Column(int column) const { return m_columns[static_cast<std::size_t>(column)]; }
        const TextArena& Texts() const { return *m_texts; }

    private:
        friend class CellTable;
        explicit CellRefs(const CellTable& table);

        std::vector<const CellRef*> m_columns;
        const std::uint32_t* m_order;
        const TextArena* m_texts;
    };
    CellRefs GetCellRefs() const { return CellRefs(*this); }
    // Empty text for an invalid cell.
    std::string GetItemText(int row, int column) const;
    // The same without a copy; valid until the next change of the table.
    std::string_view GetItemTextView(int row, int column) const {
        if (!IsValid(row, column)) return {};
        return m_texts.View(m_columns[static_cast<std::size_t>(column)].cells[StorageRow(row)]);
    }

    // The texts of one valid column by row, for walks over many rows: without the checks of
    // GetItemTextView, and with empty cells told apart before their text is looked at. Valid
    // until the next change of the table.
    class ColumnTexts {
    public:
        bool IsEmpty(int row) const { return Ref(row).IsEmpty(); }
        std::string_view operator[](int row) const { return m_texts->View(Ref(row)); }

    private:
        friend class CellTable;
        ColumnTexts(const CellTable& table, int column)
            : m_cells(table.m_columns[static_cast<std::size_t>(column)].cells.data()),
              m_order(table.m_order.data()),
              m_texts(&table.m_texts) {}
        // The cell's own reference, not a copy: a short text is read from inside it, so the
        // view of a copy would end with the copy.
        const CellRef& Ref(int row) const {
            return m_cells[m_order[static_cast<std::size_t>(row)]];
        }

        const CellRef* m_cells;
        const std::uint32_t* m_order;
        const TextArena* m_texts;
    };
    ColumnTexts GetColumnTexts(int column) const { return ColumnTexts(*this, column); }

    bool SetItemBkColour(int row, int column, COLORREF colour);
    bool SetItemFgColour(int row, int column, COLORREF colour);
    // CLR_NO_COLOUR for a cell without a colour of its own, or an invalid cell.
    COLORREF GetItemBkColour(int row, int column) const;
    COLORREF GetItemFgColour(int row, int column) const;
    // The own back colours of a block of `rows` x `columns` cells whose top left cell is
    // (row, column), row after row, read or set as the calls above would one by one; both fail,
    // changing nothing, when the block does not lie inside the table. The way the content
    // check colours a batch of rows: a block of whole rows gives each row its colour.
    bool GetItemBkColours(int row, int column, int rows, int columns, COLORREF* colours) const;
    bool SetItemBkColours(int row, int column, int rows, int columns, const COLORREF* colours);
    // Every cell without a back colour of its own again (a validation colours afresh).
    void ClearItemBkColours();

    std::uint32_t GetColumnFormat(int column) const;
    bool SetColumnFormat(int column, std::uint32_t format);

    // ---- Sizes (pixels) -------------------------------------------------------------------
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    int GetRowHeight(int row) const;
    bool SetRowHeight(int row, int height);
    // Sizes given to rows and columns created from now on.
    void SetDefaultColumnWidth(int width) { m_defaultColumnWidth = width; }
    void SetDefaultRowHeight(int height) { m_defaultRowHeight = height; }
    int GetDefaultColumnWidth() const { return m_defaultColumnWidth; }
    int GetDefaultRowHeight() const { return m_defaultRowHeight; }

    // ---- Default cells and grid-wide values ------------------------------------------------
    const DefaultCellStyle& GetDefaultCell(DefaultCellKind kind) const {
        return m_defaultCells[static_cast<int>(kind)];
    }
    // The default cell that paints cell (row, column).
    const DefaultCellStyle& GetDefaultCellFor(int row, int column) const;
    void SetDefaultCellFont(DefaultCellKind kind, const LogFont& font);
    void SetDefaultCellTextColour(DefaultCellKind kind, COLORREF colour);
    void SetDefaultCellBackColour(DefaultCellKind kind, COLORREF colour);

    COLORREF GetGridLineColour() const { return m_gridLineColour; }
    void SetGridLineColour(COLORREF colour);
    COLORREF GetSelectionBackColour() const { return m_selectionBackColour; }
    void SetSelectionBackColour(COLORREF colour);
    COLORREF GetSelectionTextColour() const { return m_selectionTextColour; }
    void SetSelectionTextColour(COLORREF colour);
    int GetLineStyle() const { return m_lineStyle; }
    void SetLineStyle(int style);
    int GetLineDirections() const { return m_lineDirections; }
    void SetLineDirections(int directions);
    int GetScrollMode() const { return m_scrollMode; }
    void SetScrollMode(int mode);
    int GetAutoSizeStyle() const { return m_autoSizeStyle; }
    void SetAutoSizeStyle(int style) { m_autoSizeStyle = style; }

    // ---- Sort state and row order -----------------------------------------------------------
    int GetSortColumn() const { return m_sortColumn; }
    bool GetSortAscending() const { return m_sortAscending; }
    void SetSortColumn(int column);
    void SetSortAscending(bool ascending);

    // Puts the non-fixed rows in a new order: newOrder[i] is the current index of the row that
    // becomes row GetFixedRowCount() + i. Refused (false, nothing changes) unless newOrder is a
    // permutation of the non-fixed row indexes.
    bool ReorderRows(const std::vector<int>& newOrder);

    // ---- Change tracking ------------------------------------------------------------------------
    // Counts every change of the shape (rows, columns, the row order): a list of table rows
    // made under one version names the same rows under the same version.
    std::uint64_t ShapeVersion() const { return m_shapeVersion; }

    unsigned TakeChanges() {
        const unsigned c = m_changes;
        m_changes = CHANGE_NONE;
        return c;
    }

private:
    struct Column {
        ZeroedArray<CellRef> cells;  // by storage row
        ZeroedUse use = ZeroedUse::Whole;  // how its cells grow (SetColumnSparse)
        int width = 0;
        std::uint32_t format = 0;
    };

    std::uint32_t StorageRow(int row) const { return m_order[static_cast<std::size_t>(row)]; }
    void Touch(unsigned change) {
        m_changes |= change;
        if (change & CHANGE_SHAPE) ++m_shapeVersion;
    }
    void ResetSortColumn();
    // Both sets of own colours.
    template <class Visit>
    void ForEachColours(Visit visit) {
        visit(m_backColours);
        visit(m_textColours);
    }
    // Rebuilds storage in display order, dropping unreferenced rows and text garbage.
    void Compact(std::size_t keepRows);
    void MaybeCompactTexts();

    std::vector<Column> m_columns;
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> m_order;  // display row -> storage row
    std::vector<std::int32_t, LargeAllocator<std::int32_t>> m_rowHeights;  // by storage row
    TextArena m_texts;
    CellColours m_backColours;  // by storage row and column
    CellColours m_textColours;

    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    int m_defaultColumnWidth = 70;
    int m_defaultRowHeight = 20;

    DefaultCellStyle m_defaultCells[kDefaultCellKinds];
    COLORREF m_gridLineColour = 0xC0C0C0;
    COLORREF m_selectionBackColour = 0x5C5CF0;
    COLORREF m_selectionTextColour = 0xFFFFFF;
    int m_lineStyle = GRID_LINES_FLAT;
    int m_lineDirections = GRID_LINES_BOTH;
    int m_scrollMode = GRID_SCROLL_SMOOTH;
    int m_autoSizeStyle = GVS_BOTH;

    int m_sortColumn = -1;
    bool m_sortAscending = true;

    unsigned m_changes = CHANGE_NONE;
    std::uint64_t m_shapeVersion = 0;
};
