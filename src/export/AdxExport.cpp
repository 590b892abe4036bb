// The ADX form of an export: the XML form of ADIF 3.1.6, written with QXmlStreamWriter.
#include <QBuffer>
#include <QString>
#include <QXmlStreamWriter>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/AsciiCase.h"
#include "base/DisplayText.h"
#include "base/Version.h"
#include "export/ExportSink.h"
#include "standard/AdifTables.h"
#include "table/CellTable.h"

namespace {

// How a column is written in a record.
struct AdxField {
    enum Kind { Element, App, UserDefined } kind = UserDefined;
    QString element;    // Element: the field's name in upper case
    QString programId;  // App
    QString fieldName;  // App; UserDefined: the name as the export names the field
};

AdxField FieldOf(const std::string& name) {
    AdxField field;
    const std::string upper = UpperCopy(name);
    const AdifField* standard = FindAdifField(upper);
    if (standard && !standard->headerField) {
        field.kind = AdxField::Element;
        field.element = QString::fromStdString(upper);
        return field;
    }
    // APP_PROGRAMID_FIELDNAME; the program's id holds no underscore.
    if (upper.rfind("APP_", 0) == 0) {
        const std::size_t split = name.find('_', 4);
        if (split != std::string::npos && split > 4 && split + 1 < name.size()) {
            field.kind = AdxField::App;
            field.programId = TextFromBytes(std::string_view(name).substr(4, split - 4));
            field.fieldName = TextFromBytes(std::string_view(name).substr(split + 1));
            return field;
        }
    }
    field.fieldName = TextFromBytes(name);
    return field;
}

// The length of the character of XML that starts at text[i] (a pair of surrogates is one),
// 0 when none does: a control character, a lone surrogate, U+FFFE or U+FFFF.
qsizetype XmlCharacterAt(const QString& text, qsizetype i) {
    const char16_t u = text[i].unicode();
    if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD))
        return 1;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) return 2;
    return 0;
}

// `text` with every character XML cannot hold replaced by U+FFFD, counted in `replaced`.
QString XmlSafe(const QString& text, std::size_t& replaced) {
    qsizetype i = 0;
    for (qsizetype n; i < text.size() && (n = XmlCharacterAt(text, i)) > 0;) i += n;
    if (i == text.size()) return text;
    QString safe = text.left(i);
    while (i < text.size()) {
        const qsizetype n = XmlCharacterAt(text, i);
        if (n > 0) {
            safe += text.mid(i, n);
            i += n;
        } else {
            safe += QChar(0xFFFD);
            ++replaced;
            ++i;
        }
    }
    return safe;
}

// Writes a value as the text of the current element. A CR goes as a character reference:
// a parser turns a CR it reads (and a CR LF) into a LF.
void WriteValue(QXmlStreamWriter& xml, std::string_view bytes, std::size_t& replaced) {
    const QString text = XmlSafe(TextFromBytes(bytes), replaced);
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QChar('\r')); cr >= 0; cr = text.indexOf(QChar('\r'), from)) {
        if (cr > from) xml.writeCharacters(text.mid(from, cr - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from < text.size()) xml.writeCharacters(text.mid(from));
}

bool HoldsLineBreak(std::string_view value) { return value.find_first_of("\r\n") != std::string_view::npos; }

// Writes one QSO's RECORD element.
void WriteRecord(QXmlStreamWriter& xml, const std::vector<AdxField>& fields,
                 const std::vector<CellTable::ColumnTexts>& columns, int row, std::size_t& replaced) {
    xml.writeStartElement(QStringLiteral("RECORD"));
    for (std::size_t c = 0; c < fields.size(); ++c) {
        const std::string_view value = columns[c][row];
        if (value.empty()) continue;
        const AdxField& field = fields[c];
        switch (field.kind) {
            case AdxField::Element:
                xml.writeStartElement(field.element);
                break;
            case AdxField::App:
                xml.writeStartElement(QStringLiteral("APP"));
                xml.writeAttribute(QStringLiteral("PROGRAMID"), XmlSafe(field.programId, replaced));
                xml.writeAttribute(QStringLiteral("FIELDNAME"), XmlSafe(field.fieldName, replaced));
                xml.writeAttribute(QStringLiteral("TYPE"),
                                   HoldsLineBreak(value) ? QStringLiteral("M") : QStringLiteral("S"));
                break;
            case AdxField::UserDefined:
                xml.writeStartElement(QStringLiteral("USERDEF"));
                xml.writeAttribute(QStringLiteral("FIELDNAME"), XmlSafe(field.fieldName, replaced));
                break;
        }
        WriteValue(xml, value, replaced);
        xml.writeEndElement();
    }
    xml.writeEndElement();  // RECORD
}

// How the writers indent: a space a level, the RECORD elements two deep.
void SetUpWriter(QXmlStreamWriter& xml) {
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
}

}  // namespace

