/*
 * Holds a key as the raw lines of its file and parses them at each query, so comments and odd
 * lines survive a rewrite. Open or Create has to succeed before values can be read or changed. A
 * change passes through ReplaceValue, which either rewrites the file at once from a fresh read or,
 * while changes are held back, edits m_lines and queues the change in m_pending. CommitChanges
 * then replays the queue on the file's current lines. A write that fails returns false and leaves
 * its reason in m_strError.
 */
#include "settings/RegistryKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>

#include "base/XdgFolders.h"
#include "settings/SettingsLog.h"

namespace {

constexpr std::string_view kDWordPrefix = "dword:";

// A line feed is not among these because ReadFile has already split the text on it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Changes A to Z only, whatever the locale, so bytes of UTF-8 text outside ASCII compare exactly.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Value names compare without regard to ASCII case, as key value names do.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameName(s.substr(0, prefix.size()), prefix);
}

// A value line is "name=value"; blank lines, comments (";" or "#") and section lines ("[")
// are not.
bool SplitValueLine(std::string_view line, std::string_view& name, std::string_view& value) {
    // The views handed back point into the text of `line` and last only as long as it does. The
    // first "=" divides, so A=b=c is the name A with the value b=c.
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#' || trimmed[0] == '[')
        return false;
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        return false;
    name = Trim(trimmed.substr(0, eq));
    value = Trim(trimmed.substr(eq + 1));
    return !name.empty();
}

// A name must come back from SplitValueLine unchanged.
bool IsWritableName(std::string_view name) {
    // SplitValueLine trims the name, cuts it at the first "=" and skips lines that start like a
    // comment or a section, so a name breaking these rules would be written but not found again. A
    // line break would split the value over two lines of the file.
    if (name.empty() || Trim(name) != name)
        return false;
    if (name[0] == ';' || name[0] == '#' || name[0] == '[')
        return false;
    return name.find_first_of("=\n\r") == std::string_view::npos;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One to eight hex digits.
bool ParseHex(std::string_view digits, std::uint32_t& out) {
    // With at most eight digits the shifts below lose no bits of the 32. `out` changes only on
    // success.
    if (digits.empty() || digits.size() > 8)
        return false;
    std::uint32_t v = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        // For "1f" this gives 1, then 1 * 16 + 15 = 31.
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    out = v;
    return true;
}

// Decimal digits that fit 32 bits; with a minus sign, a negative number that fits, stored as
// its two's complement (as a stored "Left" of -8 is).
bool ParseDecimal(std::string_view text, std::uint32_t& out) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty())
        return false;
    // The negative side reaches 2147483648, the size of the lowest signed 32-bit number.
    const std::uint64_t limit = negative ? 0x80000000u : 0xFFFFFFFFu;
    std::uint64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        // The limit is tested after each digit, so v is at most 0xFFFFFFFF before the next step
        // and the 64-bit product cannot overflow, however long the text is.
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > limit)
            return false;
    }
    // For -8 this is 0x100000000 - 8 = 0xFFFFFFF8. For -0 the cast drops the 33rd bit and gives 0.
    out = static_cast<std::uint32_t>(negative ? (0x100000000u - v) : v);
    return true;
}

// A number as written, "dword:" and one to eight hex digits, or as a person may type it: a
// decimal number or "0x" and hex digits.
bool ParseDWord(std::string_view value, std::uint32_t& out) {
    // Blanks may follow the colon, but not "0x", since ParseHex takes nothing but hex digits
    // there. Without a prefix the text is decimal: "10" is ten and "1f" fails.
    if (StartsWithNoCase(value, kDWordPrefix))
        return ParseHex(Trim(value.substr(kDWordPrefix.size())), out);
    if (StartsWithNoCase(value, "0x"))
        return ParseHex(value.substr(2), out);
    return ParseDecimal(value, out);
}

// A quoted text with \\, \", \n and \r escapes, or (as a person may type it) a bare text.
bool ParseText(std::string_view value, std::string& out) {
    // Keeps a number stored by SetDWordValue from being read as a text.
    if (StartsWithNoCase(value, kDWordPrefix))
        return false;
    // An empty value counts as an empty text, and a bare 12 reads as the text "12" here as well as
    // a number in ParseDWord.
    if (value.empty() || value[0] != '"') {
        out.assign(value);
        return true;
    }
    // Collected apart from `out`, which thus keeps its old content when a later character makes
    // the value unreadable.
    std::string text;
    for (std::size_t i = 1; i < value.size(); ++i) {
        char c = value[i];
        if (c == '"') {
            // Only blanks may follow the closing quote; anything else fails the whole value.
            if (!Trim(value.substr(i + 1)).empty())
                return false;
            out = std::move(text);
            return true;
        }
        if (c == '\\') {
            // Steps onto the escaped character, so an escaped quote is added to the text and does
            // not end it.
            if (++i == value.size())
                return false;
            switch (value[i]) {
                case '\\':
                    c = '\\';
                    break;
                case '"':
                    c = '"';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                default:
                    return false;
            }
        }
        text += c;
    }
    return false;  // no closing quote
}

