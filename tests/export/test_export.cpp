// Exports of a log table: the ADI text to the byte, a load of it giving the table back (over
// the fixtures, spellings of field names included), the ADX forms read by an XML reader, the
// CSV text, the names of split parts, and files that are never left half written.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "base/Version.h"
#include "export/ExportLog.h"
#include "support/TableRows.h"
#include "support/TempDir.h"
#include "table/CellStore.h"

namespace {

using namespace std::string_literals;

// A fixed time in UTC keeps the header the same on every run and in every time zone. The one-digit
// parts show the padding: 20240305 060708.
const QDateTime kCreated(QDate(2024, 3, 5), QTime(6, 7, 8), Qt::UTC);

// A log table as the reader leaves it: row 0 the names, column 0 the fixed "Line".
CellTable LogTable(const TextRows& rows) {
    CellTable table;
    FillTable(table, rows, 1, 1);
    return table;
}

// Asks for every column and every row of data in the table's order; tests then narrow or rename
// what they need. Rows are table row numbers, so they start at 1, after the row of names.
ExportRequest RequestFor(const CellTable& table, ExportFormat format) {
    ExportRequest request;
    request.format = format;
    request.created = kCreated;
    request.columns = AllExportColumns(table);
    for (int row = 1; row < table.GetRowCount(); ++row) request.rows.push_back(row);
    return request;
}

// Writes the export into memory and returns its bytes unchanged. Any status but Written fails the
// calling test. A caller interested in the counts passes its own; otherwise a local one takes
// them, as WriteExport needs somewhere to put them.
std::string Exported(const CellTable& table, const ExportRequest& request,
                     ExportCounts* counts = nullptr) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NoJobProgress progress;
    ExportCounts mine;
    EXPECT_EQ(WriteExport(table, request, buffer, progress, counts ? *counts : mine),
              ExportStatus::Written);
    return bytes.toStdString();
}

// The header each ADI export here begins with. The version's length is worked out from the version
// itself, so a new release needs no change here; the other lengths are fixed, such as 15 for the
// eight digits, space and six digits of the time.
const std::string kAdiHeader = "ADIF export by Tallyscope\n<ADIF_VER:5>3.1.6\n<PROGRAMID:10>Tallyscope\n"
                               "<PROGRAMVERSION:" + std::to_string(std::string(kTallyscopeVersion).size()) +
                               ">" + kTallyscopeVersion + "\n<CREATED_TIMESTAMP:15>20240305 060708\n<EOH>\n";

// Lengths count bytes, not characters: the name in row 1 has four characters but five bytes, and
// "two\r\nlines" is 3 + 2 + 5 = 10. A row of empty cells still gives its <EOR>, so no record is
// lost.
TEST(ExportAdi, AHeaderThenARecordALineWithTheValuesLengthsInBytes) {
    const CellTable table = LogTable({
        {"Line", "CALL", "NAME", "COMMENT", "GRID"},
        {"1", "K1ABC", "J\xC3\xB6rg", "", "FN42"},
        {"2", "W1AW", "", "two\r\nlines", ""},
        {"3", "", "", "", ""},
    });
    ExportRequest request = RequestFor(table, ExportFormat::Adi);
    // Empty cells are left out, but the first record names every column.
    EXPECT_EQ(Exported(table, request),
              kAdiHeader +
                  "<CALL:5>K1ABC <NAME:5>J\xC3\xB6rg <COMMENT:0> <GRID:4>FN42 <EOR>\n"
                  "<CALL:4>W1AW <COMMENT:10>two\r\nlines <EOR>\n"
                  "<EOR>\n");
    // The rows and the columns in the order asked for, under the names given.
    request.rows = {3, 2};
    // The number is the table's column, 4 for GRID and 1 for CALL, and the name beside it is what
    // gets written. Row 3 now comes first, so it is the one that names both columns, with length
    // 0.
    request.columns = {{4, "Grid"}, {1, "call"}};
    EXPECT_EQ(Exported(table, request), kAdiHeader + "<Grid:0> <call:0> <EOR>\n<call:4>W1AW <EOR>\n");
    // Without rows there is no first record to name the columns, so the header stands alone.
    request.rows = {};
    EXPECT_EQ(Exported(table, request), kAdiHeader);
}

