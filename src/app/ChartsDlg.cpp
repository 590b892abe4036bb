/*
 * Shows the counts of a log as four charts and a DXCC table, one tab each, and turns clicks into
 * FilterRequested signals. The constructor builds the empty pages; ShowCounts then stores the
 * counts and calls ApplyVisualSettings, which loads the look first and rebuilds charts and table
 * from both. A new look alone takes the same path with the counts already held. The check boxes go
 * through OnSourcesToggled, which updates the table's model without a rebuild. Saving and copying
 * draw a chart from its view, but write the table as text from the counts.
 */
#include "app/ChartsDlg.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ChartExport.h"
#include "app/CountCharts.h"
#include "app/DxccMatrixModel.h"
#include "app/MessageBox.h"
#include "check/CountsTable.h"

namespace {

// The DXCC tab's index, right after the entries of kChartPages. CopyPage compares with it before
// it indexes m_pages, so a further chart entry must raise it.
constexpr int kMatrixPage = 4;

// One entry per chart tab, in tab order. An entry's index is also that of its page in m_pages, so
// both are looked up with one number.
const struct {
    const char* tab;
    const char* name;  // of its view
    const char* file;  // the name the Save dialog offers
    CountBy by;
    QChart* (*make)(const LogCounts&, const ChartLook&, const FilterSink&);
} kChartPages[] = {
    {"Bands", "IDC_CHART_BANDS", "qsos-per-band", CountBy::Band, MakeBandChart},
    {"Modes", "IDC_CHART_MODES", "qsos-per-mode", CountBy::Mode, MakeModeChart},
    {"Years", "IDC_CHART_YEARS", "qsos-per-year", CountBy::Year, MakeYearChart},
    {"Months", "IDC_CHART_MONTHS", "qsos-per-month", CountBy::Month, MakeMonthChart},
};

QPushButton* AddButton(QHBoxLayout& row, const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

// What a chart's page says below it, or instead of it for a log without the chart's fields.
QString PageNote(const LogCounts& counts, CountBy by) {
    const std::string missing = MissingCountFields(counts.columns, by);
    if (!missing.empty())
        return "This log has no " + QString::fromStdString(missing) + " field.";
    const int undated = counts.qsosWithoutDate;
    // One undated QSO gives the singular sentence, 7 give the plural with their number, and none
    // gives an empty note, which BuildChartPages hides.
    if ((by == CountBy::Year || by == CountBy::Month) && undated > 0)
        return undated == 1 ? QString("1 QSO without a valid QSO_DATE is not shown.")
                            : QString("%1 QSOs without a valid QSO_DATE are not shown.").arg(undated);
    return {};
}

}  // namespace

// The widgets are members as well as children of one another. Members are destroyed in reverse
// order, so view and note leave their parents before scroll and widget go, and no parent deletes a
// member; keep each parent declared above its children. The two buttons are plain children that
// `widget` deletes.
struct CChartsDlg::ChartPage {
    QWidget widget;
    // A chart of many bars grows beyond the window and scrolls.
    QScrollArea scroll;
    QChartView view;
    QLabel note;
    QPushButton* save = nullptr;
    QPushButton* copy = nullptr;
};

// m_matrixPage is the parent of the boxes, the summary and the table, so the class must declare it
// before them: it is then built first and destroyed last.
CChartsDlg::CChartsDlg(QWidget* parent)
    : QDialog(parent, Qt::Window),
      m_tabs(this),
      m_matrixPage(this),
      m_qslRcvd("QSL_RCVD (card)", &m_matrixPage),
      m_lotwQslRcvd("LOTW_QSL_RCVD (LoTW)", &m_matrixPage),
      m_eqslQslRcvd("EQSL_QSL_RCVD (eQSL)", &m_matrixPage),
      m_matrixSummary(&m_matrixPage),
      m_matrix(&m_matrixPage) {
    setObjectName("IDD_CHARTS");
    setWindowTitle("Charts");
    m_tabs.setObjectName("IDC_CHART_TABS");

    for (std::size_t i = 0; i < std::size(kChartPages); ++i) {
        auto page = std::make_unique<ChartPage>();
        page->view.setObjectName(kChartPages[i].name);
        page->view.setRenderHint(QPainter::Antialiasing);
        page->note.setWordWrap(true);
        page->scroll.setWidget(&page->view);
        // The view fills the area when there is room, but is not made smaller than the minimum
        // size BuildChartPages gives it; below that the area scrolls.
        page->scroll.setWidgetResizable(true);
        page->scroll.setFrameShape(QFrame::NoFrame);
        auto* layout = new QVBoxLayout(&page->widget);
        layout->addWidget(&page->scroll, 1);
        layout->addWidget(&page->note);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        page->save = AddButton(*buttons, "Save...", "IDC_SAVE_CHART", &page->widget);
        page->copy = AddButton(*buttons, "Copy", "IDC_COPY_CHART", &page->widget);
        layout->addLayout(buttons);
        const int index = static_cast<int>(i);
        connect(page->save, &QPushButton::clicked, this, [this, index] { SaveChart(index); });
        connect(page->copy, &QPushButton::clicked, this, [this, index] { CopyPage(index); });
        m_tabs.addTab(&page->widget, kChartPages[i].tab);
        m_pages.push_back(std::move(page));
    }

    m_qslRcvd.setObjectName("IDC_CONFIRMED_QSL");
    m_lotwQslRcvd.setObjectName("IDC_CONFIRMED_LOTW");
    m_eqslQslRcvd.setObjectName("IDC_CONFIRMED_EQSL");
    m_matrix.setObjectName("IDC_DXCC_MATRIX");
    m_matrixSummary.setObjectName("IDC_DXCC_SUMMARY");
    m_matrixSummary.setWordWrap(true);
    auto* sources = new QHBoxLayout;
    sources->addWidget(new QLabel("Confirmed by:", &m_matrixPage));
    for (QCheckBox* box : {&m_qslRcvd, &m_lotwQslRcvd, &m_eqslQslRcvd}) {
        // Checked before the signal is connected, so the start state does not call
        // OnSourcesToggled.
        box->setChecked(true);
        sources->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &CChartsDlg::OnSourcesToggled);
    }
    sources->addStretch();
    m_matrix.setSortingEnabled(true);
    m_matrix.setSelectionMode(QAbstractItemView::SingleSelection);
    m_matrix.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matrix.verticalHeader()->hide();
    connect(&m_matrix, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // The view's index belongs to the sorting proxy, while FilterAt takes one of the model
        // beneath; unmapped, a click in a sorted table could filter by another row. The Show All
        // QSOs button sends the empty filter, so a cell without a filter must send nothing.
        const std::string filter = m_pMatrixModel->FilterAt(m_pMatrixSort->mapToSource(index));
        if (!filter.empty())
            emit FilterRequested(filter);
    });
    auto* matrixButtons = new QHBoxLayout;
    matrixButtons->addStretch();
    connect(AddButton(*matrixButtons, "Save...", "IDC_SAVE_CHART", &m_matrixPage),
            &QPushButton::clicked, this, &CChartsDlg::SaveMatrix);
    connect(AddButton(*matrixButtons, "Copy", "IDC_COPY_CHART", &m_matrixPage),
            &QPushButton::clicked, this, [this] { CopyPage(kMatrixPage); });
    auto* matrixLayout = new QVBoxLayout(&m_matrixPage);
    matrixLayout->addLayout(sources);
    matrixLayout->addWidget(&m_matrixSummary);
    matrixLayout->addWidget(&m_matrix, 1);
    matrixLayout->addLayout(matrixButtons);
    m_tabs.addTab(&m_matrixPage, "DXCC");

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setObjectName("IDCANCEL");
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // ResetRole neither accepts nor rejects, so the window stays open.
    QPushButton* all = close->addButton("Show All QSOs", QDialogButtonBox::ResetRole);
    all->setObjectName("IDC_SHOW_ALL_QSOS");
    all->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, [this] { emit FilterRequested({}); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_tabs, 1);
    layout->addWidget(close);
    resize(960, 640);
}

