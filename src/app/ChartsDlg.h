// The Charts window: a tab per chart of the counts (Bands, Modes, Years, Months) and one for
// the DXCC matrix, in the colours and font of the visual settings. Each chart can be saved as
// PNG or SVG and copied; the matrix, whose confirmation sources are three toggles, is copied
// or saved as tab-separated text. A click on a bar, on the months' line or on a cell of the
// matrix asks for the filter that shows those QSOs (FilterRequested), "Show All QSOs" for every
// QSO again (the empty filter); the main window sets it on its grid. The window stays open
// beside the main window; Close or Escape hides it.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <memory>
#include <string>

#include "app/ChartLook.h"
#include "check/LogCounts.h"

class QChartView;
class CDxccMatrixModel;
class CDxccSortModel;

class CChartsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChartsDlg(QWidget* parent);
    ~CChartsDlg() override;

    // Shows `counts` on every page, in the visual settings as they are stored now.
    void ShowCounts(std::shared_ptr<const LogCounts> counts);
    // The same counts in the visual settings as they are stored now.
    void ApplyVisualSettings();

    QTabWidget& Tabs() { return m_tabs; }
    // The view of a chart page (0 Bands to 3 Months); null while its chart is not shown.
    QChartView* ChartView(int page) const;
    QTableView& Matrix() { return m_matrix; }
    const std::shared_ptr<const LogCounts>& Counts() const { return m_counts; }

signals:
    void FilterRequested(const std::string& filter);

private:
    struct ChartPage;

    void BuildChartPages();
    void ShowMatrix();
    void OnSourcesToggled();
    void SaveChart(int page);
    void SaveMatrix();
    void CopyPage(int page);
    // The matrix as the text tallyscope-cli stats --by dxcc prints, the sources chosen.
    QString MatrixText() const;

    std::shared_ptr<const LogCounts> m_counts;
    ChartLook m_look;
    QTabWidget m_tabs;
    std::vector<std::unique_ptr<ChartPage>> m_pages;  // Bands, Modes, Years, Months
    QWidget m_matrixPage;
    QCheckBox m_qslRcvd;
    QCheckBox m_lotwQslRcvd;
    QCheckBox m_eqslQslRcvd;
    QLabel m_matrixSummary;
    QTableView m_matrix;
    CDxccMatrixModel* m_pMatrixModel = nullptr;
    CDxccSortModel* m_pMatrixSort = nullptr;
};
