// The main window's rows shown: the filter bar, the other narrowings beside it, the rows found
// off the GUI thread and set as the grid's row view, and the status texts of the rows shown
// and of the selection.
#include <utility>

#include "app/MainDlg.h"
#include "base/DisplayText.h"
#include "table/RowView.h"

void CMainDlg::SetupFilterBar() {
    m_filterBar.hide();
    connect(&m_filterBar, &CFilterBar::FilterChanged, this, &CMainDlg::OnFilterChanged);
    connect(&m_filterBar, &CFilterBar::Closed, this, [this] {
        Layout(width(), height());
        m_grid.setFocus(Qt::OtherFocusReason);
    });
    connect(&m_filterBar, &CFilterBar::Done, this, [this] { m_grid.setFocus(Qt::OtherFocusReason); });
    connect(&m_narrower, &CRowNarrower::Found, this, &CMainDlg::OnRowsFound);
}

void CMainDlg::OpenFilterBar(const QString& typed) {
    if (!m_doc.IsLogLoaded() || m_pLoadThread)
        return;
    OfferShownFields();
    if (typed.isEmpty())
        m_filterBar.Open();
    else
        m_filterBar.OpenTyping(typed);
    Layout(width(), height());
}

void CMainDlg::OnFilterChanged() {
    m_narrowing.filterText = m_filterBar.FilterText();
    m_narrowing.textColumns.clear();
    const std::string field = m_filterBar.ChosenField();
    const std::vector<int> shown = m_grid.ShownTableColumns();
    {
        const auto table = m_doc.Cells().Read();
        for (const int column : shown)
            if (field.empty() || table->GetItemTextView(0, column) == field)
                m_narrowing.textColumns.push_back(column);
    }
    if (m_narrowing.textColumns.empty())
        m_narrowing.textColumns.push_back(-1);  // nothing shown to look in: no plain text holds
    Narrow();
}

void CMainDlg::SetRowTest(const std::string& name, std::shared_ptr<const RowTest> test) {
    if (test)
        m_narrowing.tests[name] = std::move(test);
    else
        m_narrowing.tests.erase(name);
    Narrow();
}

void CMainDlg::Narrow() {
    if (m_pLoadThread)
        return;
    m_narrower.Narrow(m_narrowing);
}

void CMainDlg::OnRowsFound(const NarrowedRows& found) {
    if (!found.error.empty()) {
        // The grid keeps the rows of the last good filter.
        m_filterBar.ShowRefusal(TextFromBytes(found.error));
        return;
    }
    m_filterBar.ShowAccepted();
    // The selection and the focus cell stay with their records: as table rows.
    const CellRange selected = m_grid.GetSelectedRange();
    const CellId focus = m_grid.GetFocusCell();
    const bool hadSelection = selected.IsValid() && m_grid.GetSelectedCount() > 0;
    const int selectedFirst = hadSelection ? m_grid.TableRowAt(selected.minRow) : -1;
    const int selectedLast = hadSelection ? m_grid.TableRowAt(selected.maxRow) : -1;
    const int focusRow = focus.row > 0 ? m_grid.TableRowAt(focus.row) : -1;
    RowView view;
    int shown = 0, all = 0;
    {
        const auto table = m_doc.Cells().Read();
        if (table->ShapeVersion() != found.shapeVersion) {
            Narrow();  // sorted or loaded meanwhile: these rows are of another order
            return;
        }
        all = table->GetRowCount() - table->GetFixedRowCount();
        shown = found.all ? all : static_cast<int>(found.rows.size());
        if (!found.all)
            view = RowView(*table, found.rows);
    }
    m_grid.SetRowView(std::move(view));
    const int first = selectedFirst > 0 ? m_grid.PositionOfTableRow(selectedFirst) : -1;
    const int last = selectedLast > 0 ? m_grid.PositionOfTableRow(selectedLast) : -1;
    if (first > 0 && last > 0)
        m_grid.SetSelectedRange(first, selected.minColumn, last, selected.maxColumn);
    const int focusPosition = focusRow > 0 ? m_grid.PositionOfTableRow(focusRow) : -1;
    if (focusPosition > 0) {
        m_grid.SetFocusCell(focusPosition, focus.column);
        m_grid.EnsureVisible(focusPosition, focus.column);
    }
    m_strRowFilter = found.all ? std::string() : m_narrowing.filterText;
    m_strShownText = found.all ? QString()
                               : QStringLiteral("Showing %1 of %2 QSOs")
                                     .arg(GroupedNumber(shown), GroupedNumber(all));
    if (std::exchange(m_bNoticeRows, false) && !found.all)
        SetNotice(m_strShownText);
    else
        ShowStatusText();
    PrepareWalkSoon();  // F8 goes through the rows shown
}

void CMainDlg::ResetNarrowing() {
    m_narrower.Cancel();
    m_narrowing = {};
    m_strRowFilter.clear();
    m_strShownText.clear();
    m_filterBar.SetFilterText({});
    if (m_filterBar.isVisibleTo(this)) {
        m_filterBar.hide();
        Layout(width(), height());
    }
    ShowStatusText();
}

void CMainDlg::OnGridSelectionText(const QString& text) {
    if (m_grid.GetFocusCell() != m_noticeCell)
        m_strNotice.clear();  // the user moved on from what the notice was about
    const CellRange selected = m_grid.GetSelectedRange();
    const int rows = selected.IsValid() ? selected.maxRow - selected.minRow + 1 : 0;
    SetStatusText(StatusSlot::Selection,
                  rows > 1 && !text.isEmpty()
                      ? QStringLiteral("%1 QSOs selected").arg(rows).toStdString()
                      : text.toStdString());
}
