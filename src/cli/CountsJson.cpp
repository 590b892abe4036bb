/*
 * Writes counts that were made elsewhere as one JSON document, using Qt's JSON classes. CountsJson
 * starts the object with the chart's name and the number of QSOs, and one of the Add functions
 * then puts the chart's own keys into the same object. Of the charts, only the DXCC one depends on
 * `sources`. QJsonObject sorts its keys, so the order of the insertions does not show in the
 * output.
 */
#include "cli/CountsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "base/DisplayText.h"
#include "table/TextCase.h"

namespace {

// A text of the log; null for the empty text, which stands for none.
QJsonValue TextOrNull(const std::string& text) {
    return text.empty() ? QJsonValue() : QJsonValue(TextFromBytes(text));
}

// Gives the band keys of the entities and totals and the entries of the "bands" list, so the three
// match. `band` must not be null.
QString BandName(const AdifBand* band) {
    return QString::fromStdString(UpperCaseText(band->name));
}

// The names come in this fixed order: card and eQSL bits together give ["qsl", "eqsl"]. No bit set
// gives an empty array, not null.
QJsonArray SourceNames(std::uint8_t sources) {
    QJsonArray names;
    if (sources & kConfirmedByCard) names.append("qsl");
    if (sources & kConfirmedByLotw) names.append("lotw");
    if (sources & kConfirmedByEqsl) names.append("eqsl");
    return names;
}

// "confirmedBy" lists all the cell's sources, while "confirmed" heeds only the chosen ones. A cell
// confirmed by LoTW alone, with only qsl chosen, has "confirmed" false and "confirmedBy" ["lotw"].
QJsonObject Cell(const DxccCell& cell, std::uint8_t sources) {
    return {{"qsos", cell.qsos},
            {"confirmed", cell.IsConfirmed(sources)},
            {"confirmedBy", SourceNames(cell.confirmedBy)}};
}

QJsonObject Tally(const DxccTally& tally) {
    return {{"worked", tally.worked},
            {"confirmed", tally.confirmed},
            {"deletedWorked", tally.deletedWorked},
            {"deletedConfirmed", tally.deletedConfirmed}};
}

void AddBands(QJsonObject& document, const LogCounts& counts) {
    QJsonArray bands;
    for (const BandCount& band : counts.bands)
        bands.append(QJsonObject{{"band", TextOrNull(band.band)},
                                 {"adifBand", band.adif != nullptr},
                                 {"qsos", band.qsos},
                                 {"placedByFreq", band.fromFreq}});
    document["bands"] = bands;
}

// The mode's total is taken from its own count and not added up from the submodes.
void AddModes(QJsonObject& document, const LogCounts& counts) {
    QJsonArray modes;
    for (const ModeCount& mode : counts.modes) {
        QJsonArray submodes;
        for (const SubmodeCount& submode : mode.submodes)
            submodes.append(
                QJsonObject{{"submode", TextOrNull(submode.submode)}, {"qsos", submode.qsos}});
        modes.append(QJsonObject{
            {"mode", TextOrNull(mode.mode)}, {"qsos", mode.qsos}, {"submodes", submodes}});
    }
    document["modes"] = modes;
}

// `by` selects the list, the key's name and its type together: a year is a number, a month a text.
// Anything but Year is treated as Month.
void AddPeriods(QJsonObject& document, const LogCounts& counts, CountBy by) {
    QJsonArray periods;
    for (const PeriodCount& period : by == CountBy::Year ? counts.years : counts.months) {
        // Both branches are wrapped in QJsonValue, because a number and a QString have no common
        // type for the conditional.
        const QJsonValue key = by == CountBy::Year
                                   ? QJsonValue(period.year)
                                   : QJsonValue(QString::fromStdString(
                                         MonthText(period.year, period.month)));
        periods.append(QJsonObject{{by == CountBy::Year ? "year" : "month", key},
                                   {"qsos", period.qsos}});
    }
    document[by == CountBy::Year ? "years" : "months"] = periods;
    document["withoutDate"] = counts.qsosWithoutDate;
}

// The bands of each row and of the totals are matched to `matrix.bands` by index, so the three
// must run in the same order. The "bands" array keeps that order for the reader, as the sorted
// keys of the objects do not.
void AddDxcc(QJsonObject& document, const DxccMatrix& matrix, std::uint8_t sources) {
    QJsonArray bands;
    for (const AdifBand* band : matrix.bands)
        bands.append(BandName(band));
    QJsonArray entities;
    for (const DxccRow& row : matrix.rows) {
        QJsonObject cells;
        // A band without a QSO gets no key, so a reader has to take a missing band as not worked.
        for (std::size_t b = 0; b < row.bands.size(); ++b)
            if (row.bands[b].IsWorked())
                cells[BandName(matrix.bands[b])] = Cell(row.bands[b], sources);
        // The entity starts as the cell of the whole row, so its "qsos" and "confirmed" stand
        // beside the code and name, in the same form as those of each band.
        QJsonObject entity = Cell(row.all, sources);
        entity["code"] = row.entity->code;
        entity["name"] = QString::fromStdString(std::string(row.entity->name));
        entity["deleted"] = row.entity->deleted;
        entity["bands"] = cells;
        entities.append(entity);
    }
    const DxccTotals totals = TotalDxcc(matrix, sources);
    QJsonObject bandTotals;
    for (std::size_t b = 0; b < totals.bands.size(); ++b)
        bandTotals[BandName(matrix.bands[b])] = Tally(totals.bands[b]);
    document["confirmedBy"] = SourceNames(sources);
    document["bands"] = bands;
    document["entities"] = entities;
    document["totals"] = QJsonObject{{"bands", bandTotals}, {"all", Tally(totals.all)}};
    document["withoutEntity"] = matrix.qsosWithoutEntity;
    document["offBand"] = matrix.qsosOffBand;
}

}  // namespace

std::string CountsJson(const LogCounts& counts, CountBy by, std::uint8_t sources) {
    // The name is passed with its length, so it needs no terminating zero.
    QJsonObject document{{"by", QString::fromUtf8(CountByName(by).data(),
                                                  static_cast<int>(CountByName(by).size()))},
                         {"qsos", counts.qsos}};
    switch (by) {
        case CountBy::Band: AddBands(document, counts); break;
        case CountBy::Mode: AddModes(document, counts); break;
        case CountBy::Year:
        case CountBy::Month: AddPeriods(document, counts, by); break;
        case CountBy::Dxcc: AddDxcc(document, counts.dxcc, sources); break;
    }
    return QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}
