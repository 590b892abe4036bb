/*
 * Looks for a cell's colour in the column's dense array if it has one, else in the column's hash
 * table of differing cells, else in the colour of the row. Writes keep these in step: a cell that
 * matches its row leaves the hash table, and a column turns dense once too many of its cells
 * differ. The shape methods keep m_rows, the row colours and the columns in agreement, since Get
 * and Set turn away anything outside that shape.
 */
#include "table/CellColours.h"

#include <algorithm>
#include <utility>

namespace {

// A slot of a differing cell takes 8 bytes and at least half the slots are free: beyond a
// quarter of the rows, a colour per cell (4 bytes) takes less.
constexpr std::size_t kDenseShare = 4;

}  // namespace

// ---- Differing cells --------------------------------------------------------------------------

const COLORREF* CellColours::Differing::Find(std::uint32_t row) const {
    // With no entries the slot vector may still be empty, and the mask below would wrap. Otherwise
    // the probe ends, because at least half the slots are free.
    if (m_count == 0) return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = SlotOf(row);; i = (i + 1) & mask) {
        if (m_slots[i].row == row) return &m_slots[i].colour;
        if (m_slots[i].row == kFree) return nullptr;
    }
}

void CellColours::Differing::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    // The slot count is a power of two and SlotOf keeps the top bits of the hash: 16 slots give a
    // shift of 60, so 4 bits remain.
    m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(m_slots.size()));
    m_count = 0;
    for (const Slot& slot : old)
        if (slot.row != kFree) Put(slot.row, slot.colour);
}

void CellColours::Differing::Put(std::uint32_t row, COLORREF colour) {
    // Growing comes before probing, as it moves every slot. With 16 slots eight entries fit, and a
    // ninth doubles them to 32.
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = SlotOf(row);
    while (m_slots[i].row != kFree && m_slots[i].row != row) i = (i + 1) & mask;
    if (m_slots[i].row == kFree) ++m_count;
    m_slots[i] = {row, colour};
}

void CellColours::Differing::Erase(std::uint32_t row) {
    if (m_count == 0) return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = SlotOf(row);
    while (m_slots[i].row != row) {
        if (m_slots[i].row == kFree) return;
        i = (i + 1) & mask;
    }
    // Moves back the slots after it that would no longer be found past the gap.
    for (std::size_t j = (i + 1) & mask; m_slots[j].row != kFree; j = (j + 1) & mask) {
        // An entry may fill the gap only if its home is not between the gap and itself, counted
        // around the end. With the gap at 3 and an entry at 5, home 2 moves back and home 4 stays,
        // since a probe from 4 never meets slot 3.
        const std::size_t home = SlotOf(m_slots[j].row);
        const bool reachesGap = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (reachesGap) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{};
    --m_count;
}

// ---- Cells ------------------------------------------------------------------------------------

COLORREF CellColours::Get(std::uint32_t row, std::size_t column) const {
    if (row >= m_rows || column >= m_columns.size()) return CLR_NO_COLOUR;
    const Column& cells = m_columns[column];
    if (!cells.dense.empty()) return cells.dense[row];
    const COLORREF* own = cells.differing.Find(row);
    return own ? *own : RowColour(row);
}

void CellColours::Set(std::uint32_t row, std::size_t column, COLORREF colour) {
    if (row >= m_rows || column >= m_columns.size()) return;
    Column& cells = m_columns[column];
    if (!cells.dense.empty()) {
        cells.dense[row] = colour;
    } else if (colour == RowColour(row)) {
        // A cell equal to its row needs no entry, and a stale one would hide the row's colour.
        cells.differing.Erase(row);
    } else {
        cells.differing.Put(row, colour);
        MaybeMakeDense(cells);
    }
}

void CellColours::SetRow(std::uint32_t row, const COLORREF* colours) {
    if (row >= m_rows || m_columns.empty()) return;
    // The colour most cells have, among the first few distinct ones (a checked row has three
    // at most).
    constexpr std::size_t kCandidates = 4;
    COLORREF candidate[kCandidates];
    std::size_t votes[kCandidates] = {};
    std::size_t candidates = 0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        std::size_t k = 0;
        while (k < candidates && candidate[k] != colours[c]) ++k;
        if (k == candidates) {
            // A fifth distinct colour gets no vote; its cells are simply stored as differing. On a
            // tie the colour met first wins, as max_element returns the first maximum.
            if (candidates == kCandidates) continue;
            candidate[candidates++] = colours[c];
        }
        ++votes[k];
    }
    const std::size_t most = static_cast<std::size_t>(std::max_element(votes, votes + candidates) - votes);
    const COLORREF rowColour = candidate[most];
    if (m_rowColours.empty() && rowColour != CLR_NO_COLOUR) m_rowColours.assign(m_rows, CLR_NO_COLOUR);
    // Set before the columns are visited, because MaybeMakeDense fills a column from the row
    // colours.
    if (!m_rowColours.empty()) m_rowColours[row] = rowColour;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        Column& cells = m_columns[c];
        if (!cells.dense.empty()) {
            cells.dense[row] = colours[c];
        } else if (colours[c] == rowColour) {
            cells.differing.Erase(row);
        } else {
            cells.differing.Put(row, colours[c]);
            MaybeMakeDense(cells);
        }
    }
}

