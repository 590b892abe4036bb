// A cell's text as it is drawn and measured: the lines it shows in its column's format.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>

// The lines of a cell text: split at line feeds (a carriage return before one is dropped)
// unless the format asks for a single line, which shows each line break as a blank. Tabs
// show as blanks.
QStringList CellLines(const QString& text, std::uint32_t format);

// The width of a cell text in a font: that of its widest line.
int CellTextExtent(const QFontMetrics& metrics, std::string_view bytes, std::uint32_t format);
