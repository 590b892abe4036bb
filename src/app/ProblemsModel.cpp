/*
 * Shows a list of problems as table rows and lays a replaceable order over it. SetListed() and
 * sort() both end in AskForOrder(), which either shows the rows as listed at once or hands the
 * listing to the sorter; the sorter's answer arrives in ShowOrder(). ListedAt() and RowOfListed()
 * translate between model rows and listed indexes, and the rest of the class goes through them, so
 * m_order and m_rowOfListed must change together. Cell texts are made on demand in Text(), for
 * which the caller holds the store's read lock and has updated m_rows.
 */
#include "app/ProblemsModel.h"

#include <QApplication>
#include <QStyle>

#include "base/DisplayText.h"
#include "log/RecordRows.h"
#include "table/CellStore.h"
#include "table/CellTable.h"

namespace {

// Indexed by the Column enum in headerData() and TabSeparated(), so the order here must follow the
// enum.
const char* const kColumnNames[] = {"Line", "Field", "Severity", "Rule", "Value", "Message"};

QString SeverityWord(Severity severity) {
    switch (severity) {
        case Severity::Error: return QStringLiteral("Error");
        case Severity::Warning: return QStringLiteral("Warning");
        case Severity::Note: return QStringLiteral("Note");
    }
    return {};
}

// A text on one line of the panel or of a copied line: tabs and line breaks as spaces.
QString OneLine(QString text) {
    // Replaced one for one, so a carriage return with a line feed leaves two spaces.
    for (QChar& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

CProblemsModel::CProblemsModel(const CellStore& cells, RecordRows& rows, QObject* parent)
    : QAbstractTableModel(parent), m_cells(cells), m_rows(rows), m_sorter(cells) {
    connect(&m_sorter, &CProblemSorter::Sorted, this, [this](const SortedProblems& sorted) {
        // Compares the listing itself, not its size: an order holds indexes into one listing and
        // would show wrong rows, or reach past the end, in another.
        if (sorted.sort.listed != m_listed) return;  // made for a listing since replaced
        ShowOrder(sorted.order);
    });
}

// Made when first painted, not with the window: the style's icons are looked for in the icon
// theme, which takes a few milliseconds of the program's start.
const QIcon& CProblemsModel::SeverityIcon(Severity severity) const {
    // The severity's value is the index, so m_icons needs a slot for each severity.
    QIcon& icon = m_icons[static_cast<int>(severity)];
    if (icon.isNull()) {
        const QStyle::StandardPixmap pixmap = severity == Severity::Error     ? QStyle::SP_MessageBoxCritical
                                              : severity == Severity::Warning ? QStyle::SP_MessageBoxWarning
                                                                              : QStyle::SP_MessageBoxInformation;
        icon = QApplication::style()->standardIcon(pixmap);
    }
    return icon;
}

void CProblemsModel::SetListed(std::shared_ptr<const ListedProblems> listed) {
    // Cancelled before the reset, so that no order for the old listing can arrive for the new one.
    // The column and direction last sorted by stay, and AskForOrder() applies them again at the
    // end.
    m_sorter.Cancel();
    beginResetModel();
    m_listed = std::move(listed);
    m_order.clear();
    m_rowOfListed.clear();
    endResetModel();
    AskForOrder();
}

std::size_t CProblemsModel::ListedAt(int row) const {
    const auto r = static_cast<std::size_t>(row);
    // No bounds check here: the caller must pass a row below rowCount().
    return m_order.empty() ? r : m_order[r];
}

int CProblemsModel::RowOfListed(std::size_t k) const {
    if (!m_listed || k >= m_listed->Count()) return -1;
    return m_order.empty() ? static_cast<int>(k) : m_rowOfListed[k];
}

int CProblemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_listed ? 0 : static_cast<int>(m_listed->Count());
}

int CProblemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString CProblemsModel::Text(const CellTable& table, const Problem& problem, int column) const {
    const ProblemList& list = *m_listed->List();
    const int row = m_rows.RowOf(problem.line);
    switch (column) {
        case LineColumn: return QString::number(problem.line);
        case FieldColumn: return TextFromBytes(list.Field(table, problem, row));
        case SeverityColumn: return SeverityWord(problem.rule->severity);
        case RuleColumn: return TextFromBytes(problem.rule->id);
        case ValueColumn: return OneLine(TextFromBytes(list.Value(table, problem, row)));
        case MessageColumn: return OneLine(TextFromBytes(list.Message(table, problem, row)));
        default: return {};
    }
}

QVariant CProblemsModel::data(const QModelIndex& index, int role) const {
    if (!m_listed || !index.isValid() || index.row() >= rowCount()) return {};
    const Problem& problem = (*m_listed)[ListedAt(index.row())];
    // Icon and alignment are answered before the store is locked, as they need nothing from the
    // log's table.
    if (role == Qt::DecorationRole && index.column() == SeverityColumn)
        return SeverityIcon(problem.rule->severity);
    if (role == Qt::TextAlignmentRole && index.column() == LineColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    if (role == Qt::ToolTipRole && index.column() != MessageColumn && index.column() != ValueColumn)
        return {};
    const auto table = m_cells.Read();
    m_rows.Update(*table);
    return Text(*table, problem, index.column());
}

QVariant CProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(kColumnNames[section]);
}

void CProblemsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount) return;
    // Kept even when nothing is listed yet, so that the next SetListed() sorts by it.
    m_sortColumn = column;
    m_sortOrder = order;
    AskForOrder();
}

