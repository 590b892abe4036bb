/*
 * Converts between stored bytes and displayed text. IsValidUtf8 decides which reading applies, and
 * both TextFromBytes and ShownUtf8 rely on it and on the same table, so a search sees the
 * characters that the screen shows. A text is read wholly one way or the other, never as a
 * mixture.
 */
#include "base/DisplayText.h"

#include <QLocale>

#include <cstdint>

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined keep their
// C1 control code points, as the system conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsAscii(std::string_view bytes) {
    // Plain char may be signed, so the comparison needs the cast; otherwise 0xE9 could be negative
    // and pass as ASCII.
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int trail;
        unsigned char min = 0x80, max = 0xBF;  // allowed range of the first trailing byte
        // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII
        // characters.
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0) min = 0xA0;  // overlong
            if (lead == 0xED) max = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0) min = 0x90;  // overlong
            if (lead == 0xF4) max = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // end - p counts the lead byte too, so a sequence with two trailing bytes needs at least
        // three left. This must come before p[1] is read.
        if (end - p <= trail) return false;
        if (p[1] < min || p[1] > max) return false;
        // Starts at 2 because the first trailing byte has just been checked against its narrower
        // range.
        for (int i = 2; i <= trail; ++i)
            if (!IsContinuation(p[i])) return false;
        p += trail + 1;
    }
    return true;
}

QString TextFromBytes(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    // ASCII reads the same in both encodings, so this shortcut skips validation without changing
    // the result.
    if (IsAscii(bytes)) return QString::fromLatin1(bytes.data(), size);
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), size);
    // Each byte gives exactly one UTF-16 unit here, so the loop fills the whole uninitialised
    // string.
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t{byte});
    }
    return text;
}

void ShownUtf8(std::string_view bytes, std::string& out) {
    if (IsValidUtf8(bytes)) {
        out.assign(bytes);
        return;
    }
    out.clear();
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        // Outside 0x80..0x9F the byte value is the code point itself: 0xE9 becomes U+00E9, while
        // 0x80 is looked up as U+20AC.
        const char16_t code =
            byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t{byte};
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            // U+00E9 becomes the bytes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            // U+20AC becomes E2 82 AC. Three bytes are enough, as no table entry lies above
            // U+FFFF.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
}

std::string BytesFromText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString GroupedNumber(long long number) {
    // The locale is fixed so that the separator stays a comma whatever the user's settings.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}
