// Cell texts are the file's bytes. They become QStrings only where a person sees them: valid
// UTF-8 reads as UTF-8, anything else as Windows-1252 (the code page of logs written on
// Windows), so every byte shows as some character and nothing is lost on the way to the screen.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

QString TextFromBytes(std::string_view bytes);

// The UTF-8 bytes of what TextFromBytes shows: `bytes` themselves when they are valid UTF-8,
// else their Windows-1252 reading. For matching typed text against the text a cell shows.
void ShownUtf8(std::string_view bytes, std::string& out);

// The reverse for texts a person types or pastes into a cell: UTF-8.
std::string BytesFromText(const QString& text);

// A count as the window writes it, in groups of three digits: "100,000".
QString GroupedNumber(long long number);
