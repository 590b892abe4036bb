/*
 * Packs the cell texts into one byte string with their end offsets, and cuts that string into
 * views only when the block is written to a table.
 */
#include "table/CellBlock.h"

#include "table/CellTable.h"

CellBlock::CellBlock(int columns, int firstColumn)
    : m_columns(columns > 0 ? columns : 0), m_firstColumn(firstColumn) {}

void CellBlock::Add(std::string_view text) {
    m_bytes.append(text);
    m_ends.push_back(m_bytes.size());
}

int CellBlock::Rows() const {
    return m_columns ? static_cast<int>(m_ends.size()) / m_columns : 0;
}

void CellBlock::Clear() {
    m_bytes.clear();
    m_ends.clear();
}

bool CellBlock::WriteTo(CellTable& table, int firstRow) {
    const std::size_t cells =
        static_cast<std::size_t>(Rows()) * static_cast<std::size_t>(m_columns);
    m_texts.resize(cells);
    std::size_t begin = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        // The views point into m_bytes, so they are made anew for each write: an Add may move the
        // bytes.
        m_texts[cell] = std::string_view(m_bytes).substr(begin, m_ends[cell] - begin);
        begin = m_ends[cell];
    }
    return table.SetItemTexts(firstRow, m_firstColumn, Rows(), m_columns, m_texts.data());
}
