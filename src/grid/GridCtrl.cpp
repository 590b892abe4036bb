#include "grid/GridCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <algorithm>
#include <climits>

#include "base/GuiThread.h"
#include "grid/ColumnSizing.h"
#include "grid/GridLog.h"
#include "table/FieldSort.h"
#include "grid/GridPainter.h"
#include "grid/QtConversions.h"

namespace {

constexpr int kSmoothScrollStep = 16;  // pixels per arrow click in the "SMOOTH" mode

}  // namespace

CGridCtrl::CGridCtrl(CellStore& cells, QWidget* parent)
    : QAbstractScrollArea(parent), m_cells(cells), m_guiThread(QThread::currentThread()) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted
    // The grid is the drop target under the mouse, also for drops it refuses: a widget that
    // does not accept drops would let them fall through to the window behind it. Files it
    // passes on to that window itself (see Decline).
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            &CGridCtrl::OnHorizontalAction);
    ApplySystemColours();
    m_cells.SetObserver(this);
    CacheViewportArea();
    UpdateScrollBars();
}

CGridCtrl::~CGridCtrl() { m_cells.SetObserver(nullptr); }

// The defaults that are the system's colours come from the palette.
void CGridCtrl::ApplySystemColours() {
    const QPalette& colours = palette();
    auto table = m_cells.Write();
    table->SetDefaultCellBackColour(DefaultCellKind::Normal,
                                    RefFromQColor(colours.color(QPalette::Base)));
    table->SetDefaultCellTextColour(DefaultCellKind::Normal,
                                    RefFromQColor(colours.color(QPalette::Text)));
    for (DefaultCellKind kind :
         {DefaultCellKind::FixedRow, DefaultCellKind::FixedColumn, DefaultCellKind::FixedBoth}) {
        table->SetDefaultCellBackColour(kind, RefFromQColor(colours.color(QPalette::Button)));
        table->SetDefaultCellTextColour(kind, RefFromQColor(colours.color(QPalette::Text)));
    }
    table->SetSelectionTextColour(RefFromQColor(colours.color(QPalette::HighlightedText)));
    m_scrollMode = table->GetScrollMode();
}

// ---- Store news --------------------------------------------------------------------------------

void CGridCtrl::OnCellStoreChanged(unsigned changes) {
    if (QThread::currentThread() == m_guiThread) {
        HandleChanges(changes | m_pendingChanges.exchange(0));
        return;
    }
    // One queued call carries every change made until it runs.
    if (m_pendingChanges.fetch_or(changes) == 0)
        PostToGuiThread(this, [this] { HandleChanges(m_pendingChanges.exchange(0)); });
}

void CGridCtrl::HandleChanges(unsigned changes) {
    if (changes == CHANGE_NONE) return;
    int scrollMode;
    int offset = 0;
    {
        auto table = m_cells.Read();
        // Rows taken away, or another number of them: a view of some rows means nothing now.
        if ((changes & CHANGE_ROWS_REMOVED) || !m_rows.ShowsRowsOf(*table)) m_rows = RowView();
        // The same for the columns: a load may bring other fields in as many columns.
        if ((changes & CHANGE_ROWS_REMOVED) || !m_columns.ShowsColumnsOf(*table))
            m_columns = ColumnView();
        scrollMode = table->GetScrollMode();
        if (scrollMode != m_scrollMode) {
            // Keep the view where it starts; "by cells" drops the partial offset.
            const ShownTable shown = Shown(*table);
            offset = scrollMode == GRID_SCROLL_BY_CELLS
                         ? ColumnStartAtOrBefore(shown, horizontalScrollBar()->value())
                         : XOffset(shown);
        }
    }
    // New rows or columns, or rows in a new order: the old selection means nothing now.
    if (changes & CHANGE_SHAPE) DropSelection();
    const bool modeChanged = scrollMode != m_scrollMode;
    m_scrollMode = scrollMode;
    if (m_allowDraw || modeChanged || (changes & CHANGE_ROWS_REMOVED)) UpdateScrollBars();
    if (changes & CHANGE_ROWS_REMOVED) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    if (modeChanged) horizontalScrollBar()->setValue(offset);
    if (m_allowDraw) viewport()->update();
}

