#include "base/JobProgress.h"

#include <algorithm>

void PercentProgress::Report(std::uint64_t done) {
    if (m_total == 0) return;
    const int percent = static_cast<int>(std::min(done, m_total) * 100 / m_total);
    if (percent <= m_highest) return;
    m_highest = percent;
    m_progress.SetPosition(percent);
    if (m_firstLabel) m_progress.SetLabel(m_firstLabel);
    m_firstLabel = nullptr;
}
