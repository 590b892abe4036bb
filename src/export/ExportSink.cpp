/*
 * Carries an export's bytes to its device and keeps one status for the whole run. WriteRowBlocks
 * cuts the request's rows into blocks, has them formatted and hands each to the sink, which writes
 * it and then counts its rows. Once the status is no longer Written, further writes are refused.
 */
#include "export/ExportSink.h"

#include <algorithm>

bool ExportSink::Write(const char* data, std::size_t length) {
    if (m_status != ExportStatus::Written) return false;
    // A short write counts as a failure, and an empty text does not reach the device.
    if (length > 0 && m_out.write(data, static_cast<qint64>(length)) != static_cast<qint64>(length))
        m_status = ExportStatus::Failed;
    return m_status == ExportStatus::Written;
}

bool ExportSink::RowsDone(std::size_t rows) {
    m_done += rows;
    m_progress.Report(m_done);
    // Looked at only while the status is Written, so a stop cannot hide an earlier failure.
    if (m_status == ExportStatus::Written && m_job.StopRequested()) m_status = ExportStatus::Stopped;
    return m_status == ExportStatus::Written;
}

ExportStatus WriteRowBlocks(const ExportRequest& request, ExportSink& sink,
                            const std::function<std::size_t(std::size_t first, std::size_t end,
                                                            TextBuffer& buffer)>& format) {
    const std::size_t rows = request.rows.size();
    const std::size_t blocks = (rows + kExportRowsPerBlock - 1) / kExportRowsPerBlock;
    std::size_t written = 0;  // rows; the blocks come in order
    WriteBlocksInOrder(
        blocks,
        [&](std::size_t block, TextBuffer& buffer) {
            const std::size_t first = block * kExportRowsPerBlock;
            return format(first, std::min(rows, first + kExportRowsPerBlock), buffer);
        },
        [&](const char* data, std::size_t length) {
            // The last block may be short: 2500 rows make 3 blocks, of 1024, 1024 and 452.
            const std::size_t done = std::min(kExportRowsPerBlock, rows - written);
            written += done;
            return sink.Write(data, length) && sink.RowsDone(done);
        });
    return sink.Status();
}

std::string CreatedTimestamp(const ExportRequest& request) {
    const QDateTime when = request.created.isValid() ? request.created : QDateTime::currentDateTimeUtc();
    return when.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")).toStdString();
}
