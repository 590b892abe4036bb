/*
 * Keeps the grid's column order and hidden columns as two comma-separated texts in the program's
 * key. SplitNames and JoinNames are the two halves of that format: both leave out empty names, and
 * blanks around a name are lost on reading. Storing and deleting each change the two values
 * between one BeginChanges and its CommitChanges.
 */
#include "settings/ColumnSettings.h"

#include <algorithm>

#include "settings/RegistryKey.h"

namespace {

constexpr char kColumnOrder[] = "GridColumnOrder";
constexpr char kHiddenColumns[] = "GridHiddenColumns";

std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Without a further comma the field runs to the end of the text, and start then moves one past
    // the size, which ends the loop: for "CALL, BAND", 10 characters long, start goes 0, 5, 11.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string name = text.substr(start, comma - start);
        // A field of blanks only is erased whole here, since the search gives npos; in the next
        // line npos + 1 wraps to 0, which leaves the empty name as it is.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) names.push_back(std::move(name));
        start = comma + 1;
    }
    return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (name.empty() || name.find(',') != std::string::npos) continue;
        // Asks whether text holds something yet, not whether this is the first name, so a skipped
        // first name leaves no comma at the front.
        if (!text.empty()) text += ',';
        text += name;
    }
    return text;
}

bool Failed(const RegistryKey& key, QString* why) {
    if (why) *why = key.ErrorString();
    return false;
}

}  // namespace

ColumnArrangement ReadColumnArrangement() {
    ColumnArrangement arrangement;
    RegistryKey key;
    if (!key.Open(kTallyscopeKey)) return arrangement;
    std::string text;
    if (key.QueryStringValue(kColumnOrder, text)) arrangement.order = SplitNames(text);
    if (key.QueryStringValue(kHiddenColumns, text)) arrangement.hidden = SplitNames(text);
    return arrangement;
}

bool StoreColumnArrangement(const ColumnArrangement& arrangement, QString* why) {
    RegistryKey key;
    if (!key.Create(kTallyscopeKey)) return Failed(key, why);
    key.BeginChanges();
    key.SetStringValue(kColumnOrder, JoinNames(arrangement.order));
    key.SetStringValue(kHiddenColumns, JoinNames(arrangement.hidden));
    return key.CommitChanges() || Failed(key, why);
}

bool DeleteColumnArrangement(QString* why) {
    RegistryKey key;
    if (!key.Open(kTallyscopeKey)) return true;  // nothing kept
    key.BeginChanges();
    key.DeleteValue(kColumnOrder);
    key.DeleteValue(kHiddenColumns);
    return key.CommitChanges() || Failed(key, why);
}