// Defined here, where ChartPage is complete, as deleting the pages needs.
CChartsDlg::~CChartsDlg() = default;

void CChartsDlg::ShowCounts(std::shared_ptr<const LogCounts> counts) {
    m_counts = std::move(counts);
    ApplyVisualSettings();
}

void CChartsDlg::ApplyVisualSettings() {
    if (!m_counts)
        return;
    m_look = LoadChartLook(*this);
    BuildChartPages();
    ShowMatrix();
}

// Null for an index outside the chart pages, which includes the DXCC tab, and for a chart hidden
// for want of its fields. isVisible() would not do here: a view behind another tab is not visible,
// yet has not been hidden.
QChartView* CChartsDlg::ChartView(int page) const {
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
        return nullptr;
    ChartPage& shown = *m_pages[static_cast<std::size_t>(page)];
    return shown.view.isHidden() ? nullptr : &shown.view;
}

void CChartsDlg::BuildChartPages() {
    // Lives only for this call, so a chart that answers clicks later needs its own copy.
    const FilterSink onClick = [this](const std::string& filter) { emit FilterRequested(filter); };
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        ChartPage& page = *m_pages[i];
        const bool missing = !MissingCountFields(m_counts->columns, kChartPages[i].by).empty();
        // setChart takes over the new chart and leaves the old one to the caller, so it is deleted
        // here, once the view has let go of it.
        QChart* previous = page.view.chart();
        page.view.setChart(kChartPages[i].make(*m_counts, m_look, onClick));
        delete previous;
        page.view.setBackgroundBrush(m_look.back);
        page.view.setMinimumSize(MinimumChartSize(*page.view.chart(), m_look.font));
        page.scroll.setHidden(missing);
        page.view.setHidden(missing);
        page.save->setEnabled(!missing);
        page.copy->setEnabled(!missing);
        page.note.setText(PageNote(*m_counts, kChartPages[i].by));
        page.note.setHidden(page.note.text().isEmpty());
    }
}