TEST(ExportAdi, TheLogsDeclarationsOfTheFieldsWrittenGoIntoTheHeaderNumberedAnew) {
    // Three of the six are kept. USERDEFX has no number, PROGRAMID is no user field, and USERDEF4
    // has no name before its comma.
    EXPECT_EQ(UserFieldDeclarations({{"USERDEF1", 'E', "SWEATERSIZE,{S,M,L}"},
                                     {"USERDEF2", 'N', " ShoeSize ,{5:20}"},
                                     {"USERDEF3", 0, "EPC"},
                                     {"USERDEFX", 0, "NOT"},
                                     {"PROGRAMID", 0, "NOT"},
                                     {"USERDEF4", 0, ",{A,B}"}})
                  .size(),
              3u);
    const CellTable table = LogTable({
        {"Line", "CALL", "SWEATERSIZE", "SHOESIZE", "EPC"},
        {"1", "K1ABC", "M", "11", "32123"},
    });
    ExportRequest request = RequestFor(table, ExportFormat::Adi);
    // The log numbered ShoeSize 1 and SWEATERSIZE 2. The export numbers by its own columns, so
    // SWEATERSIZE becomes 1 and ShoeSize 2, while GONE, which no column carries, is dropped. Names
    // match whatever their case: the column SHOESIZE finds ShoeSize.
    request.userFields = UserFieldDeclarations({{"USERDEF1", 'N', "ShoeSize,{5:20}"},
                                                {"USERDEF2", 'E', "SWEATERSIZE,{S,M,L}"},
                                                {"USERDEF3", 0, "GONE"}});
    request.columns = {{2, "SWEATERSIZE"}, {1, "CALL"}, {3, "SHOESIZE"}};
    const std::string header = Exported(table, request);
    // The declaration goes out in the log's spelling with its length counted anew:
    // "SWEATERSIZE,{S,M,L}" is 11 + 1 + 7 = 19 bytes and "ShoeSize,{5:20}" is 8 + 1 + 6 = 15.
    EXPECT_NE(header.find("<CREATED_TIMESTAMP:15>20240305 060708\n"
                          "<USERDEF1:19:E>SWEATERSIZE,{S,M,L}\n"
                          "<USERDEF2:15:N>ShoeSize,{5:20}\n<EOH>\n"),
              std::string::npos)
        << header;
}

// Loads `path` as the program does.
LoadLogResult Load(CellStore& grid, const std::string& path) {
    // The store gets its empty log table first, and LoadLog then fills it. Both loads of the round
    // trip below go through here, so they start from the same state.
    SetupEmptyLogTable(*grid.Write());
    NoJobProgress progress;
    return LoadLog(grid, path, progress);
}

// The round trip: load a log, export it under the log's own spellings, load the export into a
// second store, and compare cells and spellings.
TEST(ExportAdi, LoadingTheExportGivesTheTableBackWithTheNamesAsTheLogWroteThem) {
    std::vector<std::string> logs = {TALLYSCOPE_FIXTURES "/export/mixed.adi"};
    for (const QString& name : QDir(TALLYSCOPE_FIXTURES "/adif").entryList({"*.adi"}))
        logs.push_back(TALLYSCOPE_FIXTURES "/adif/" + name.toStdString());
    TempDir dir;
    int loaded = 0;
    for (const std::string& log : logs) {
        SCOPED_TRACE(log);
        CellStore original;
        const LoadLogResult first = Load(original, log);
        // Fixtures that do not load have no table to export, so they are passed over; the count at
        // the end makes sure that enough of them did load.
        if (!IsLoaded(first.outcome)) continue;
        ++loaded;
        const auto table = original.Read();
        ExportRequest request = RequestFor(*table, ExportFormat::Adi);
        // The table's names and the log's spellings can differ, as with CALL for a log that wrote
        // "call". Without this step the export would carry the table's names and the comparison of
        // spellings below would fail.
        for (ExportColumn& column : request.columns) column.name = std::string(first.spellings.Of(column.name));
        const std::string out = dir.FilePath("export.adi").toStdString();
        NoJobProgress progress;
        ASSERT_EQ(ExportToFile(*table, request, out, progress).status, ExportStatus::Written);

        CellStore again;
        const LoadLogResult second = Load(again, out);
        // Exactly Loaded is demanded of the export, whatever loaded outcome the original had.
        ASSERT_EQ(second.outcome, LoadOutcome::Loaded);
        // The Line column is compared too, so a record dropped or added on the way would show even
        // if its cells were empty.
        EXPECT_EQ(RowsOf(*again.Read()), RowsOf(*table));
        for (const ExportColumn& column : AllExportColumns(*table))
            EXPECT_EQ(second.spellings.Of(column.name), first.spellings.Of(column.name));
    }
    // Keeps the test from passing on nothing: a wrong fixture folder would give an empty list and
    // a loop with almost no work.
    EXPECT_GT(loaded, 10);
}

