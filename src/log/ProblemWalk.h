// The problems a list of problems shows, and the walk through them in the grid's order.
//
// ListedProblems: the problems of a ProblemList that its filter lets through (a severity, a
// rule), by record. What the window lists, what F8 walks and what "only rows with problems"
// shows; constant once made, so a row test may read it on several threads.
//
// ProblemWalk: the listed problems in the order the grid shows their rows (the header's
// first, then the rows by position; within a row by column), for the rows a grid's view holds
// in the table as it stands. Made again when the listing, the view or the table's order
// changes (Fits says when it still holds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "log/Problems.h"
#include "table/RowFilter.h"
#include "table/RowView.h"

class CellTable;
class RecordRows;

class ListedProblems {
public:
    // Nothing listed.
    ListedProblems() = default;
    // The problems of `list` that `listed` lets through, in the list's order.
    ListedProblems(std::shared_ptr<const ProblemList> list,
                   const std::function<bool(const Problem&)>& listed);

    const std::shared_ptr<const ProblemList>& List() const { return m_list; }
    std::size_t Count() const { return m_items.size(); }
    // The index in the list of the k-th problem listed.
    std::size_t ProblemAt(std::size_t k) const { return m_items[k]; }
    const Problem& operator[](std::size_t k) const { return (*m_list)[m_items[k]]; }
    // The listed problems of record `line` are the k in [Begin(line), End(line)).
    std::size_t Begin(int line) const { return InRange(line) ? m_first[Index(line)] : 0; }
    std::size_t End(int line) const { return InRange(line) ? m_first[Index(line) + 1] : 0; }
    bool HasLine(int line) const { return Begin(line) != End(line); }

private:
    bool InRange(int line) const { return line >= 0 && Index(line) + 1 < m_first.size(); }
    static std::size_t Index(int line) { return static_cast<std::size_t>(line); }

    std::shared_ptr<const ProblemList> m_list;
    std::vector<std::size_t> m_items;
    std::vector<std::size_t> m_first;  // by line, and one past the last line
};

// Lets through the QSO rows that have a listed problem: "only rows with problems".
class RowsWithProblems final : public RowTest {
public:
    explicit RowsWithProblems(std::shared_ptr<const ListedProblems> listed)
        : m_listed(std::move(listed)) {}
    bool Holds(const CellTable& table, int row) const override;

private:
    std::shared_ptr<const ListedProblems> m_listed;
};

class ProblemWalk {
public:
    // A listed problem where the walk stops: its place among the listed, the grid position of
    // its row, and its place in the walk (0 for the first).
    struct Stop {
        std::size_t listed = 0;
        int position = 0;
        std::size_t rank = 0;
    };

    // The problems of `listed` in the rows `view` shows of `table` (every row when it does not
    // fit the table); `rows` up to date with the table. Under the store's read lock.
    ProblemWalk(std::shared_ptr<const ListedProblems> listed, const CellTable& table,
                const RowView& view, const RecordRows& rows);

    // Whether the walk is still that of `listed` through `view` of `table` as it stands.
    bool Fits(const ListedProblems* listed, const CellTable& table, const RowView& view) const;

    // The problems the walk reaches: those of the header and of the rows shown.
    std::size_t Count() const { return m_count; }

    // The next problem after the cell (position, column) in the grid's order, or the one
    // before it, going round past either end. `current`, when given, is the problem the walk
    // last stopped at, when the cell is still its cell: the other problems of that cell come
    // next, each in turn. Without a cell (position -1) the walk starts at an end. Nothing when
    // no problem is reached.
    std::optional<Stop> Next(int position, int column, std::optional<std::size_t> current) const;
    std::optional<Stop> Previous(int position, int column,
                                 std::optional<std::size_t> current) const;
    // Where listed problem k is in the walk, its record's row being at `position` (0 for the
    // header's); nothing when the walk does not reach it there.
    std::optional<Stop> At(std::size_t k, int position) const;

private:
    // The walk's rows: index i holds position m_positions[i], line m_lines[i], and the walk's
    // problems before it number m_before[i].
    std::optional<Stop> StopAt(std::size_t i, std::size_t k) const;
    // The index of the first walk row at or after `position`.
    std::size_t RowIndexFrom(int position) const;

    std::shared_ptr<const ListedProblems> m_listed;
    const CellTable* m_table;
    std::uint64_t m_version;
    bool m_allRows = true;         // the view showed every row
    std::vector<int> m_viewRows;   // else the rows it showed
    std::vector<int> m_positions;
    std::vector<int> m_lines;
    std::vector<std::size_t> m_before;
    std::size_t m_count = 0;
};