void CChartsDlg::ShowMatrix() {
    auto* model = new CDxccMatrixModel(m_counts, m_look, this);
    auto* sort = new CDxccSortModel(this);
    sort->setSourceModel(model);
    sort->setSortRole(Qt::UserRole);
    // The table moves to the new models before the old ones go, and the old proxy goes before its
    // source. On the first call there are no old ones, and deleting null does nothing.
    m_matrix.setModel(sort);
    delete m_pMatrixSort;
    delete m_pMatrixModel;
    m_pMatrixModel = model;
    m_pMatrixSort = sort;

    QPalette palette = m_matrix.palette();
    palette.setColor(QPalette::Base, m_look.back);
    palette.setColor(QPalette::Text, m_look.text);
    palette.setColor(QPalette::Highlight, m_look.selectionBack);
    palette.setColor(QPalette::HighlightedText, m_look.selectionText);
    palette.setColor(QPalette::Button, m_look.headBack);
    palette.setColor(QPalette::ButtonText, m_look.headText);
    m_matrix.setPalette(palette);
    m_matrix.horizontalHeader()->setPalette(palette);
    m_matrix.setStyleSheet("QTableView { gridline-color: " + m_look.lines.name() + "; }");
    m_matrix.setFont(m_look.font);
    m_matrix.horizontalHeader()->setFont(m_look.font);
    // The new models start sorted by the first column, whatever was chosen before. The sizes come
    // after the fonts, on which they depend.
    m_matrix.sortByColumn(0, Qt::AscendingOrder);
    m_matrix.resizeColumnsToContents();
    m_matrix.resizeRowsToContents();

    const bool missing = m_counts->columns.dxcc < 0;
    m_matrix.setHidden(missing);
    // Gives the new model the state of the boxes and writes the summary, so the text for a missing
    // field must follow it or be overwritten.
    OnSourcesToggled();
    if (missing)
        m_matrixSummary.setText("This log has no DXCC field.");
}