void CProblemsModel::AskForOrder() {
    // Ascending by line counts as the listed order, so it needs no run of the worker. Any other
    // choice leaves the present rows in place until the sorter answers.
    if (m_listed && (m_sortColumn != LineColumn || m_sortOrder != Qt::AscendingOrder)) {
        m_sorter.Sort({m_listed, m_sortColumn, m_sortOrder == Qt::DescendingOrder});
        return;
    }
    m_sorter.Cancel();
    // With no order laid over the listing no row moves, so the layout signals are skipped; Sorted
    // still goes out for those who wait for it.
    if (!m_order.empty()) ShowOrder({});
    else emit Sorted();
}

void CProblemsModel::ShowOrder(std::vector<std::uint32_t> order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read only after layoutAboutToBeChanged, because selection models make their persistent
    // indexes in answer to that signal.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> listedBefore;
    listedBefore.reserve(static_cast<std::size_t>(before.size()));
    // Translated while m_order is still the old one; afterwards the old rows could no longer be
    // traced to their problems.
    for (const QModelIndex& index : before) listedBefore.push_back(ListedAt(index.row()));
    m_order = std::move(order);
    m_rowOfListed.clear();
    if (!m_order.empty()) {
        m_rowOfListed.assign(m_order.size(), -1);
        // Inverts the order: 2, 0, 1 gives 1, 2, 0, so a selection on listed problem 0 moves to
        // row 1.
        for (std::size_t r = 0; r < m_order.size(); ++r) m_rowOfListed[m_order[r]] = static_cast<std::int32_t>(r);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        after.push_back(index(RowOfListed(listedBefore[static_cast<std::size_t>(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit Sorted();
}

QString CProblemsModel::TabSeparated(const std::vector<int>& rows) const {
    QString text;
    for (int c = 0; c < ColumnCount; ++c) text += (c ? "\t" : "") + QString::fromLatin1(kColumnNames[c]);
    text += '\n';
    if (!m_listed) return text;
    // One lock for the whole copy, so all its lines come from the same state of the log.
    const auto table = m_cells.Read();
    m_rows.Update(*table);
    for (const int row : rows) {
        if (row < 0 || row >= rowCount()) continue;
        const Problem& problem = (*m_listed)[ListedAt(row)];
        // Text() already cleans Value and Message; the call here covers the other columns, so that
        // no text can break the tab-separated layout.
        for (int c = 0; c < ColumnCount; ++c) text += (c ? "\t" : "") + OneLine(Text(*table, problem, c));
        text += '\n';
    }
    return text;
}