// The reverse of ParseText. Line feeds have to be escaped because the file is split on them: a raw
// one would leave the value without its closing quote when read back.
std::string QuoteText(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

bool WriteAll(QSaveFile& file, std::string_view bytes) {
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

// Writes `lines` as the file at `path`, or leaves the file as it was: the new text replaces
// it only when every byte of it was written and flushed. commit() alone does not notice a
// last flush that failed (a full disk), and would put an empty file in place of the old one.
bool WriteLines(const QString& path, const std::vector<std::string>& lines, QString& error) {
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // Stops at the first line that fails, so that no later step runs and the old file stays.
    for (auto line = lines.begin(); written && line != lines.end(); ++line)
        written = WriteAll(file, *line) && WriteAll(file, "\n");
    written = written && file.flush() && file.error() == QFileDevice::NoError;
    if (written && file.commit())
        return true;
    error = path + ": " + file.errorString();
    file.cancelWriting();
    qCWarning(SettingsLog) << "cannot write" << error;
    return false;
}

// Puts `line` in place of the value `name` in `lines`, or removes the value when `line` is
// empty; later lines of the same name go. False, with `lines` unchanged, for the removal of
// a value that is not there.
bool ApplyChange(std::vector<std::string>& lines, std::string_view name, const std::string& line) {
    const auto isValue = [name](const std::string& old) {
        std::string_view lineName, lineValue;
        return SplitValueLine(old, lineName, lineValue) && SameName(lineName, name);
    };
    const auto first = std::find_if(lines.begin(), lines.end(), isValue);
    if (first == lines.end()) {
        if (line.empty())
            return false;
        // Blank lines at the end go first, so the new value directly follows the last line with
        // text.
        while (!lines.empty() && Trim(lines.back()).empty())
            lines.pop_back();
        lines.push_back(line);
        return true;
    }
    const std::size_t at = static_cast<std::size_t>(first - lines.begin());
    // The first line keeps its place, and it is the one the queries read. Setting A to 5 in A=1,
    // B=2, a=3 leaves A=5, B=2.
    lines.erase(std::remove_if(first + 1, lines.end(), isValue), lines.end());
    if (line.empty())
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    else
        lines[at] = line;
    return true;
}

}  // namespace

QString RegistryKey::FilePathOf(std::string_view keyPath) {
    const QString folder = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    if (folder.isEmpty())
        return QString();
    const QStringList parts =
        QString::fromUtf8(keyPath.data(), static_cast<qsizetype>(keyPath.size())).split('\\');
    QString path = folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Dropped only when more parts follow, so the key path "SOFTWARE" alone still names a
        // file.
        if (i == 0 && part.compare("SOFTWARE", Qt::CaseInsensitive) == 0 && parts.size() > 1)
            continue;
        // "." and ".." would change which folder the path leads to, and a slash would add a folder
        // level that the key path does not show. The test for an empty part also refuses an empty
        // key path and doubled or trailing backslashes.
        if (part.isEmpty() || part == "." || part == ".." || part.contains('/'))
            return QString();
        path += '/' + part;
    }
    return path + ".ini";
}

bool RegistryKey::Open(std::string_view keyPath) {
    // Close() commits changes still held for the key open until now, so it has to run while
    // m_strPath names that key's file.
    Close();
    m_strError.clear();
    m_strPath = FilePathOf(keyPath);
    if (m_strPath.isEmpty() || !QFileInfo(m_strPath).isFile() || !ReadFile()) {
        Close();
        return false;
    }
    m_bOpen = true;
    return true;
}

bool RegistryKey::Create(std::string_view keyPath) {
    if (Open(keyPath))
        return true;
    m_strPath = FilePathOf(keyPath);
    // Open fails for a missing file and an unreadable one alike. Whatever exists at the path ends
    // the call here, so the header below cannot replace a file that may hold values.
    if (m_strPath.isEmpty() || QFileInfo::exists(m_strPath)) {
        // Copied because Close() clears m_strPath, which the message still needs.
        const QString path = m_strPath;
        if (!path.isEmpty())
            qCWarning(SettingsLog) << path << "is there, but cannot be read as a key";
        Close();  // there, but not readable as a key
        m_strError = path.isEmpty() ? QStringLiteral("there is no configuration folder")
                                    : path + ": it cannot be read";
        return false;
    }
    const std::vector<std::string> header = {
        "; Settings of the key " + std::string(keyPath) + ".",
        "; One value per line: Name=dword:<8 hex digits> for a number, Name=\"text\" for a text.",
    };
    const QString folder = QFileInfo(m_strPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(SettingsLog) << "cannot make the folder of" << m_strPath;
        Close();
        m_strError = folder + ": the folder cannot be made";
        return false;
    }
    QString error;
    if (!WriteLines(m_strPath, header, error)) {
        Close();
        m_strError = error;
        return false;
    }
    qCInfo(SettingsLog) << "created" << m_strPath;
    // The same lines as just written, so the new file need not be read back.
    m_lines = header;
    m_bOpen = true;
    return true;
}