// ---- Scrolling ---------------------------------------------------------------------------------

void CGridCtrl::CacheViewportArea() {
    const QSize area = maximumViewportSize();
    int spacing = 0;
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
        spacing = style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
    const int overlap = style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, this);
    m_areaWidth = area.width();
    m_areaHeight = area.height();
    m_barWidth = verticalScrollBar()->sizeHint().width() + spacing - overlap;
    m_barHeight = horizontalScrollBar()->sizeHint().height() + spacing - overlap;
}

void CGridCtrl::UpdateScrollBars() {
    ScrollPlan plan;
    {
        auto table = m_cells.Read();
        plan = PlanScrollBars(Shown(*table), QSize(m_areaWidth, m_areaHeight), m_barWidth,
                              m_barHeight, CurrentMinRowHeight(*table));
    }
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, plan.verticalMax);
    vertical->setPageStep(plan.verticalPage);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, plan.horizontalMax);
    horizontal->setPageStep(plan.horizontalPage);
    horizontal->setSingleStep(kSmoothScrollStep);
}

// In the "by cells" mode an arrow click moves to the next or previous column.
void CGridCtrl::OnHorizontalAction(int action) {
    if (m_scrollMode != GRID_SCROLL_BY_CELLS) return;
    if (action != QAbstractSlider::SliderSingleStepAdd &&
        action != QAbstractSlider::SliderSingleStepSub)
        return;
    auto table = m_cells.Read();
    const ShownTable shown = Shown(*table);
    const int current = XOffset(shown);
    const int target = action == QAbstractSlider::SliderSingleStepAdd
                           ? ColumnStartAtOrAfter(shown, current + 1)
                           : ColumnStartAtOrBefore(shown, current - 1);
    horizontalScrollBar()->setSliderPosition(target);
}

int CGridCtrl::TopRow(const ShownTable& table) const {
    return std::min(table.GetFixedRowCount(), table.GetRowCount()) + verticalScrollBar()->value();
}

int CGridCtrl::XOffset(const ShownTable& table) const {
    const int value = horizontalScrollBar()->value();
    if (m_scrollMode != GRID_SCROLL_BY_CELLS || value == 0) return value;
    return ColumnStartAtOrAfter(table, value);
}

int CGridCtrl::CurrentMinRowHeight(const CellTable& table) const {
    m_fonts.Update(table);
    return m_fonts.MinRowHeight();
}

GridLayout CGridCtrl::CurrentLayout(const ShownTable& table) const {
    return GridLayout(table, viewport()->size(), TopRow(table), XOffset(table),
                      CurrentMinRowHeight(table.Table()));
}

void CGridCtrl::scrollContentsBy(int, int) {
    int top, offset;
    {
        auto table = m_cells.Read();
        const ShownTable shown = Shown(*table);
        top = TopRow(shown);
        offset = XOffset(shown);
    }
    // "By cells": moving within one column changes nothing that shows.
    if (top == m_shownTopRow && offset == m_shownXOffset) return;
    viewport()->update();
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    CacheViewportArea();
    UpdateScrollBars();
}

// Laid out and shown: the size now is the one on screen (a window shown for the first time
// sends its children their sizes just before this).
void CGridCtrl::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    m_shown = true;
    FitIfAsked();
}

void CGridCtrl::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        CacheViewportArea();
        UpdateScrollBars();
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        viewport()->update();
}

// ---- Painting ----------------------------------------------------------------------------------

void CGridCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    GridPaintState state;
    state.selection = m_selection;
    state.focus = m_focus;
    state.showFocus = hasFocus();
    const QPalette& colours = palette();
    state.background = colours.color(QPalette::Window);
    state.darkShadow = colours.color(QPalette::Shadow);
    state.buttonHighlight = colours.color(QPalette::Light);
    state.buttonShadow = colours.color(QPalette::Dark);
    state.columnDropX = m_columnDropX;
    state.columnDropColour = colours.color(QPalette::Highlight);

    auto table = m_cells.Read();
    const ShownTable shown = Shown(*table);
    const GridLayout layout = CurrentLayout(shown);
    m_shownTopRow = TopRow(shown);
    m_shownXOffset = XOffset(shown);
    PaintGrid(painter, shown, layout, m_fonts, state);
}

