// Any bytes as the program's key file. Every reader of it (the visual settings, the window
// placement) must take only values within their ranges; writing one value must read back and
// leave every other value as it read before.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "program/WindowPlacement.h"
#include "settings/GridSettings.h"
#include "settings/RegistryKey.h"

namespace {

// The names the program reads, and two that only a person could have written.
constexpr const char* kNames[] = {
    "GridBackColor", "GridTextColor", "GridHeadBackColor", "GridHeadTextColor",
    "GridSelBackColor", "GridSelTextColor", "GridLinesColor", "GridInvalidColor",
    "GridStyle", "GridScroll", "GridFont", "Left", "Top", "Right", "Bottom", "OnTop",
    "gridfont", "Other"};

struct Value {
    std::optional<std::uint32_t> number;
    std::optional<std::string> text;
    friend bool operator==(const Value& a, const Value& b) {
        return a.number == b.number && a.text == b.text;
    }
};

Value Read(const RegistryKey& key, const char* name) {
    Value value;
    std::uint32_t number = 0;
    std::string text;
    if (key.QueryDWordValue(name, number))
        value.number = number;
    if (key.QueryStringValue(name, text))
        value.text = text;
    return value;
}

bool SameName(const char* a, const char* b) {
    return QByteArray(a).compare(b, Qt::CaseInsensitive) == 0;
}

QString g_keyFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString home = QDir::tempPath() + "/fuzz-settings-" + QString::number(getpid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
    g_keyFile = RegistryKey::FilePathOf(kTallyscopeKey);
    QDir().mkpath(QFileInfo(g_keyFile).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(g_keyFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const GridSettings settings = LoadGridSettings(SystemColours{});
    if (settings.style > 3 || settings.scroll > 1 || settings.font.size() > 259)
        std::abort();
    WindowRect rect;
    std::int32_t onTop = 0;
    ReadWindowPlacement(rect, onTop);

    // One value written over what the file held: it reads back, the others stay as they were.
    const char* written = kNames[size % std::size(kNames)];
    const std::string text(reinterpret_cast<const char*>(data), size % 40);
    Value before[std::size(kNames)];
    {
        RegistryKey key;
        if (!key.Open(kTallyscopeKey))
            std::abort();
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            before[i] = Read(key, kNames[i]);
        const bool asText = size % 2 == 0;
        if (!(asText ? key.SetStringValue(written, text) : key.SetDWordValue(written, size)))
            return 0;  // the file could not be rewritten
    }
    RegistryKey key;
    if (!key.Open(kTallyscopeKey))
        std::abort();
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        const Value after = Read(key, kNames[i]);
        if (SameName(kNames[i], written)) {
            const bool asText = size % 2 == 0;
            if (asText ? after.text != text.substr(0, text.find('\0'))
                       : after.number != std::uint32_t(size))
                std::abort();
        } else if (!(after == before[i])) {
            std::abort();
        }
    }
    return 0;
}
