// The DXCC matrix as a table: a row per entity worked (its code, its name; a deleted entity's
// name in italics with "(deleted)"), a column per band worked, in frequency order, then "All"
// and the entity's QSOs; each band cell "W" (worked) or "C" (confirmed by one of the sources
// chosen), a confirmed one on a lighter shade of the bars' colour. Below the entities, the
// rows of totals: the entities worked and confirmed, current and deleted ones counted apart.
//
// CDxccSortModel sorts the entities by any column (a band or All: confirmed, then worked,
// then not worked) and keeps the totals at the bottom either way.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ChartLook.h"
#include "check/LogCounts.h"

class CDxccMatrixModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kTotalRows = 4;

    CDxccMatrixModel(std::shared_ptr<const LogCounts> counts, const ChartLook& look,
                     QObject* parent = nullptr);

    std::uint8_t Sources() const { return m_sources; }
    // The sources whose Y confirms a QSO: the cells and totals change with them.
    void SetSources(std::uint8_t sources);

    // The filter that shows the QSOs of a cell: the entity's on the cell's band, or on all
    // bands for its code, name, All and QSOs; empty for the totals and a cell not worked.
    std::string FilterAt(const QModelIndex& index) const;
    bool IsTotalRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The columns before the bands and after them.
    static constexpr int kCodeColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kFirstBandColumn = 2;
    int AllColumn() const;
    int QsosColumn() const;

    // The cell a band or All column shows for an entity row; null for the other columns.
    const DxccCell* CellAt(int row, int column) const;
    QVariant EntityData(int row, int column, int role) const;
    QVariant TotalData(int row, int column, int role) const;

    std::shared_ptr<const LogCounts> m_counts;
    ChartLook m_look;
    std::uint8_t m_sources = kEverySource;
    DxccTotals m_totals;
};

class CDxccSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
