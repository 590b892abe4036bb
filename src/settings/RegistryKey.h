// The per-user key that holds the program's settings, as one small text file per key:
//   key "SOFTWARE\Corvane\Fieldmark\Tallyscope"
//   file $XDG_CONFIG_HOME/Corvane/Fieldmark/Tallyscope.ini (XDG_CONFIG_HOME defaults to ~/.config)
//
// The file holds one value per line, for a person to read and edit:
//   GridStyle=dword:00000001
//   GridFont="Tahoma,8,400,0"
// A number typed by hand as plain decimal (GridStyle=1, Left=-8) or hex (GridBackColor=0xFFFFFF)
// reads too. Lines that are not values (comments, anything unparseable) are kept as they stand.
//
// A key exists when its file exists: Open never creates it, Create does. Every write replaces
// the whole file atomically (a temporary file renamed over the old one), so a crash never
// leaves a half-written file. Several changes that belong together (the window placement,
// the visual settings) are written with one rewrite: BeginChanges(), the changes, then
// CommitChanges(). Failures (missing folder, no rights, no home, a full disk) are return
// values, and ErrorString() says why; a write that fails leaves the file as it was.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The key of all of the program's values: window placement and visual settings.
constexpr char kTallyscopeKey[] = "SOFTWARE\\Corvane\\Fieldmark\\Tallyscope";

class RegistryKey {
public:
    // The file of a key: the configuration folder, then one folder per part of the key path
    // (a leading "SOFTWARE" part dropped), the last part with ".ini". Empty when there is no
    // configuration folder (neither an absolute XDG_CONFIG_HOME nor a HOME) or the path is
    // not a plain key path.
    static QString FilePathOf(std::string_view keyPath);

    // Opens an existing key for reading and writing; false when it does not exist or cannot
    // be read. Never creates anything.
    bool Open(std::string_view keyPath);
    // Opens the key, creating it and its folders when it does not exist.
    bool Create(std::string_view keyPath);
    // Commits changes still held back (see BeginChanges), then closes.
    void Close();
    ~RegistryKey() { Close(); }
    bool IsOpen() const { return m_bOpen; }

    // False when the key is not open, the value is missing, or it is not of that type.
    bool QueryDWordValue(std::string_view name, std::uint32_t& value) const;
    bool QueryStringValue(std::string_view name, std::string& value) const;

    // Each write rewrites the file at once; false when that failed (nothing changed then).
    // A text ends at its first zero byte, as a stored string does.
    bool SetDWordValue(std::string_view name, std::uint32_t value);
    bool SetStringValue(std::string_view name, std::string_view value);
    // False when the value did not exist or the file could not be rewritten.
    bool DeleteValue(std::string_view name);

    // From here on the writes and deletions change the open key in memory only (they read
    // back at once, and their results say whether the name can be written and, for a
    // deletion, whether the value was there) until CommitChanges().
    void BeginChanges();
    // Rewrites the file once with every change held back since BeginChanges(), over the
    // file as it is now (values another writer stored meanwhile stay), and writes at once
    // again from then on. False when the key is not open or the file could not be
    // rewritten: those changes are lost, and the key holds what the file holds.
    bool CommitChanges();

    // Why the last Create() or rewrite failed, for a person: the file or folder and the
    // system's reason ("/home/op/.config/Corvane/Fieldmark/Tallyscope.ini: No space left on
    // device"). Kept until the next Open() or Create().
    const QString& ErrorString() const { return m_strError; }

private:
    struct Change {
        std::string name;
        std::string line;  // empty: the value is deleted
    };

    bool ReadFile();
    // The lines of the file as it is now (re-read when it is there), in m_lines too.
    const std::vector<std::string>& CurrentLines();
    // Puts `line` in place of the value `name` (or removes it when `line` is empty): at once
    // in the file, or in memory while changes are held back.
    bool ReplaceValue(std::string_view name, const std::string& line);
    // Writes `lines` as the file; on success the key holds them.
    bool WriteFile(std::vector<std::string> lines);

    QString m_strPath;
    QString m_strError;
    std::vector<std::string> m_lines;
    bool m_bOpen = false;
    bool m_bHoldingChanges = false;
    std::vector<Change> m_pending;  // in the order they were made
};