// Pins down the contents of the fixture the round trip relies on, so that an edit to it cannot
// quietly take these cases away.
TEST(ExportAdi, TheMixedFixtureHoldsWhatItShows) {
    // Lower- and mixed-case names, a field first met empty, Latin-1 bytes, a value over two
    // lines, a length counted in characters, a "<" in a comment.
    CellStore grid;
    const LoadLogResult result = Load(grid, TALLYSCOPE_FIXTURES "/export/mixed.adi");
    ASSERT_EQ(result.outcome, LoadOutcome::Loaded);
    const auto table = grid.Read();
    // APP_LOTW_MODEGROUP has its column ahead of NAME although record 1 leaves it empty, so a
    // field gets its place where it is first met. The Latin-1 name keeps its single byte 0xFC, and
    // the name in record 2 is two characters in six bytes.
    EXPECT_EQ(RowsOf(*table), (TextRows{
        {"Line", "CALL", "QSO_DATE", "APP_LOTW_MODEGROUP", "NAME", "COMMENT", "ADDRESS"},
        {"1", "DL1ABC", "20240101", "", "M\xFCller", "a  b", ""},
        {"2", "JA1XYZ", "20240102", "DATA", "\xE5\xA4\xAA\xE9\x83\x8E", "", "1 Main St\r\nTown"},
    }));
    EXPECT_EQ(result.spellings.Of("CALL"), "call");
    EXPECT_EQ(result.spellings.Of("APP_LOTW_MODEGROUP"), "APP_LoTW_MODEGROUP");
    EXPECT_EQ(result.spellings.Of("QSO_DATE"), "QSO_DATE");
}

// An ADX document as an XML reader reads it: the header's elements and user fields, and
// each record's fields by name (APP_PROGRAM_FIELD for APP elements).
struct ReadAdx {
    // Keyed by element name, so the order of the header's elements plays no part in a comparison.
    std::map<std::string, std::string> header;
    std::vector<std::string> userDefined;  // "FIELDID TYPE NAME"
    // A field that is left out has no key at all, which tells it from one written with an empty
    // value.
    std::vector<std::map<std::string, std::string>> records;
    // The TYPE of each APP element, in document order over all records.
    std::vector<std::string> appTypes;
};

// Walks the document with readNextStartElement, which goes down into the current element and
// returns false at its end tag. Each inner loop therefore stops at the end of its HEADER or
// RECORD, and the outer one at the end of RECORDS.
ReadAdx ReadBack(const std::string& text) {
    ReadAdx adx;
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    std::string section;
    while (xml.readNextStartElement()) {
        const std::string name = xml.name().toString().toStdString();
        // These two only hold other elements. Going on without reading their text makes the next
        // call return their first child.
        if (name == "ADX" || name == "RECORDS") continue;
        if (name == "HEADER") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"USERDEF") {
                    // The attributes are taken before readElementText, which moves the reader on
                    // to the end tag, where there are none.
                    const auto a = xml.attributes();
                    std::string values;
                    for (const char* kind : {"ENUM", "RANGE"})
                        if (a.hasAttribute(kind))
                            values = std::string(kind) + "=" + a.value(kind).toString().toStdString() + " ";
                    // Gives entries such as "1 E ENUM={S,M,L} SweaterSize", or "2 S APP_X" for a
                    // field with neither ENUM nor RANGE.
                    adx.userDefined.push_back(a.value("FIELDID").toString().toStdString() + " " +
                                              a.value("TYPE").toString().toStdString() + " " +
                                              values + xml.readElementText().toStdString());
                } else {
                    // The right side of an assignment is evaluated first, so the name is read at
                    // the end tag. That tag has the same name as the start, so the key is still
                    // right.
                    adx.header[xml.name().toString().toStdString()] = xml.readElementText().toStdString();
                }
            }
            continue;
        }
        EXPECT_EQ(name, "RECORD");
        std::map<std::string, std::string> record;
        while (xml.readNextStartElement()) {
            std::string field = xml.name().toString().toStdString();
            const auto a = xml.attributes();
            if (field == "APP") {
                // Puts the name together again as the grid has it: PROGRAMID LoTW and FIELDNAME
                // MODEGROUP give APP_LoTW_MODEGROUP.
                field = "APP_" + a.value("PROGRAMID").toString().toStdString() + "_" +
                        a.value("FIELDNAME").toString().toStdString();
                adx.appTypes.push_back(a.value("TYPE").toString().toStdString());
            } else if (field == "USERDEF") {
                field = a.value("FIELDNAME").toString().toStdString();
            }
            record[field] = xml.readElementText().toStdString();
        }
        adx.records.push_back(record);
    }
    // Broken XML ends the loops just as a proper end does, so only this check tells a cut document
    // from a whole one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return adx;
}

