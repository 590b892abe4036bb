// The main window's columns shown: the header's menu (hide this column, every field to show or
// hide, show all, fit, reset), moves made by dragging a header, and the arrangement the
// settings keep by field name and apply to every log that loads.
#include <QMenu>

#include "app/MainDlg.h"
#include "base/DisplayText.h"
#include "settings/ColumnSettings.h"

void CMainDlg::ShowColumnMenu(int column, const QPoint& globalPos) {
    if (!m_doc.IsLogLoaded() || m_pLoadThread)
        return;
    std::vector<std::pair<int, QString>> fields;  // every non-fixed column, in the view's order
    int fixedColumns;
    QString name;
    {
        const auto table = m_doc.Cells().Read();
        fixedColumns = table->GetFixedColumnCount();
        const ColumnView& view = m_grid.GetColumnView();
        std::vector<int> order = view.ShowsColumnsOf(*table) ? view.Order() : std::vector<int>();
        if (order.empty())
            for (int c = fixedColumns; c < table->GetColumnCount(); ++c) order.push_back(c);
        for (const int c : order) fields.emplace_back(c, TextFromBytes(table->GetItemTextView(0, c)));
        if (column >= 0) name = TextFromBytes(table->GetItemTextView(0, column));
    }
    QMenu menu(this);
    menu.setObjectName("IDM_COLUMN_MENU");
    QAction* hide = menu.addAction(column >= fixedColumns ? QStringLiteral("Hide %1").arg(name)
                                                          : QStringLiteral("Hide This Column"));
    hide->setObjectName("IDM_HIDE_COLUMN");
    hide->setEnabled(column >= fixedColumns);  // "Line" stays
    connect(hide, &QAction::triggered, this, [this, column] { m_grid.SetColumnHidden(column, true); });
    menu.addSeparator();
    for (const auto& [c, field] : fields) {
        QAction* action = menu.addAction(field);
        action->setCheckable(true);
        action->setChecked(!m_grid.GetColumnView().IsHidden(c));
        const int shown = c;
        connect(action, &QAction::toggled, this,
                [this, shown](bool on) { m_grid.SetColumnHidden(shown, !on); });
    }
    menu.addSeparator();
    QAction* showAll = menu.addAction("Show all columns");
    showAll->setObjectName("IDM_SHOW_ALL_COLUMNS");
    connect(showAll, &QAction::triggered, this, [this, fields] {
        for (const auto& field : fields)
            if (m_grid.GetColumnView().IsHidden(field.first))
                m_grid.SetColumnHidden(field.first, false);
    });
    QAction* fit = menu.addAction("Fit columns");
    fit->setObjectName("IDM_FIT_COLUMNS");
    connect(fit, &QAction::triggered, this, &CMainDlg::FitColumns);
    QAction* reset = menu.addAction("Reset columns");
    reset->setObjectName("IDM_RESET_COLUMNS");
    connect(reset, &QAction::triggered, this, &CMainDlg::ResetColumns);
    menu.exec(globalPos);
}

// Every column as wide as its texts, by the grid's own rule.
void CMainDlg::FitColumns() {
    const int style = m_doc.Cells().Read()->GetAutoSizeStyle();
    m_grid.AutoSizeColumns(style);
    m_grid.ResetScrollBars();
}

void CMainDlg::ApplyColumnArrangement() {
    ColumnView view;
    {
        const auto table = m_doc.Cells().Read();
        view = ArrangeColumns(*table, ReadColumnArrangement());
    }
    m_grid.SetColumnView(std::move(view));
    OfferShownFields();
}

// After each change the user made: the whole arrangement, so that the next log, and the next
// start, show the columns so.
void CMainDlg::StoreColumns() {
    ColumnArrangement arrangement;
    {
        const auto table = m_doc.Cells().Read();
        arrangement = ArrangementOf(*table, m_grid.GetColumnView(), ReadColumnArrangement());
    }
    QString why;
    if (!StoreColumnArrangement(arrangement, &why))
        TellSettingsNotSaved(why);
    OfferShownFields();
    if (!m_narrowing.NarrowsNothing())
        OnFilterChanged();  // a plain text looks in the columns shown
}

// Every column, in the log's order, fitted to its texts; the settings forget the arrangement.
void CMainDlg::ResetColumns() {
    QString why;
    if (!DeleteColumnArrangement(&why))
        TellSettingsNotSaved(why);
    m_grid.SetColumnView(ColumnView());
    FitColumns();
    OfferShownFields();
    if (!m_narrowing.NarrowsNothing())
        OnFilterChanged();
}

void CMainDlg::OfferShownFields() {
    std::vector<std::string> names;
    const std::vector<int> shown = m_grid.ShownTableColumns();
    {
        const auto table = m_doc.Cells().Read();
        for (const int column : shown) names.emplace_back(table->GetItemTextView(0, column));
    }
    m_filterBar.SetFieldNames(names);
}
