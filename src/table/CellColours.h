// The own colours (back or text) of a table's cells, by storage row and column, laid out for a
// checked log: a check gives nearly every cell of a row its row's colour, so a row keeps one
// colour for all its cells, and a column keeps only the cells that differ from their row's
// (a marked cell, a fixed column left without a colour). A column where many cells differ
// keeps a colour for each of its cells instead, as that then takes less.
//
// A cell without a colour of its own reads CLR_NO_COLOUR. Not thread-safe by itself: it is a
// part of CellTable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/GridTypes.h"
#include "base/LargeAllocator.h"

class CellColours {
public:
    COLORREF Get(std::uint32_t row, std::size_t column) const;
    void Set(std::uint32_t row, std::size_t column, COLORREF colour);
    // Sets every cell of `row` (colours[c] for column c, one for each column); the row's colour
    // becomes the one most of them have.
    void SetRow(std::uint32_t row, const COLORREF* colours);

    // ---- Shape, as the table's storage changes ---------------------------------------------
    // Storage rows added at the end, or dropped from it; new ones without colours.
    void SetRowCount(std::size_t rows);
    // A column inserted before `position` (at most the column count), without colours.
    void InsertColumn(std::size_t position);
    // Columns added at the end, without colours, or dropped from it.
    void SetColumnCount(std::size_t columns);
    // The storage rows become old rows order[0], order[1], ...; the others are dropped.
    void Reorder(const std::uint32_t* order, std::size_t count);
    void Clear();

    // The bytes the colours take (for tests and benchmarks).
    std::size_t HeldBytes() const;

private:
    using Dense = std::vector<COLORREF, LargeAllocator<COLORREF>>;
    // The cells of one column that differ from their row's colour, by storage row: open
    // addressing, never more than half full.
    class Differing {
    public:
        const COLORREF* Find(std::uint32_t row) const;
        void Put(std::uint32_t row, COLORREF colour);
        void Erase(std::uint32_t row);
        std::size_t Count() const { return m_count; }
        std::size_t HeldBytes() const { return m_slots.size() * sizeof(Slot); }
        template <class Visit>
        void ForEach(Visit visit) const {
            for (const Slot& slot : m_slots)
                if (slot.row != kFree) visit(slot.row, slot.colour);
        }

    private:
        static constexpr std::uint32_t kFree = ~std::uint32_t{0};
        struct Slot {
            std::uint32_t row = kFree;
            COLORREF colour = CLR_NO_COLOUR;
        };
        std::size_t SlotOf(std::uint32_t row) const {
            return static_cast<std::size_t>((row * 0x9E3779B97F4A7C15u) >> m_shift);
        }
        void Grow();

        std::vector<Slot> m_slots;
        std::size_t m_count = 0;
        unsigned m_shift = 64;
    };
    struct Column {
        Differing differing;  // while `dense` is empty
        Dense dense;          // every cell's own colour, once many differ
    };

    COLORREF RowColour(std::uint32_t row) const {
        return row < m_rowColours.size() ? m_rowColours[row] : CLR_NO_COLOUR;
    }
    // A new column's cells have no colour: where rows have one, each cell says so.
    Column NewColumn() const;
    // Keeps a colour for every cell of `column` once that takes less than its differing cells.
    void MaybeMakeDense(Column& column);

    std::size_t m_rows = 0;     // storage rows
    Dense m_rowColours;         // by storage row; empty while no row has a colour
    std::vector<Column> m_columns;
};