TEST(ExportAdx, FieldsInTheirAdxFormsWithEveryValueAsTheGridShowsIt) {
    const CellTable table = LogTable({
        {"Line", "CALL", "APP_LoTW_MODEGROUP", "SweaterSize", "COMMENT", "NAME", "APP_X", "NOTES"},
        {"1", "K1ABC", "DATA", "M", "a\r\nb & <c>", "M\xFC" "ller", "x", ""},
        {"2", "W1AW", "", "", "bell\x07", "J\xC3\xB6rg", "", "one\ntwo"},
    });
    ExportCounts counts;
    ExportRequest request = RequestFor(table, ExportFormat::Adx);
    // Declared in capitals but found for the column SweaterSize. Here the column's spelling is
    // written, where the ADI header keeps the declaration's.
    request.userFields = UserFieldDeclarations({{"USERDEF1", 'E', "SWEATERSIZE,{S,M,L}"}});
    const std::string text = Exported(table, request, &counts);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    const ReadAdx adx = ReadBack(text);
    EXPECT_EQ(adx.header, (std::map<std::string, std::string>{
                              {"ADIF_VER", "3.1.6"},
                              {"PROGRAMID", "Tallyscope"},
                              {"PROGRAMVERSION", kTallyscopeVersion},
                              {"CREATED_TIMESTAMP", "20240305 060708"},
                          }));
    // Fields ADIF does not define are declared, as the log declared them or as texts; an APP_
    // name without a field part is one.
    EXPECT_EQ(adx.userDefined, (std::vector<std::string>{"1 E ENUM={S,M,L} SweaterSize", "2 S APP_X"}));
    ASSERT_EQ(adx.records.size(), 2u);
    // NOTES is empty in this record and missing from the map: unlike ADI, the first ADX record
    // does not name the empty columns. A bare CR would reach the reader as a line feed, so the
    // export has to write it in a form that parsing keeps.
    EXPECT_EQ(adx.records[0], (std::map<std::string, std::string>{
                                  {"CALL", "K1ABC"},
                                  {"APP_LoTW_MODEGROUP", "DATA"},
                                  {"SweaterSize", "M"},
                                  {"COMMENT", "a\r\nb & <c>"},  // the CR survives the parser
                                  {"NAME", "M\xC3\xBCller"},     // Latin-1 read as the grid does
                                  {"APP_X", "x"},
                              }));
    EXPECT_EQ(adx.records[1], (std::map<std::string, std::string>{
                                  {"CALL", "W1AW"},
                                  {"COMMENT", "bell\xEF\xBF\xBD"},  // no XML holds a bell
                                  {"NAME", "J\xC3\xB6rg"},
                                  {"NOTES", "one\ntwo"},
                              }));
    // One entry only: record 2 has no value for APP_LoTW_MODEGROUP, and APP_X is written as a user
    // field, not as an APP element.
    EXPECT_EQ(adx.appTypes, (std::vector<std::string>{"S"}));
    // Only the bell was replaced. The Latin-1 byte was converted and the CR kept, so neither
    // counts.
    EXPECT_EQ(counts.replacedCharacters, 1u);
}

TEST(ExportCsv, FieldNamesThenARowALineQuotedWhereAValueNeedsIt) {
    const CellTable table = LogTable({
        {"Line", "CALL", "COMMENT", "NAME"},
        {"1", "K1ABC", "say \"hi\", then go", "M\xFC" "ller"},
        {"2", "W1AW", "two\nlines", ""},
        {"3", "", "", "J\xC3\xB6rg"},
    });
    ExportRequest request = RequestFor(table, ExportFormat::Csv);
    // Index 1 is COMMENT, as the request's columns begin with CALL and leave out Line. The comma
    // in the new name shows that the heading is quoted by the same rule as the values.
    request.columns[1].name = "Comment, long";
    // Rows end in CR LF, while a line feed inside a value stays as it is between quotes. Quotes
    // are doubled, the Latin-1 byte becomes UTF-8, and empty cells keep their commas, so row 3
    // starts with two.
    EXPECT_EQ(Exported(table, request),
              "CALL,\"Comment, long\",NAME\r\n"
              "K1ABC,\"say \"\"hi\"\", then go\",M\xC3\xBCller\r\n"
              "W1AW,\"two\nlines\",\r\n"
              ",,J\xC3\xB6rg\r\n");
}

