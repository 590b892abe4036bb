/*
 * Quotes text for JSON in one pass, after converting input that is not valid UTF-8.
 */
#include "cli/JsonText.h"

#include <cstdio>

#include "base/DisplayText.h"

void AppendJsonString(std::string& out, std::string_view bytes) {
    // Declared outside the if because `bytes` may view it until the loop ends.
    std::string converted;
    if (!IsValidUtf8(bytes)) {
        converted = BytesFromText(TextFromBytes(bytes));
        bytes = converted;
    }
    out.push_back('"');
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", u);
                    out += escape;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}
