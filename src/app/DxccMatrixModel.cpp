/*
 * Presents the shared counts as table cells worked out on demand; only the totals are kept, for
 * the sources chosen. data() sends a row past the entities to TotalData and the others to
 * EntityData, and both rely on the column order code, name, bands, All, QSOs. The sort keys come
 * under Qt::UserRole, so the sorting proxy compares them only when that is its sort role. Rows
 * here are those of the counts: an index of the proxy must be mapped to this model before FilterAt
 * or IsTotalRow gets it.
 */
#include "app/DxccMatrixModel.h"

#include <QBrush>
#include <QFont>

#include "check/CountFilters.h"
#include "check/CountsTable.h"
#include "table/TextCase.h"

namespace {

// The names and the fields below run in the same order, one per total row, so a change to one
// array needs the same change to the other.
constexpr const char* kTotalNames[CDxccMatrixModel::kTotalRows] = {
    "Worked", "Confirmed", "Deleted worked", "Deleted confirmed"};
constexpr int DxccTally::*kTotalFields[CDxccMatrixModel::kTotalRows] = {
    &DxccTally::worked, &DxccTally::confirmed, &DxccTally::deletedWorked,
    &DxccTally::deletedConfirmed};

}  // namespace

// The totals are computed from m_counts and m_sources, so both must stay declared before m_totals.
// The counts must not be null.
CDxccMatrixModel::CDxccMatrixModel(std::shared_ptr<const LogCounts> counts, const ChartLook& look,
                                   QObject* parent)
    : QAbstractTableModel(parent),
      m_counts(std::move(counts)),
      m_look(look),
      m_totals(TotalDxcc(m_counts->dxcc, m_sources)) {}

// The sources affect texts, fonts, backgrounds, sort keys and totals at once, so the whole model
// is reset and views ask for everything again. The totals are renewed within the reset, so no view
// reads old ones beside new cells.
void CDxccMatrixModel::SetSources(std::uint8_t sources) {
    beginResetModel();
    m_sources = sources;
    m_totals = TotalDxcc(m_counts->dxcc, m_sources);
    endResetModel();
}

// With three bands, these take columns 2 to 4, All is 5 and QSOs 6, which makes seven columns.
int CDxccMatrixModel::AllColumn() const {
    return kFirstBandColumn + static_cast<int>(m_counts->dxcc.bands.size());
}

int CDxccMatrixModel::QsosColumn() const { return AllColumn() + 1; }

bool CDxccMatrixModel::IsTotalRow(int row) const {
    return row >= static_cast<int>(m_counts->dxcc.rows.size());
}

// A valid parent is a cell of this flat table and has no children, hence 0.
int CDxccMatrixModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_counts->dxcc.rows.size()) + kTotalRows;
}

int CDxccMatrixModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : QsosColumn() + 1;
}

// The row must be an entity's: a total row would index past the end of the entities. Callers test
// IsTotalRow first.
const DxccCell* CDxccMatrixModel::CellAt(int row, int column) const {
    const DxccRow& entity = m_counts->dxcc.rows[static_cast<std::size_t>(row)];
    if (column == AllColumn())
        return &entity.all;
    if (column >= kFirstBandColumn && column < AllColumn())
        return &entity.bands[static_cast<std::size_t>(column - kFirstBandColumn)];
    return nullptr;
}

std::string CDxccMatrixModel::FilterAt(const QModelIndex& index) const {
    if (!index.isValid() || IsTotalRow(index.row()))
        return {};
    const DxccRow& entity = m_counts->dxcc.rows[static_cast<std::size_t>(index.row())];
    const DxccCell* cell = CellAt(index.row(), index.column());
    // Code, name and QSOs have no cell and pass this test; they go on to the filter for all bands.
    if (cell && !cell->IsWorked())
        return {};
    // A null band asks for the entity's QSOs on every band.
    if (index.column() < kFirstBandColumn || index.column() >= AllColumn())
        return DxccFilterText(*entity.entity, nullptr);
    const AdifBand* band = m_counts->dxcc.bands[static_cast<std::size_t>(index.column() - kFirstBandColumn)];
    // The filter is made from a BandCount, while the column knows only its AdifBand. The two are
    // matched by address, so both lists must point to the same band objects.
    for (const BandCount& count : m_counts->bands)
        if (count.adif == band)
            return DxccFilterText(*entity.entity, &count);
    return {};
}

QVariant CDxccMatrixModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    return IsTotalRow(index.row()) ? TotalData(index.row(), index.column(), role)
                                   : EntityData(index.row(), index.column(), role);
}

