// What the writers of the three formats share: the device they write into, the rows done
// reported as progress, the stop, and the rows formatted in blocks on the pool.
#pragma once

#include <QIODevice>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/JobProgress.h"
#include "base/OrderedOutput.h"
#include "export/ExportLog.h"

class ExportSink {
public:
    ExportSink(QIODevice& out, IJobProgress& progress, std::size_t rows)
        : m_out(out), m_job(progress), m_progress(progress, rows) {}

    QIODevice& Device() { return m_out; }

    // False once a write has failed or a stop has come; nothing is written then.
    bool Write(const char* data, std::size_t length);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // `rows` more rows are written: reports the progress; false when the export is to stop.
    bool RowsDone(std::size_t rows);
    void Fail() { m_status = ExportStatus::Failed; }

    ExportStatus Status() const { return m_status; }

private:
    QIODevice& m_out;
    IJobProgress& m_job;
    PercentProgress m_progress;
    std::size_t m_done = 0;
    ExportStatus m_status = ExportStatus::Written;
};

// Rows a block formats: large enough to hand over seldom, small enough that the blocks being
// formatted at once stay small.
constexpr std::size_t kExportRowsPerBlock = 1024;

// Formats request.rows in blocks on the pool, format(first, end, buffer) making the text of
// the rows [first, end) of the request and returning its length, and writes the blocks in
// order into `sink`. The status of the sink then.
ExportStatus WriteRowBlocks(const ExportRequest& request, ExportSink& sink,
                            const std::function<std::size_t(std::size_t first, std::size_t end,
                                                            TextBuffer& buffer)>& format);

// CREATED_TIMESTAMP: the request's time (or now) in UTC, "YYYYMMDD HHMMSS".
std::string CreatedTimestamp(const ExportRequest& request);

// The declaration of the user-defined field `field` (any letter case) in the request; null.
const UserFieldDeclaration* FindDeclaration(const ExportRequest& request, std::string_view field);

constexpr char kExportProgramId[] = "Tallyscope";
constexpr char kExportAdifVersion[] = "3.1.6";

// The formats' own writers (AdiExport.cpp, AdxExport.cpp, CsvExport.cpp).
ExportStatus WriteAdi(const CellTable& table, const ExportRequest& request, ExportSink& sink);
ExportStatus WriteAdx(const CellTable& table, const ExportRequest& request, ExportSink& sink,
                      ExportCounts& counts);
ExportStatus WriteCsv(const CellTable& table, const ExportRequest& request, ExportSink& sink);
