// The problems panel's table: one row per listed problem (log/ProblemWalk.h), its texts read
// from the log's table when a row is painted, so that a million problems cost no copy of a
// cell. Columns Line, Field, Severity (an icon and the word), Rule, Value, Message; sorted by
// any of them through an order of its own, the problems themselves staying as they are. The
// order is made off the GUI thread (CProblemSorter): the rows keep their order until the new
// one is ready and then change in one step, the selection and the current row kept.
//
// GUI thread only. Each data() call reads the store under its read lock, as the grid's
// painting does; RecordRows finds the row that holds a problem's record now.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ProblemSorter.h"
#include "log/ProblemWalk.h"

class CellStore;
class RecordRows;

class CProblemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LineColumn, FieldColumn, SeverityColumn, RuleColumn, ValueColumn, MessageColumn, ColumnCount };

    CProblemsModel(const CellStore& cells, RecordRows& rows, QObject* parent = nullptr);

    // Lists `listed` from now on (null: nothing), as listed until it is in the order of the
    // last sort; a sort still being made for the listing before is dropped.
    void SetListed(std::shared_ptr<const ListedProblems> listed);
    const std::shared_ptr<const ListedProblems>& Listed() const { return m_listed; }
    // The listed problem a row of the model shows: its index among the listed.
    std::size_t ListedAt(int row) const;
    // The model row that shows listed problem k; -1 for none.
    int RowOfListed(std::size_t k) const;
    // The selected rows' problems as tab-separated text, a line each, with the columns' names
    // first; tabs and line breaks within a text become spaces.
    QString TabSeparated(const std::vector<int>& rows) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Asks for the rows in the order of `column`; they change when it is ready (Sorted).
    void sort(int column, Qt::SortOrder order) override;
    // Whether an order asked for is still being made.
    bool IsSorting() const { return m_sorter.IsBusy(); }
    // Stops making orders, for good (the store is about to go).
    void StopSorting() { m_sorter.Quit(); }

signals:
    // The rows are in the order last asked for.
    void Sorted();

private:
    const QIcon& SeverityIcon(Severity severity) const;
    // The text of one cell of the panel, the table read under the caller's lock.
    QString Text(const CellTable& table, const Problem& problem, int column) const;
    // Asks the sorter for the listing's order, or shows it as listed when that is the order.
    void AskForOrder();
    // Shows the rows in `order` (empty: as listed), the persistent indexes moved with them.
    void ShowOrder(std::vector<std::uint32_t> order);

    const CellStore& m_cells;
    RecordRows& m_rows;
    std::shared_ptr<const ListedProblems> m_listed;
    int m_sortColumn = LineColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<std::uint32_t> m_order;     // listed index by model row; empty: as listed
    std::vector<std::int32_t> m_rowOfListed;  // the reverse, when m_order is not empty
    mutable QIcon m_icons[3];               // by Severity, each made when first wanted
    CProblemSorter m_sorter;
};