TEST(ExportFormat, NamesExtensionsAndTheNamesOfSplitParts) {
    EXPECT_EQ(ExportFormatNamed("ADX"), ExportFormat::Adx);
    EXPECT_EQ(ExportFormatNamed("xml"), std::nullopt);
    // The extension counts in any case, and it needs its dot: a file named just "csv" has no
    // format.
    const struct {
        const char* path;
        std::optional<ExportFormat> format;
    } extensions[] = {
        {"log.adi", ExportFormat::Adi}, {"LOG.ADIF", ExportFormat::Adi}, {"a/b.Adx", ExportFormat::Adx},
        {"x.csv", ExportFormat::Csv},   {"csv", std::nullopt},           {"out.txt", std::nullopt},
    };
    for (const auto& e : extensions) EXPECT_EQ(ExportFormatOfPath(e.path), e.format) << e.path;
    // An extension of the format itself makes way for the number and comes back in its usual form,
    // so out.ADIF gives out-3.adi. One of another format is part of the name: out.csv gives
    // out.csv-1.adi. A dot in a folder's name is no extension.
    const struct {
        const char* path;
        ExportFormat format;
        int part;
        const char* name;
    } parts[] = {
        {"out", ExportFormat::Adi, 1, "out-1.adi"},
        {"out.adi", ExportFormat::Adi, 2, "out-2.adi"},
        {"out.ADIF", ExportFormat::Adi, 3, "out-3.adi"},
        {"out.csv", ExportFormat::Adi, 1, "out.csv-1.adi"},
        {"dir.v2/out", ExportFormat::Csv, 12, "dir.v2/out-12.csv"},
    };
    for (const auto& p : parts) EXPECT_EQ(SplitPartPath(p.path, p.format, p.part), p.name) << p.path;
}

// Stops the job at its first report of progress.
class StopAtOnce : public IJobProgress {
public:
    void SetLabel(const std::string&) override {}
    // The stop is asked for only once the job has reported a position, so the export is stopped
    // while running and not before it began.
    void SetPosition(int) override { m_stop = true; }
    bool StopRequested() const override { return m_stop; }

private:
    bool m_stop = false;
};

TEST(ExportToFile, AStopOrAFailureLeavesTheFileThatWasThereAsItWas) {
    TextRows rows = {{"Line", "CALL"}};
    // Enough records for the job to report its position while it still has work to do. Without a
    // report the stop would never be asked for, and the status would be Written.
    for (int i = 1; i <= 5000; ++i) rows.push_back({std::to_string(i), "K" + std::to_string(i)});
    const CellTable table = LogTable(rows);
    const ExportRequest request = RequestFor(table, ExportFormat::Adi);
    TempDir dir;
    const QString old = QString::fromStdString(dir.File("log.adi", "<CALL:4>W1AW<EOR>\n"));
    StopAtOnce stop;
    const ExportFileResult stopped = ExportToFile(table, request, old.toStdString(), stop);
    EXPECT_EQ(stopped.status, ExportStatus::Stopped);
    EXPECT_EQ(ReadFile(old), "<CALL:4>W1AW<EOR>\n");
    // The stopped export must leave no partial file beside the old one either.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files), QStringList{"log.adi"});

    NoJobProgress progress;
    // The folder "gone" is never created, so the export cannot start. The message has to name both
    // the file and the missing folder.
    const std::string missing = dir.FilePath("gone/log.adi").toStdString();
    const ExportFileResult failed = ExportToFile(table, request, missing, progress);
    EXPECT_EQ(failed.status, ExportStatus::Failed);
    EXPECT_EQ(failed.error, "Cannot write " + missing + ": the folder " + dir.FilePath("gone").toStdString() +
                                " does not exist. Nothing was changed.");

    // The same path and request as in the stopped run, now left to finish, so it was only the stop
    // that kept the old file in place.
    const ExportFileResult written = ExportToFile(table, request, old.toStdString(), progress);
    EXPECT_EQ(written.status, ExportStatus::Written);
    EXPECT_EQ(written.counts.records, 5000u);
    // The new text starts at the first byte, so the old record was replaced and not added to.
    EXPECT_TRUE(ReadFile(old).startsWith(QByteArray::fromStdString(kAdiHeader + "<CALL:2>K1 <EOR>\n<CALL:2>K2 <EOR>\n")));
}

}  // namespace
