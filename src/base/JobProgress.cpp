#include "base/JobProgress.h"

#include <algorithm>
#include <limits>

void PercentProgress::Report(std::uint64_t done) {
    if (m_total == 0) return;
    const int percent = static_cast<int>(std::min(done, m_total) * 100 / m_total);
    if (percent <= m_highest) return;
    m_highest = percent;
    m_progress.SetPosition(percent);
    if (m_firstLabel) m_progress.SetLabel(m_firstLabel);
    m_firstLabel = nullptr;
}

std::uint64_t PercentProgress::NextReport() const {
    if (m_total == 0 || m_highest >= 100) return std::numeric_limits<std::uint64_t>::max();
    // The least done with done * 100 / total > highest.
    const std::uint64_t wanted = static_cast<std::uint64_t>(m_highest + 1) * m_total;
    return (wanted + 99) / 100;
}