QVariant CDxccMatrixModel::EntityData(int row, int column, int role) const {
    const DxccRow& entity = m_counts->dxcc.rows[static_cast<std::size_t>(row)];
    const DxccCell* cell = CellAt(row, column);
    switch (role) {
        case Qt::DisplayRole:
            if (cell)
                return QString::fromStdString(DxccCellText(*cell, m_sources));
            if (column == kCodeColumn)
                return entity.entity->code;
            if (column == kNameColumn)
                return QString::fromUtf8(entity.entity->name.data(),
                                         static_cast<int>(entity.entity->name.size())) +
                       (entity.entity->deleted ? " (deleted)" : "");
            return entity.all.qsos;
        case Qt::UserRole:  // the sort key
            // Keys 0, 1 and 2 stand for not worked, worked and confirmed, so a descending sort
            // puts confirmed entities first.
            if (cell)
                return !cell->IsWorked() ? 0 : cell->IsConfirmed(m_sources) ? 2 : 1;
            if (column == kNameColumn)
                return data(index(row, column), Qt::DisplayRole);
            return column == kCodeColumn ? entity.entity->code : entity.all.qsos;
        case Qt::TextAlignmentRole:
            return column == kNameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                         : int(Qt::AlignCenter);
        case Qt::FontRole: {
            QFont font = m_look.font;
            font.setItalic(column == kNameColumn && entity.entity->deleted);
            font.setBold(cell && cell->IsConfirmed(m_sources));
            return font;
        }
        case Qt::BackgroundRole:
            if (cell && cell->IsWorked() && cell->IsConfirmed(m_sources))
                return QBrush(m_look.lightBars);
            return QBrush(m_look.back);
        case Qt::ForegroundRole:
            return QBrush(m_look.text);
        default:
            return {};
    }
}

QVariant CDxccMatrixModel::TotalData(int row, int column, int role) const {
    // With 100 entities, row 102 gives 2, the entities that are deleted and worked.
    const int total = row - static_cast<int>(m_counts->dxcc.rows.size());
    switch (role) {
        case Qt::DisplayRole:
            if (column == kNameColumn)
                return kTotalNames[total];
            // The member pointer picks which of the four numbers of the band's tally this row
            // shows.
            if (column >= kFirstBandColumn && column < AllColumn())
                return m_totals.bands[static_cast<std::size_t>(column - kFirstBandColumn)].*
                       kTotalFields[total];
            if (column == AllColumn())
                return m_totals.all.*kTotalFields[total];
            // The code and QSOs columns stay blank in the total rows.
            return {};
        case Qt::TextAlignmentRole:
            return column == kNameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                         : int(Qt::AlignCenter);
        case Qt::FontRole: {
            QFont font = m_look.font;
            font.setBold(true);
            return font;
        }
        case Qt::BackgroundRole:
            return QBrush(m_look.headBack);
        case Qt::ForegroundRole:
            return QBrush(m_look.headText);
        default:
            return {};
    }
}

QVariant CDxccMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::FontRole)
        return m_look.font;
    if (role != Qt::DisplayRole)
        return {};
    if (section == kCodeColumn)
        return "DXCC";
    if (section == kNameColumn)
        return "Entity";
    if (section == AllColumn())
        return "All";
    if (section == QsosColumn())
        return "QSOs";
    // The other columns have returned by now, so the section is a band's and the subtraction stays
    // within the list.
    const AdifBand* band = m_counts->dxcc.bands[static_cast<std::size_t>(section - kFirstBandColumn)];
    return QString::fromStdString(UpperCaseText(band->name));
}

bool CDxccSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto* matrix = static_cast<const CDxccMatrixModel*>(sourceModel());
    const bool leftTotal = matrix->IsTotalRow(left.row());
    const bool rightTotal = matrix->IsTotalRow(right.row());
    // Qt reverses the order for a descending sort; the totals stay last and in their order.
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    if (leftTotal || rightTotal) {
        // Two totals keep their row order: in a descending sort the higher row counts as the
        // smaller, and the reversal puts it back below.
        if (leftTotal && rightTotal)
            return (left.row() < right.row()) == ascending;
        // Ascending, an entity is less than a total. Descending, the total is the lesser one,
        // which the reversal moves to the end.
        return leftTotal != ascending;
    }
    // Two entities are compared by the proxy's own rule, on the data of its sort role.
    return QSortFilterProxyModel::lessThan(left, right);
}
