// The main window's charts: the command, the counting job, and the clicks that come back from
// the Charts window as filters, which choose the rows the grid shows. The counting runs headless on the job's worker (check/LogCounts.h); the
// window is made on the GUI thread when the first counts are there and stays beside this one.
#include <QComboBox>
#include <memory>

#include "app/ChartsDlg.h"
#include "app/MainDlg.h"
#include "check/LogCounts.h"

void CMainDlg::OnCharts() {
    if (!m_doc.IsLogLoaded() || m_pJobThread || m_pLoadThread)
        return;
    m_jobs.Run(m_jobsOnLog, [this](JobContext& job) { ChartsJob(job); });
}

// Worker thread.
void CMainDlg::ChartsJob(JobContext& job) {
    std::optional<LogCounts> counts = m_doc.CountLog(job);
    if (!counts || job.StopRequested())
        return;  // stopped: nothing to show
    const auto shared = std::make_shared<const LogCounts>(std::move(*counts));
    job.CallOnGuiThread([this, shared] { ShowCharts(shared); });
}

void CMainDlg::ShowCharts(std::shared_ptr<const LogCounts> counts) {
    if (!m_pChartsDlg) {
        m_pChartsDlg = new CChartsDlg(this);
        connect(m_pChartsDlg, &CChartsDlg::FilterRequested, this, &CMainDlg::OnChartFilter);
    }
    m_pChartsDlg->ShowCounts(std::move(counts));
    m_pChartsDlg->show();
    m_pChartsDlg->raise();
    m_pChartsDlg->activateWindow();
}

void CMainDlg::RecountCharts() {
    if (!m_pChartsDlg || !m_pChartsDlg->isVisible() || m_pLoadThread)
        return;
    if (m_doc.IsLogLoaded())
        OnCharts();
    else
        m_pChartsDlg->hide();
}

// The click's filter goes into the filter bar, which shows it for editing, and its rows are
// found as the bar's would be.
void CMainDlg::OnChartFilter(const std::string& filter) {
    if (m_pLoadThread || m_pJobThread)
        return;
    m_filterBar.SetFilterText(filter);
    if (filter.empty()) {
        m_filterBar.hide();
    } else {
        m_filterBar.ColumnBox().setCurrentIndex(0);
        m_filterBar.show();
    }
    Layout(width(), height());
    OnFilterChanged();
}