// ---- IGrid -------------------------------------------------------------------------------------

void CGridCtrl::SetRedraw(bool allowDraw, bool resetScrollBars) {
    m_allowDraw = allowDraw;
    if (!allowDraw) return;
    RunOnGuiThread(this, [this, resetScrollBars] {
        FitIfAsked();
        if (resetScrollBars) UpdateScrollBars();
        viewport()->update();
    });
}

void CGridCtrl::ResetScrollBars() {
    RunOnGuiThread(this, [this] {
        UpdateScrollBars();
        if (m_allowDraw) viewport()->update();
    });
}

// Measures on the calling thread under the read lock (fonts work on any thread), then stores
// the widths; the view hears of them as of any other change.
void CGridCtrl::AutoSize(int first, int last, int autoSizeStyle, bool keepHidden) {
    QElapsedTimer clock;
    clock.start();
    std::vector<int> widths;
    int rows;
    {
        auto table = m_cells.Read();
        widths = MeasureColumnWidthsOnThreads(*table, first, last, autoSizeStyle);
        rows = table->GetRowCount();
    }
    qCDebug(GridLog, "%s: %zu column(s) from %d sized over %d rows, %lld ms",
            qPrintable(objectName()), widths.size(), first, rows, clock.elapsed());
    auto table = m_cells.Write();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int column = first + static_cast<int>(i);
        if (widths[i] >= 0 && (!keepHidden || table->GetColumnWidth(column) > 0))
            table->SetColumnWidth(column, widths[i]);
    }
}

// New widths for every column: a fit still waiting was asked for on the old ones.
void CGridCtrl::AutoSizeColumns(int autoSizeStyle) {
    m_askedFit = kNoFit;
    AutoSize(0, INT_MAX, autoSizeStyle, true);
}

void CGridCtrl::AutoSizeColumn(int column, int autoSizeStyle, bool resetScrollBars) {
    if (column < 0) return;
    AutoSize(column, column, autoSizeStyle, true);
    if (resetScrollBars) ResetScrollBars();
}

void CGridCtrl::ExpandColumnsToFit(bool includeFixedColumns) {
    m_askedFit = includeFixedColumns ? 1 : 0;
    FitIfAsked();
}

// Makes the fit last asked for, once the grid is shown and draws; on the asking thread or on
// the GUI thread, whichever finds both true first.
void CGridCtrl::FitIfAsked() {
    if (!m_shown || !m_allowDraw) return;
    const int asked = m_askedFit.exchange(kNoFit);
    if (asked != kNoFit) FitColumns(asked != 0);
}

// Fits the columns shown (a hidden one keeps its width for when it shows again).
void CGridCtrl::FitColumns(bool includeFixedColumns) {
    auto table = m_cells.Write();
    GridFonts fonts;
    fonts.Update(*table);
    const ShownTable shown = Shown(*table);
    // Once the columns fill the width no horizontal bar is needed; a vertical one is when the
    // rows overflow the whole height.
    const bool verticalBar = RowsOverflow(shown, m_areaHeight, fonts.MinRowHeight());
    const int clientWidth = m_areaWidth - (verticalBar ? m_barWidth.load() : 0);
    std::vector<int> widths(static_cast<std::size_t>(shown.GetColumnCount()));
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] = shown.GetColumnWidth(static_cast<int>(c));
    FitColumnWidths(widths, includeFixedColumns ? 0 : table->GetFixedColumnCount(), clientWidth);
    qCDebug(GridLog, "%s: %zu column(s) fitted to %d pixels", qPrintable(objectName()),
            widths.size(), clientWidth);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const int column = shown.TableColumn(static_cast<int>(c));
        if (widths[c] != table->GetColumnWidth(column)) table->SetColumnWidth(column, widths[c]);
    }
}

