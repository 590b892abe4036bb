// The file formats a log is exported in, with their names and file name extensions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class ExportFormat { Adi, Adx, Csv };

// "adi", "adx", "csv": the name tallyscope-cli's --format takes, and the extension.
const char* ExportFormatName(ExportFormat format);

// The format of that name, in any letter case.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// The format a file name's extension tells (".adi" and ".adif" ADI, ".adx", ".csv"), in any
// letter case.
std::optional<ExportFormat> ExportFormatOfPath(std::string_view path);

// The name of part `part` (from 1) of an export split into several files: "OUT-1.adi" for
// "OUT" or "OUT.adi", the format's extension replacing one of the format's that `path` ends in.
std::string SplitPartPath(const std::string& path, ExportFormat format, int part);