ExportStatus WriteAdx(const CellTable& table, const ExportRequest& request, ExportSink& sink,
                      ExportCounts& counts) {
    std::vector<AdxField> fields;
    std::vector<CellTable::ColumnTexts> columns;
    for (const ExportColumn& column : request.columns) {
        fields.push_back(FieldOf(column.name));
        columns.push_back(table.GetColumnTexts(column.column));
    }

    // The header, made in memory (the writer writes every tag and text on its own, which on
    // the file would each be a system call).
    QBuffer header;
    header.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&header);
    SetUpWriter(xml);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ADX"));
    xml.writeStartElement(QStringLiteral("HEADER"));
    xml.writeTextElement(QStringLiteral("ADIF_VER"), QString::fromLatin1(kExportAdifVersion));
    xml.writeTextElement(QStringLiteral("PROGRAMID"), QString::fromLatin1(kExportProgramId));
    xml.writeTextElement(QStringLiteral("PROGRAMVERSION"), QString::fromLatin1(kTallyscopeVersion));
    xml.writeTextElement(QStringLiteral("CREATED_TIMESTAMP"),
                         QString::fromStdString(CreatedTimestamp(request)));
    // Every other field is declared: as the log declared it, else as a text (of several
    // lines when one of its values is).
    int fieldId = 0;
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (fields[c].kind != AdxField::UserDefined) continue;
        xml.writeStartElement(QStringLiteral("USERDEF"));
        xml.writeAttribute(QStringLiteral("FIELDID"), QString::number(++fieldId));
        if (const UserFieldDeclaration* declared = FindDeclaration(request, request.columns[c].name)) {
            xml.writeAttribute(QStringLiteral("TYPE"), QString(QChar(declared->type ? declared->type : 'S')));
            const std::size_t open = declared->definition.find('{');
            const std::size_t close = declared->definition.rfind('}');
            if (open != std::string::npos && close != std::string::npos && close > open) {
                const std::string values = declared->definition.substr(open, close - open + 1);
                const bool range = values.find(':') != std::string::npos && values.find(',') == std::string::npos;
                xml.writeAttribute(range ? QStringLiteral("RANGE") : QStringLiteral("ENUM"),
                                   XmlSafe(TextFromBytes(values), counts.replacedCharacters));
            }
        } else {
            bool lines = false;
            for (std::size_t i = 0; i < request.rows.size() && !lines; ++i)
                lines = HoldsLineBreak(columns[c][request.rows[i]]);
            xml.writeAttribute(QStringLiteral("TYPE"), lines ? QStringLiteral("M") : QStringLiteral("S"));
        }
        xml.writeCharacters(XmlSafe(fields[c].fieldName, counts.replacedCharacters));
        xml.writeEndElement();
    }
    xml.writeEndElement();  // HEADER
    // The RECORDS element's tags are written here, its records by blocks below.
    if (!sink.Write(header.data().constData(), static_cast<std::size_t>(header.size())) ||
        !sink.Write("\n <RECORDS>"))
        return sink.Status();

    // The records in blocks on the pool, each block's by a writer of its own that stands in
    // RECORDS as the header's would: its text after the RECORDS start tag is the block's.
    std::atomic<std::size_t> replaced{0};
    const ExportStatus status = WriteRowBlocks(request, sink, [&](std::size_t first, std::size_t end, TextBuffer& out) {
        QBuffer part;
        part.open(QIODevice::WriteOnly);
        QXmlStreamWriter records(&part);
        SetUpWriter(records);
        records.writeStartElement(QStringLiteral("ADX"));
        records.writeStartElement(QStringLiteral("RECORDS"));
        const qint64 start = part.size() + 1;  // with the ">" the first record writes
        std::size_t mine = 0;
        for (std::size_t i = first; i < end; ++i) WriteRecord(records, fields, columns, request.rows[i], mine);
        replaced += mine;
        const std::size_t length = static_cast<std::size_t>(std::max<qint64>(0, part.size() - start));
        out.Reserve(0, length);
        if (length > 0) std::memcpy(out.Data(), part.data().constData() + start, length);
        return length;
    });
    counts.replacedCharacters += replaced;
    if (status != ExportStatus::Written) return status;
    sink.Write("\n </RECORDS>\n</ADX>\n");
    return sink.Status();
}