void CGridCtrl::SetFocus() {
    RunOnGuiThread(this, [this] { setFocus(Qt::OtherFocusReason); });
}

// ---- View options and the row view -------------------------------------------------------------

void CGridCtrl::SetFullRowMode(bool on) {
    if (on == m_flags.fullRowMode) return;
    m_flags.fullRowMode = on;
    ClearSelection();
    auto table = m_cells.Write();
    if (table->GetSortColumn() != -1) table->SetSortColumn(-1);
}

void CGridCtrl::SetRowView(RowView view) {
    m_rows = std::move(view);
    DropSelection();
    UpdateScrollBars();
    viewport()->update();
}

int CGridCtrl::TableRowAt(int position) const {
    auto table = m_cells.Read();
    const ShownTable shown = Shown(*table);
    return position >= 0 && position < shown.GetRowCount() ? shown.TableRow(position) : -1;
}

int CGridCtrl::PositionOfTableRow(int row) const {
    auto table = m_cells.Read();
    return row >= 0 && row < table->GetRowCount() ? Shown(*table).PositionOf(row) : -1;
}

std::vector<int> CGridCtrl::GetSelectedTableRows() const {
    auto table = m_cells.Read();
    const ShownTable shown = Shown(*table);
    const CellRange selected = ClampToTable(m_selection, shown);
    std::vector<int> rows;
    if (!selected.IsValid()) return rows;
    for (int position = selected.minRow; position <= selected.maxRow; ++position)
        rows.push_back(shown.TableRow(position));
    return rows;
}

void CGridCtrl::SetColumnView(ColumnView view) {
    m_columns = std::move(view);
    DropSelection();
    UpdateScrollBars();
    viewport()->update();
}

int CGridCtrl::TableColumnAt(int position) const {
    auto table = m_cells.Read();
    const ShownTable shown = Shown(*table);
    return position >= 0 && position < shown.GetColumnCount() ? shown.TableColumn(position) : -1;
}

int CGridCtrl::PositionOfTableColumn(int column) const {
    auto table = m_cells.Read();
    return column >= 0 && column < table->GetColumnCount() ? Shown(*table).ColumnPositionOf(column)
                                                           : -1;
}

std::vector<int> CGridCtrl::ShownTableColumns() const {
    auto table = m_cells.Read();
    const ShownTable shown = Shown(*table);
    std::vector<int> columns;
    for (int position = shown.GetFixedColumnCount(); position < shown.GetColumnCount(); ++position)
        columns.push_back(shown.TableColumn(position));
    return columns;
}

void CGridCtrl::SetColumnHidden(int column, bool hidden) {
    {
        auto table = m_cells.Read();
        if (!m_columns.ShowsColumnsOf(*table)) m_columns = ColumnView();
        m_columns.SetHidden(*table, column, hidden);
    }
    SetColumnView(std::move(m_columns));
    emit ColumnsArranged();
}

void CGridCtrl::MoveColumn(int column, int before) {
    {
        auto table = m_cells.Read();
        if (!m_columns.ShowsColumnsOf(*table)) m_columns = ColumnView();
        m_columns.Move(*table, column, before);
    }
    SetColumnView(std::move(m_columns));
    emit ColumnsArranged();
}

// ---- Header press ------------------------------------------------------------------------------

void CGridCtrl::OnHeaderCellPress(int row, int position) {
    if (!m_flags.headerSort) return;
    const int column = TableColumnAt(position);
    if (!m_cells.Read()->IsValid(row, column)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool sorted;
    {
        auto table = m_cells.Write();
        // A view of some rows keeps them, in the table's new order.
        RowView* view = m_rows.ShowsAllRows() || !m_rows.ShowsRowsOf(*table) ? nullptr : &m_rows;
        sorted = SortOnHeaderPress(*table, row, column, view);
    }
    if (sorted) {
        DropSelection();
        viewport()->update();
    }
    QApplication::restoreOverrideCursor();
}
