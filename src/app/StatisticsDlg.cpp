#include "app/StatisticsDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "grid/GridFonts.h"
#include "settings/GridSettings.h"
#include "ui/DialogUnits.h"
#include "ui/SystemLook.h"

namespace {

constexpr DefaultCellKind kEveryCellKind[] = {DefaultCellKind::Normal, DefaultCellKind::FixedRow,
                                              DefaultCellKind::FixedColumn,
                                              DefaultCellKind::FixedBoth};

// The grid is at least this wide, in dialog units, and this many rows high; it grows with
// its rows up to this share of the screen's height, and scrolls beyond.
constexpr int kMinimumGridWidth = 160;
constexpr int kMinimumShownRows = 5;
constexpr double kScreenShare = 0.6;

}  // namespace

CStatisticsDlg::CStatisticsDlg(int qsos, int uniqueCallsigns, const std::vector<BandTally>& tallies,
                               QWidget* parent)
    : QDialog(parent), m_staticQsos(this), m_staticCalls(this), m_grid(m_bandTable, this) {
    setObjectName("IDD_STATISTICS");
    setWindowTitle("Statistics");
    m_staticQsos.setObjectName("IDC_STAT_QSOS");
    m_staticCalls.setObjectName("IDC_STAT_CALLS");
    m_grid.setObjectName("IDC_STAT_GRID");

    SetupGrid(tallies);
    m_staticQsos.setText(QString::number(qsos));
    m_staticCalls.setText(QString::number(uniqueCallsigns));

    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel("QSOs:", this), 0, 0);
    counts->addWidget(&m_staticQsos, 0, 1);
    counts->addWidget(new QLabel("Unique Callsigns:", this), 1, 0);
    counts->addWidget(&m_staticCalls, 1, 1);
    counts->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(&m_grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const int minimumWidth =
        std::max(MapDialogSize(font(), kMinimumGridWidth, 0).width(), counts->sizeHint().width());
    m_grid.setFixedSize(GridSize(minimumWidth));
}

void CStatisticsDlg::SetupGrid(const std::vector<BandTally>& tallies) {
    const GridSettings settings = LoadGridSettings(SystemColoursOf(palette()));
    const int dpiY = logicalDpiY();
    const LogFont font = GridFontFromText(settings.font, SystemGuiLogFont(dpiY), dpiY);
    // A list read a row at a time: whole rows are selected, one at a time; no tips, and
    // header presses neither select nor sort.
    m_grid.SetFullRowMode(true);
    m_grid.SetSingleRowSelection(true);
    m_grid.SetHeaderSelection(false);
    m_grid.SetTitleTips(false);
    m_grid.SetHeaderSort(false);
    {
        auto table = m_grid.Cells().Write();
        // Of the settings only these: the header cells and the selected text keep the
        // grid's own colours, and the scroll mode stays smooth.
        for (DefaultCellKind kind : kEveryCellKind)
            table->SetDefaultCellFont(kind, font);
        table->SetDefaultCellTextColour(DefaultCellKind::Normal, settings.textColour);
        table->SetDefaultCellBackColour(DefaultCellKind::Normal, settings.backColour);
        table->SetLineStyle(static_cast<int>(settings.style));
        table->SetGridLineColour(settings.linesColour);
        table->SetSelectionBackColour(settings.selBackColour);
        FillBandTable(*table, tallies);
    }
    const int autoSizeStyle = m_grid.Cells().Read()->GetAutoSizeStyle();
    m_grid.AutoSizeColumns(autoSizeStyle);
}

QSize CStatisticsDlg::GridSize(int minimumWidth) {
    const auto table = m_grid.Cells().Read();
    GridFonts fonts;
    fonts.Update(*table);
    int width = 0;
    for (int column = 0; column < table->GetColumnCount(); ++column)
        width += table->GetColumnWidth(column);
    int height = 0;
    for (int row = 0; row < table->GetRowCount(); ++row)
        height += ShownRowHeight(ShownTable(*table), row, fonts.MinRowHeight());
    const int rowHeight = std::max(table->GetDefaultRowHeight(), fonts.MinRowHeight());
    height = std::max(height, (1 + kMinimumShownRows) * rowHeight);

    const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    const int limit = static_cast<int>(shownOn->availableGeometry().height() * kScreenShare);
    if (height > limit) {
        height = limit;
        width += m_grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_grid);
    }
    const int frame = 2 * m_grid.frameWidth();
    return {std::max(width + frame, minimumWidth), height + frame};
}

// QDialog centres the dialog over its parent as it shows.
void CStatisticsDlg::showEvent(QShowEvent* event) {
    if (!m_bShown) {
        m_bShown = true;
        // The layout has given the grid its width by now.
        m_grid.ExpandColumnsToFit(true);
    }
    QDialog::showEvent(event);
}