void CChartsDlg::OnSourcesToggled() {
    if (!m_pMatrixModel)
        return;
    const std::uint8_t sources = (m_qslRcvd.isChecked() ? kConfirmedByCard : 0) |
                                 (m_lotwQslRcvd.isChecked() ? kConfirmedByLotw : 0) |
                                 (m_eqslQslRcvd.isChecked() ? kConfirmedByEqsl : 0);
    // An unchanged choice spares the model an update, but the summary below is still written, as
    // ShowMatrix relies on it.
    if (sources != m_pMatrixModel->Sources())
        m_pMatrixModel->SetSources(sources);
    const DxccTotals totals = TotalDxcc(m_counts->dxcc, sources);
    QString summary = QString("Entities worked: %1, confirmed: %2. Deleted entities worked: %3, "
                              "confirmed: %4.")
                          .arg(totals.all.worked)
                          .arg(totals.all.confirmed)
                          .arg(totals.all.deletedWorked)
                          .arg(totals.all.deletedConfirmed);
    if (m_counts->dxcc.qsosWithoutEntity > 0)
        summary += QString(" QSOs without a DXCC entity: %1.").arg(m_counts->dxcc.qsosWithoutEntity);
    m_matrixSummary.setText(summary);
}

QString CChartsDlg::MatrixText() const {
    QString text;
    // The rows come in the order of CountsTable, not as sorted on screen, but with the
    // confirmations the boxes choose. The last row ends in a newline too.
    for (const auto& row : CountsTable(*m_counts, CountBy::Dxcc, m_pMatrixModel->Sources())) {
        QStringList cells;
        for (const std::string& cell : row)
            cells.append(QString::fromStdString(cell));
        text += cells.join('\t') + '\n';
    }
    return text;
}

void CChartsDlg::SaveChart(int page) {
    QFileDialog dialog(this, "Save Chart");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"PNG image (*.png)", "SVG image (*.svg)"});
    dialog.selectFile(QString(kChartPages[page].file) + ".png");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().first();
    // A typed .png or .svg wins over the chosen filter; a bare "log" becomes log.svg under the SVG
    // filter and log.png otherwise.
    if (!path.endsWith(".png", Qt::CaseInsensitive) && !path.endsWith(".svg", Qt::CaseInsensitive))
        path += dialog.selectedNameFilter().startsWith("SVG") ? ".svg" : ".png";
    // The :: picks the free function, which the member of the same name hides.
    if (!::SaveChart(m_pages[static_cast<std::size_t>(page)]->view, path))
        CMessageBox::Show(this, "The chart could not be saved as " + path + ".",
                          QMessageBox::Warning);
}

void CChartsDlg::SaveMatrix() {
    QFileDialog dialog(this, "Save DXCC Matrix");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"Tab-separated text (*.txt *.tsv)"});
    dialog.setDefaultSuffix("txt");
    dialog.selectFile("dxcc-matrix.txt");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    QSaveFile file(path);
    const QByteArray text = MatrixText().toUtf8();
    // Each step runs only if the one before it worked, so a short write is never committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        CMessageBox::Show(this, "The DXCC matrix could not be saved as " + path + ".",
                          QMessageBox::Warning);
}

void CChartsDlg::CopyPage(int page) {
    if (page == kMatrixPage) {
        auto* data = new QMimeData;
        data->setText(MatrixText());
        // The clipboard takes ownership of the data.
        QApplication::clipboard()->setMimeData(data);
        return;
    }
    QApplication::clipboard()->setMimeData(ChartMimeData(m_pages[static_cast<std::size_t>(page)]->view));
}