void RegistryKey::Close() {
    // The commit needs the path and the open state, so it comes before both are reset. Its result
    // is dropped here; a caller that has to know it calls CommitChanges() first.
    if (!m_pending.empty())
        CommitChanges();
    m_bHoldingChanges = false;
    m_bOpen = false;
    m_strPath.clear();
    m_lines.clear();
}

bool RegistryKey::ReadFile() {
    QFile file(m_strPath);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Catches a failed open as well as a failed read; m_lines then stays as it was.
    if (file.error() != QFileDevice::NoError) {
        qCWarning(SettingsLog) << "cannot read" << m_strPath << "-" << file.errorString();
        return false;
    }
    std::vector<std::string> lines;
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    while (start < all.size()) {
        // The last line may lack its line feed: "a\nb" and "a\nb\n" both give two lines.
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        // Files with CR LF endings read the same, and get plain line feeds at the next rewrite.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    m_lines = std::move(lines);
    return true;
}

bool RegistryKey::QueryDWordValue(std::string_view name, std::uint32_t& value) const {
    if (!m_bOpen)
        return false;
    std::string_view lineName, lineValue;
    // The first line with the name decides: when its value cannot be parsed the result is false,
    // and a later duplicate is not tried. Held changes are seen here because they are already in
    // m_lines.
    for (const std::string& line : m_lines)
        if (SplitValueLine(line, lineName, lineValue) && SameName(lineName, name))
            return ParseDWord(lineValue, value);
    return false;
}

bool RegistryKey::QueryStringValue(std::string_view name, std::string& value) const {
    if (!m_bOpen)
        return false;
    std::string_view lineName, lineValue;
    for (const std::string& line : m_lines)
        if (SplitValueLine(line, lineName, lineValue) && SameName(lineName, name))
            return ParseText(lineValue, value);
    return false;
}

bool RegistryKey::SetDWordValue(std::string_view name, std::uint32_t value) {
    if (!IsWritableName(name))
        return false;
    // Room for eight digits and the closing zero; 240 becomes 000000f0.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value));
    return ReplaceValue(name, std::string(name) + "=" + std::string(kDWordPrefix) + hex);
}

bool RegistryKey::SetStringValue(std::string_view name, std::string_view value) {
    if (!IsWritableName(name))
        return false;
    // Without a zero byte find() gives npos, and substr() then keeps the whole text.
    value = value.substr(0, value.find('\0'));
    return ReplaceValue(name, std::string(name) + "=" + QuoteText(value));
}

bool RegistryKey::DeleteValue(std::string_view name) {
    // An empty line stands for a removal. A line that sets a value cannot be mistaken for one, as
    // it holds at least the name and "=".
    return ReplaceValue(name, std::string());
}

void RegistryKey::BeginChanges() {
    // On a closed key holding stays off, and the changes that follow fail one by one.
    m_bHoldingChanges = m_bOpen;
}

bool RegistryKey::CommitChanges() {
    m_bHoldingChanges = false;
    if (!m_bOpen) {
        m_pending.clear();
        m_strError = QStringLiteral("the settings key is not open");
        return false;
    }
    if (m_pending.empty())
        return true;
    // The re-read puts the file's lines in m_lines in place of the held edits, so these are
    // applied anew in the order they were made, and the last change to a name wins. The results
    // are ignored, since a value to delete may be gone from the file by now.
    std::vector<std::string> lines = CurrentLines();
    for (const Change& change : m_pending)
        ApplyChange(lines, change.name, change.line);
    // Emptied before the write, so Close() does not try a failed commit a second time.
    m_pending.clear();
    return WriteFile(std::move(lines));
}

const std::vector<std::string>& RegistryKey::CurrentLines() {
    // When the file is gone, the lines in memory stand in for it and the next write starts from
    // them.
    if (QFileInfo(m_strPath).isFile())
        ReadFile();
    return m_lines;
}

bool RegistryKey::ReplaceValue(std::string_view name, const std::string& line) {
    if (!m_bOpen)
        return false;
    if (m_bHoldingChanges) {
        // Deleting a value that is not there is refused and not queued, so the commit has nothing
        // to do for it.
        if (!ApplyChange(m_lines, name, line))
            return false;
        m_pending.push_back({std::string(name), line});
        return true;
    }
    // Start from the file as it is now, so values another instance wrote meanwhile stay.
    std::vector<std::string> lines = CurrentLines();
    // When there was nothing to delete, the file is not rewritten.
    return ApplyChange(lines, name, line) && WriteFile(std::move(lines));
}

bool RegistryKey::WriteFile(std::vector<std::string> lines) {
    // m_lines follows only after a successful write, so a failed one does not show up in later
    // queries.
    if (!WriteLines(m_strPath, lines, m_strError))
        return false;
    m_lines = std::move(lines);
    return true;
}