void CellColours::MaybeMakeDense(Column& column) {
    // With 1000 rows, 250 differing cells stay in the hash table and the 251st makes the column
    // dense.
    if (kDenseShare * column.differing.Count() <= m_rows) return;
    Dense dense(m_rows);
    for (std::size_t r = 0; r < m_rows; ++r) dense[r] = RowColour(static_cast<std::uint32_t>(r));
    column.differing.ForEach([&](std::uint32_t row, COLORREF colour) { dense[row] = colour; });
    column.dense = std::move(dense);
    column.differing = Differing();
}

// ---- Shape ------------------------------------------------------------------------------------

CellColours::Column CellColours::NewColumn() const {
    Column column;
    // Without this the new cells would read the colours their rows already have.
    if (!m_rowColours.empty()) column.dense.assign(m_rows, CLR_NO_COLOUR);
    return column;
}

void CellColours::SetRowCount(std::size_t rows) {
    if (rows < m_rows) {
        // Entries of dropped rows must go, or they would colour new rows that later take the same
        // numbers.
        for (Column& column : m_columns) {
            if (!column.dense.empty() || column.differing.Count() == 0) continue;
            Differing kept;
            column.differing.ForEach([&](std::uint32_t row, COLORREF colour) {
                if (row < rows) kept.Put(row, colour);
            });
            column.differing = std::move(kept);
        }
    }
    if (!m_rowColours.empty()) {
        m_rowColours.resize(rows, CLR_NO_COLOUR);
        if (rows < m_rows) m_rowColours.shrink_to_fit();
    }
    for (Column& column : m_columns) {
        if (column.dense.empty()) continue;
        column.dense.resize(rows, CLR_NO_COLOUR);
        if (rows < m_rows) column.dense.shrink_to_fit();
    }
    m_rows = rows;
}

void CellColours::InsertColumn(std::size_t position) {
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_columns.size())),
                     NewColumn());
}

void CellColours::SetColumnCount(std::size_t columns) {
    if (columns < m_columns.size()) m_columns.resize(columns);
    while (m_columns.size() < columns) m_columns.push_back(NewColumn());
}

void CellColours::Reorder(const std::uint32_t* order, std::size_t count) {
    // Where each old row goes; ~0 for one dropped.
    std::vector<std::uint32_t> moved;
    bool anyDiffering = false;
    for (const Column& column : m_columns) anyDiffering = anyDiffering || column.differing.Count() > 0;
    if (anyDiffering) {
        moved.assign(m_rows, ~std::uint32_t{0});
        // The inverse of `order`: for three rows and order {2, 0}, moved[2] is 0, moved[0] is 1
        // and row 1 stays marked as dropped.
        for (std::size_t r = 0; r < count; ++r) moved[order[r]] = static_cast<std::uint32_t>(r);
    }
    const auto reordered = [&](const Dense& colours) {
        Dense kept(count);
        for (std::size_t r = 0; r < count; ++r) kept[r] = colours[order[r]];
        return kept;
    };
    if (!m_rowColours.empty()) m_rowColours = reordered(m_rowColours);
    for (Column& column : m_columns) {
        if (!column.dense.empty()) {
            column.dense = reordered(column.dense);
        } else if (column.differing.Count() > 0) {
            Differing kept;
            column.differing.ForEach([&](std::uint32_t row, COLORREF colour) {
                if (moved[row] != ~std::uint32_t{0}) kept.Put(moved[row], colour);
            });
            column.differing = std::move(kept);
        }
    }
    m_rows = count;
}

void CellColours::Clear() {
    m_rows = 0;
    // Assigning a fresh vector gives the memory back, which clear() would not. The shape is lost
    // too, so Set has no effect until rows and columns are set again.
    m_rowColours = Dense();
    m_columns.clear();
}

std::size_t CellColours::HeldBytes() const {
    std::size_t bytes = m_rowColours.capacity() * sizeof(COLORREF);
    for (const Column& column : m_columns)
        bytes += column.dense.capacity() * sizeof(COLORREF) + column.differing.HeldBytes();
    return bytes;
}
